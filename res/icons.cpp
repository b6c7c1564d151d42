/*
 * Defines the icon table as an empty span, so the bundle holds no icons.
 */
#include "platform/resources.h"
#include "res/resource_tables.h"

const std::span<const platform::IconResource> kIcons = {};
