/*
 * Ends a run on a broken property, hands out input bytes and keeps one scratch directory per
 * process. The directory is made at the first call of ScratchDirectory, which WriteScratchFile
 * makes too, and is removed at normal exit. File errors also end in PropertyBroken. As that
 * aborts, the exit handlers do not run: the scratch directory stays and no count of calls is
 * printed.
 */
#include "fuzz_support.h"

#include "checked_calls.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

void PropertyBroken(const std::string& what) {
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  std::abort();
}

std::string_view FuzzInput::Bytes(size_t length) {
  const size_t available = m_size - m_position;
  // A request past the end is cut short: with 3 bytes left, asking for 8 gives 3, and the next
  // call gives none. The view points into the input, so it must not outlive it.
  if (length > available) length = available;
  const std::string_view bytes(reinterpret_cast<const char*>(m_data + m_position), length);
  m_position += length;
  return bytes;
}

namespace {

// A new directory in $TMPDIR, or else in memory where the system offers it, or else among the
// system's temporary files.
std::string MakeScratchDirectory() {
  std::vector<std::filesystem::path> bases;
  const char* base = std::getenv("TMPDIR");
  if (base != nullptr && *base != '\0') {
    bases.emplace_back(base);
  } else {
    bases.emplace_back("/dev/shm");
    bases.push_back(std::filesystem::temp_directory_path());
  }
  std::random_device random;
  for (const std::filesystem::path& candidate : bases) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path path = candidate / ("tarnel-fuzz-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(path, error)) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
        // A handler for atexit cannot capture, so it asks ScratchDirectory for the path.
        std::atexit([] {
          std::error_code ignored;
          std::filesystem::remove_all(ScratchDirectory(), ignored);
        });
        return path.string();
      }
      // A name taken tries another; a base that cannot hold the directory, the next base.
      if (!std::filesystem::exists(path, error)) break;
    }
  }
  // PropertyBroken does not return, so no path is needed here.
  PropertyBroken("cannot create a scratch directory");
}

}  // namespace

const std::string& ScratchDirectory() {
  // Never destroyed, so that the removal at exit still has the path.
  static const std::string* const directory = new std::string(MakeScratchDirectory());
  return *directory;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchDirectory() + "/" + name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One check covers opening, writing and flushing, as a stream that failed earlier stays failed.
  if (!file.flush()) PropertyBroken("cannot write " + path);
  return path;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) PropertyBroken("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

namespace {
// Kept here because an exit handler takes no arguments; the pointer is stored as given, so the
// name must last until exit.
const char* g_reportingTarget = nullptr;
}  // namespace

void ArmedFailure::ReportCheckedCallsAtExit(const char* target) {
  g_reportingTarget = target;
  std::atexit([] {
    std::fprintf(stderr, "%s: %llu calls checked against the model\n", g_reportingTarget,
                 static_cast<unsigned long long>(s_checkedCalls));
  });
}
