#pragma once

#include "platform/resources.h"

// Every resource of Tarnel Demo App: dialog templates, string table, icon and version block.
const platform::ResourceBundle& TarnelResources();
