/*
 * Gathers the resource tables into one bundle, built on the first call and shared by later ones.
 */
#include "res/tarnel_resources.h"

#include "res/resource_tables.h"

const platform::ResourceBundle& TarnelResources() {
  static const platform::ResourceBundle bundle{
      kDialogTemplates, kStringTable, kIcons, kVersionBlock, kAcceleratorTables, kDialogLayouts};
  return bundle;
}
