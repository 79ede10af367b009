#pragma once
#include <string_view>

#include "platform/debug_log.h"

namespace platform {

// The developer's console in a browser: the page's console at its debug level,
// which browsers keep hidden unless asked for.
class ConsoleLog : public DebugLog {
 public:
  void trace(std::string_view line) override;
};

}  // namespace platform
