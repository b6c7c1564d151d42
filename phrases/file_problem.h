#pragma once

// Why a phrase file could not be read or saved, in the terms the user is told.
enum class FileProblem {
  kNone,
  // Another program changed, replaced, created or removed the file since the table last read
  // or wrote it, and the Save was to replace only the file it knew.
  kChangedByAnotherProgram,
  // A symbolic link that another user put in a directory that anyone may write in (a sticky
  // one, such as /tmp): following it would let that user choose which file is written.
  kLinkNotFollowed,
  kNotARegularFile,
  kPermissionDenied,
  kFileReadOnly,
  kDirectoryNotWritable,
  kReadOnlyFileSystem,
  kDiskFull,
  kFileTooLarge,
  kInputOutputError,
  kOther,  // the error number says what
};

// A problem and the error number that the system gave for it (0 when none did).
struct FileFailure {
  FileProblem problem = FileProblem::kNone;
  int error = 0;

  // The failure that `error` stands for. A refused permission is `permissionProblem`: the
  // caller knows whether the file or its directory refused.
  static FileFailure OfError(int error,
                             FileProblem permissionProblem = FileProblem::kPermissionDenied);

  bool operator==(const FileFailure&) const = default;
};
