// The reload over D-Bus with systemd's sd-bus.
#include <systemd/sd-bus.h>

#include <cstdint>

#include "cli/fcitx5_reload.h"

namespace cli {

namespace {

// An answer takes fcitx5 a moment; one that hangs should not hold up the command.
constexpr uint64_t kAnswerMicroseconds = 5'000'000;

}  // namespace

bool ReloadFcitx5QuickPhrases(std::string* why) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) {
    *why = "there is no session bus to ask fcitx5 on";
    return false;
  }
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  bool answered = false;
  if (sd_bus_message_new_method_call(bus, &call, "org.fcitx.Fcitx5", "/controller",
                                     "org.fcitx.Fcitx.Controller1", "ReloadAddonConfig") >= 0 &&
      sd_bus_message_append(call, "s", "quickphrase") >= 0 &&
      // The bus would start an fcitx5 that is not running, in a session that may not want one.
      sd_bus_message_set_auto_start(call, 0) >= 0) {
    answered = sd_bus_call(bus, call, kAnswerMicroseconds, &error, &reply) >= 0;
    if (!answered) {
      *why = sd_bus_error_has_name(&error, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
                     sd_bus_error_has_name(&error, SD_BUS_ERROR_NAME_HAS_NO_OWNER)
                 ? "no fcitx5 is running"
                 : std::string("fcitx5 did not reload: ") +
                       (error.message != nullptr ? error.message : "no answer");
    }
  } else {
    *why = "the request to fcitx5 could not be made";
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  sd_bus_flush_close_unref(bus);
  return answered;
}

}  // namespace cli
