// Types codes into librime with a schema whose only translator is a table_translator over the
// user's custom_phrase.txt, and prints each code's first candidate, so that a test can compare
// it with the phrase exported for that code.
//
// rime_candidates SHARED_DIR USER_DIR CODE... prints one line per code: the candidate's bytes
// in hexadecimal, or "-" when the code gave none.
#include <rime_api.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const char* text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char* at = text; *at != '\0'; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: rime_candidates SHARED_DIR USER_DIR CODE...\n");
    return 2;
  }
  RimeApi* rime = rime_get_api();
  RIME_STRUCT(RimeTraits, traits);
  traits.shared_data_dir = argv[1];
  traits.user_data_dir = argv[2];
  traits.log_dir = argv[2];
  traits.min_log_level = 3;  // fatal only
  traits.distribution_name = "tarnel-test";
  traits.distribution_code_name = "tarnel-test";
  traits.distribution_version = "1";
  traits.app_name = "rime.tarnel-test";
  rime->setup(&traits);
  rime->initialize(&traits);
  // Compiles the schema and the custom phrases before the session uses them.
  if (rime->start_maintenance(True)) rime->join_maintenance_thread();
  const RimeSessionId session = rime->create_session();
  int status = 0;
  if (session == 0 || !rime->select_schema(session, "tiny")) {
    std::fprintf(stderr, "rime_candidates: the schema \"tiny\" could not be selected\n");
    status = 1;
  }
  for (int i = 3; status == 0 && i < argc; ++i) {
    rime->clear_composition(session);
    rime->simulate_key_sequence(session, argv[i]);
    RIME_STRUCT(RimeContext, context);
    std::string line = "-";
    if (rime->get_context(session, &context)) {
      if (context.menu.num_candidates > 0) line = Hex(context.menu.candidates[0].text);
      rime->free_context(&context);
    }
    std::printf("%s\n", line.c_str());
  }
  if (session != 0) rime->destroy_session(session);
  rime->finalize();
  return status;
}
