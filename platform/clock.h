/*
 * Gives the local date and time through an interface, so that callers need not depend on
 * SystemClock.
 */
#pragma once

namespace platform {

struct LocalTime {
  int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() = 0;
};

class SystemClock : public Clock {
 public:
  LocalTime now() override;
};

}  // namespace platform
