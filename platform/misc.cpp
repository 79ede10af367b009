/*
 * Reads the local calendar time and writes trace lines to standard error.
 */
#include <chrono>
#include <ctime>
#include <iostream>

#include "platform/clock.h"
#include "platform/debug_log.h"

namespace platform {

LocalTime SystemClock::now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Years count from 1900 and months from 0 in tm, so 124 and 0 become 2024 and 1.
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void StderrLog::trace(std::string_view line) { std::clog << line << '\n'; }

}  // namespace platform
