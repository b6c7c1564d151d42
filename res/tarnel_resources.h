#pragma once

#include "platform/resources.h"

// Every resource of Tarnel Demo App: dialog templates, string table, icon,
// version block and accelerator tables.
const platform::ResourceBundle& TarnelResources();
