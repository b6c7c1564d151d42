#include "platform/resources.h"
#include "res/resource_tables.h"

const platform::VersionResource kVersionBlock{"Tarnel Demo App", 1, 0, 0, 1};
