/*
 * Looks up a bundle's resources by id, all through one linear search that returns a pointer into
 * the table itself, so the caller owns nothing.
 */
#include "platform/resources.h"

namespace platform {

namespace {
// With duplicate ids the first entry wins; an empty table gives null.
template <typename Resource>
const Resource* FindById(std::span<const Resource> resources, int id) {
  for (const Resource& resource : resources) {
    if (resource.id == id) return &resource;
  }
  return nullptr;
}
}  // namespace

const DialogTemplate* FindDialogTemplate(const ResourceBundle& bundle, int id) {
  return FindById(bundle.dialogs, id);
}

const char* FindString(const ResourceBundle& bundle, int id) {
  // This look-up hands out the entry's text, so a missing id must be caught before the member is
  // read.
  const StringResource* resource = FindById(bundle.strings, id);
  return resource != nullptr ? resource->text : nullptr;
}

const IconResource* FindIcon(const ResourceBundle& bundle, int id) {
  return FindById(bundle.icons, id);
}

const AcceleratorTable* FindAcceleratorTable(const ResourceBundle& bundle, int id) {
  return FindById(bundle.accelerators, id);
}

const DialogLayout* FindDialogLayout(const ResourceBundle& bundle, int id) {
  return FindById(bundle.layouts, id);
}

}  // namespace platform
