#pragma once

#include <sys/acl.h>
#include <sys/types.h>

#include <string>
#include <vector>

// What a file's replacement must carry over from it besides the contents: owner, group,
// permission bits, the access ACL and the user extended attributes.
class CFileAttributes {
 public:
  CFileAttributes() = default;
  ~CFileAttributes();

  CFileAttributes(const CFileAttributes&) = delete;
  CFileAttributes& operator=(const CFileAttributes&) = delete;

  // Reads them from an open file; false when one of them cannot be read.
  bool Read(int descriptor);
  // Gives the open file `descriptor` the owner and group read; false when that is not
  // permitted (only a privileged process can give a file away).
  bool ApplyOwner(int descriptor) const;
  // Gives the open file `descriptor` the extended attributes, the ACL and, last, the
  // permission bits read. Setting the bits after the ACL keeps the ACL's mask as it was:
  // the group bits read are that mask.
  bool ApplyRest(int descriptor) const;

  mode_t Mode() const { return m_mode; }
  nlink_t LinkCount() const { return m_linkCount; }

 private:
  struct ExtendedAttribute {
    std::string name;
    std::string value;
  };

  bool ReadExtendedAttributes(int descriptor);
  bool ReadAccessAcl(int descriptor);

  uid_t m_owner = 0;
  gid_t m_group = 0;
  mode_t m_mode = 0;  // permission and mode bits, without the file type
  nlink_t m_linkCount = 0;
  acl_t m_acl = nullptr;  // null when the bits alone say who may do what
  std::vector<ExtendedAttribute> m_extendedAttributes;
};
