#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "cli/export_target.h"
#include "cli/file_problem_text.h"
#include "cli/output_sink.h"
#include "cli/windows/console_stream.h"
#include "phrases/windows/wide_text.h"

namespace cli {

namespace {

// A console that export writes to, and the thread that shows it the text.
struct ConsoleDevice {
  explicit ConsoleDevice(HANDLE console) : handle(console), stream(console, nullptr) {}
  ~ConsoleDevice() {
    stream.Finish();
    CloseHandle(handle);
  }
  HANDLE handle;
  ConsoleStream stream;
};

// Whether `path` names a device rather than a file: a reserved name such as NUL or CON, in
// any directory, or a path of the device namespace, such as \\.\pipe\NAME. There is no file
// to replace, and what is written goes to the device.
bool NamesADevice(const std::string& path) {
  const std::wstring wide = WidePath(path.c_str());
  return IsReservedDeviceName(wide) || wide.starts_with(L"\\\\.\\");
}

// The console that `device`, open for writing only, is, opened again as the active screen
// buffer for reading and writing, as the console functions need it; INVALID_HANDLE_VALUE when
// it is no console.
HANDLE OpenedAsConsole(HANDLE device) {
  // Of the character devices only a console takes WriteConsoleW, which asks no more than
  // write access.
  DWORD written = 0;
  if (GetFileType(device) != FILE_TYPE_CHAR || !WriteConsoleW(device, L"", 0, &written, nullptr)) {
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// Standard output ("-" or nothing) and a device are written as a stream; any other path is a
// file that is replaced once all of it is written.
bool ExportTarget::Open(const std::string& path, const std::vector<std::string>& phraseFiles,
                        const ToolStreams& streams) {
  m_path = path.empty() ? "-" : path;
  m_streams = streams;
  if (m_path == "-") {
    m_stream = m_streams.out;
    m_sink = MakeOutputSink(m_stream);
    return true;
  }
  if (!NamesADevice(m_path)) {
    const FileIdentity identity = FileIdentity::OfPath(m_path.c_str());
    if (identity.exists && IsPhraseFile(identity, phraseFiles)) return false;
    return BeginReplacement();
  }
  const HANDLE device = CreateFileW(WidePath(m_path.c_str()).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (device == INVALID_HANDLE_VALUE) {
    ReportError(m_streams, m_path,
                "cannot be written (" +
                    FileFailureText(FileFailure::OfError(static_cast<int>(GetLastError()))) + ")");
    return false;
  }
  const HANDLE console = OpenedAsConsole(device);
  if (console != INVALID_HANDLE_VALUE) {
    // Bytes would be shown in the console's code page: the text goes through WriteConsoleW.
    CloseHandle(device);
    const auto shown = std::make_shared<ConsoleDevice>(console);
    m_stream = shown->stream.Stream();
    m_streamOwner = shown;
    if (m_stream != nullptr) m_sink = MakeTerminalSink(m_stream);
  } else {
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(device), _O_WRONLY | _O_BINARY);
    m_stream = descriptor >= 0 ? _fdopen(descriptor, "wb") : nullptr;
    if (m_stream != nullptr) {
      m_ownsStream = true;
      m_sink = MakeOutputSink(m_stream);
    } else if (descriptor >= 0) {
      _close(descriptor);
    } else {
      CloseHandle(device);
    }
  }
  if (m_stream != nullptr) return true;
  ReportError(m_streams, m_path, "cannot be written: it is not open");
  m_streamOwner.reset();
  return false;
}

}  // namespace cli
