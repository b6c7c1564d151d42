#include "cli/output_sink.h"

#include <unistd.h>

#include <string>

#include "cli/display_text.h"

namespace cli {

namespace {

class TerminalSink : public TextSink {
 public:
  explicit TerminalSink(FILE* stream) : m_stream(stream) {}

  // The formats put no character in two pieces, so each piece can be looked at alone.
  void Put(std::string_view text) override {
    m_shown.clear();
    AppendForTerminal(&m_shown, text);
    m_stream.Put(m_shown);
  }

 private:
  StreamSink m_stream;
  std::string m_shown;  // kept, so that its room is made once
};

FILE* g_terminalStream = nullptr;

bool IsTerminal(FILE* stream) {
  if (stream == g_terminalStream) return true;
  const int descriptor = fileno(stream);
  return descriptor >= 0 && isatty(descriptor);
}

}  // namespace

std::unique_ptr<TextSink> MakeOutputSink(FILE* stream) {
  if (IsTerminal(stream)) return MakeTerminalSink(stream);
  return std::make_unique<StreamSink>(stream);
}

std::unique_ptr<TextSink> MakeTerminalSink(FILE* stream) {
  return std::make_unique<TerminalSink>(stream);
}

void TreatAsTerminal(FILE* stream) {
  g_terminalStream = stream;
}

}  // namespace cli
