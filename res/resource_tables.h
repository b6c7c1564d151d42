#pragma once

#include <span>

#include "platform/resources.h"

// The tables that make up the application's resources, each defined in its own file.
extern const std::span<const platform::DialogTemplate> kDialogTemplates;
extern const std::span<const platform::StringResource> kStringTable;
extern const std::span<const platform::IconResource> kIcons;
extern const platform::VersionResource kVersionBlock;
extern const std::span<const platform::AcceleratorTable> kAcceleratorTables;
extern const std::span<const platform::DialogLayout> kDialogLayouts;
