/*
 * Carries what a file has besides its contents from one open descriptor to another, with the
 * object as the store between them. Read fills it from the old file; ApplyOwner and then ApplyRest
 * put it on the new one. The owner must go first, because a change of owner can clear the
 * set-user-ID and set-group-ID bits, which the fchmod at the end of ApplyRest sets.
 */
#include "phrases/posix/file_attributes.h"

#include <acl/libacl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Attributes of other namespaces belong to the system (security labels, capabilities) or
// to privileged programs; a file's owner set only these.
constexpr char kUserNamespace[] = "user.";

// A file system without ACLs or extended attributes answers with these errors; ListNames and
// ReadAccessAcl take that as nothing to carry over, not as a failure.
bool Unsupported(int error) {
  return error == ENOTSUP || error == ENOSYS;
}

// The names of every extended attribute of the file, each ended by a NUL; false on failure.
bool ListNames(int descriptor, std::string* names) {
  for (;;) {
    const ssize_t size = flistxattr(descriptor, nullptr, 0);
    if (size < 0) {
      const bool unsupported = Unsupported(errno);
      names->clear();
      return unsupported;
    }
    names->resize(static_cast<size_t>(size));
    const ssize_t got = flistxattr(descriptor, names->data(), names->size());
    // The list grew between the two calls: ask again.
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    // The list may also have shrunk since it was measured; this cuts off the unused tail.
    names->resize(static_cast<size_t>(got));
    return true;
  }
}

bool ReadValue(int descriptor, const char* name, std::string* value) {
  for (;;) {
    const ssize_t size = fgetxattr(descriptor, name, nullptr, 0);
    // An attribute removed since it was listed ends here too, and fails the whole Read.
    if (size < 0) return false;
    value->resize(static_cast<size_t>(size));
    const ssize_t got = fgetxattr(descriptor, name, value->data(), value->size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    value->resize(static_cast<size_t>(got));
    return true;
  }
}

}  // namespace

CFileAttributes::~CFileAttributes() {
  if (m_acl != nullptr) acl_free(m_acl);
}

bool CFileAttributes::Read(int descriptor) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) return false;
  m_owner = status.st_uid;
  m_group = status.st_gid;
  m_mode = status.st_mode & 07777;
  m_linkCount = status.st_nlink;
  return ReadAccessAcl(descriptor) && ReadExtendedAttributes(descriptor);
}

bool CFileAttributes::ReadAccessAcl(int descriptor) {
  acl_t acl = acl_get_fd(descriptor);
  if (acl == nullptr) return Unsupported(errno);
  // A minimal ACL is the permission bits themselves, which fchmod sets.
  if (acl_equiv_mode(acl, nullptr) == 0) {
    acl_free(acl);
    return true;
  }
  // The object owns the ACL from here on, and its destructor frees it.
  m_acl = acl;
  return true;
}

bool CFileAttributes::ReadExtendedAttributes(int descriptor) {
  std::string names;
  if (!ListNames(descriptor, &names)) return false;
  // Steps from name to name: for user.a and user.bc, `at` goes 0, 7, 15, and 15 is the size, which
  // ends the loop.
  for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const char* name = names.c_str() + at;
    if (std::strncmp(name, kUserNamespace, sizeof(kUserNamespace) - 1) != 0) continue;
    ExtendedAttribute attribute{name, {}};
    if (!ReadValue(descriptor, name, &attribute.value)) return false;
    m_extendedAttributes.push_back(std::move(attribute));
  }
  return true;
}

bool CFileAttributes::ApplyOwner(int descriptor) const {
  return fchown(descriptor, m_owner, m_group) == 0;
}

bool CFileAttributes::ApplyRest(int descriptor) const {
  for (const ExtendedAttribute& attribute : m_extendedAttributes) {
    if (fsetxattr(descriptor, attribute.name.c_str(), attribute.value.data(),
                  attribute.value.size(), 0) != 0) {
      return false;
    }
  }
  if (m_acl != nullptr && acl_set_fd(descriptor, m_acl) != 0) return false;
  return fchmod(descriptor, m_mode) == 0;
}
