#pragma once

#include <string>

#include "phrases/file_problem.h"

namespace cli {

// Why a file could not be read or saved, in plain words for a message.
std::string FileFailureText(const FileFailure& failure);

}  // namespace cli
