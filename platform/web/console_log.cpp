#include "platform/web/console_log.h"

#include <emscripten.h>

#include <string>

namespace platform {

namespace {
// What follows is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, cartas_console_debug, (const char* line), { console.debug(UTF8ToString(line)); });
// clang-format on
}  // namespace

void ConsoleLog::trace(std::string_view line) { cartas_console_debug(std::string(line).c_str()); }

}  // namespace platform
