/*
 * Puts the product name and the four version numbers into the version block, so none is written
 * out here.
 */
#include "platform/resources.h"
#include "res/resource_tables.h"
#include "tarnel_version.h"

const platform::VersionResource kVersionBlock{TARNEL_PRODUCT_NAME, TARNEL_VERSION_MAJOR,
                                              TARNEL_VERSION_MINOR, TARNEL_VERSION_PATCH,
                                              TARNEL_VERSION_BUILD};
