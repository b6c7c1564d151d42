#pragma once

#include "platform/resources.h"

namespace platform {

// An icon of the application's resources, for a window's caption and task-bar entry.
class Icon {
 public:
  Icon() = default;
  // The icon with this resource id; an empty icon when there is none.
  static Icon Load(int resourceId);

  bool IsEmpty() const { return m_resource == nullptr; }
  const IconResource* Resource() const { return m_resource; }

 private:
  explicit Icon(const IconResource* resource) : m_resource(resource) {}

  const IconResource* m_resource = nullptr;
};

}  // namespace platform
