#include <gtest/gtest.h>

#include "tests/support/harness.h"

using testing_support::Harness;

namespace {

// A small object that notes what happened to it, for the loop's own rules.
struct Probe : game::Objeto {
  Probe(game::Juego& j, std::vector<std::string>* log, std::string name)
      : Objeto(j), log(log), name(std::move(name)) {}
  void onCreate() override { log->push_back(name + ":create"); }
  void onStep() override {
    log->push_back(name + ":step");
    if (onStepDo) onStepDo(*this);
  }
  void onAlarm(int n) override { log->push_back(name + ":alarm" + std::to_string(n)); }
  void onPress() override { log->push_back(name + ":press"); }
  void onRelease() override { log->push_back(name + ":release"); }
  void onLeave() override { log->push_back(name + ":leave"); }
  void onDestroy() override { log->push_back(name + ":destroy"); }
  platform::Rect bbox() const override { return {x - 10, y - 10, x + 10, y + 10}; }
  std::vector<std::string>* log;
  std::string name;
  std::function<void(Probe&)> onStepDo;
};

int count(const std::vector<std::string>& log, const std::string& what) {
  return static_cast<int>(std::count(log.begin(), log.end(), what));
}

}  // namespace

TEST(FrameLoop, RoomChangeWaitsForTheHandlerAndSkipsTheRestOfTheOldRoom) {
  Harness h;
  std::vector<std::string> log;
  h.start(game::r_menu);
  auto* a = h.juego.crear<Probe>(0, 0, &log, "a");
  h.juego.crear<Probe>(0, 0, &log, "b");
  a->onStepDo = [&](Probe& p) {
    h.juego.irA(game::r_cofres);
    p.log->push_back("after-goto");  // the rest of the handler still runs
  };
  h.frames(1);
  EXPECT_EQ(h.room(), game::r_cofres);
  EXPECT_EQ(count(log, "after-goto"), 1);
  EXPECT_EQ(count(log, "b:step"), 0);  // the old room's other objects are gone
  EXPECT_EQ(count(log, "a:destroy"), 0);
}

TEST(FrameLoop, ObjectsMadeDuringAFrameJoinAtTheNextSafePoint) {
  Harness h;
  std::vector<std::string> log;
  h.start(game::r_menu);
  auto* a = h.juego.crear<Probe>(0, 0, &log, "a");
  h.frames(1);
  a->onStepDo = [&](Probe&) {
    if (h.engine.count<Probe>() == 1) h.juego.crear<Probe>(0, 0, &log, "child");
  };
  h.frames(1);
  EXPECT_EQ(count(log, "child:create"), 1);
  EXPECT_EQ(count(log, "child:step"), 0);  // not in the walk it was born in
  h.frames(1);
  EXPECT_EQ(count(log, "child:step"), 1);
}

TEST(FrameLoop, AlarmsCountFramesAndFireOnce) {
  Harness h;
  std::vector<std::string> log;
  h.start(game::r_menu);
  auto* a = h.juego.crear<Probe>(0, 0, &log, "a");
  a->alarm[2] = 3;
  h.frames(2);
  EXPECT_EQ(count(log, "a:alarm2"), 0);
  h.frames(1);
  EXPECT_EQ(count(log, "a:alarm2"), 1);
  h.frames(5);
  EXPECT_EQ(count(log, "a:alarm2"), 1);
}

TEST(FrameLoop, PressReachesObjectsUnderThePointerReleaseReachesAllAndLeaveIsSeen) {
  Harness h;
  std::vector<std::string> log;
  h.start(game::r_menu);
  h.juego.crear<Probe>(100, 100, &log, "under");
  h.juego.crear<Probe>(500, 500, &log, "away");
  h.frames(1);
  h.press(100, 100);
  EXPECT_EQ(count(log, "under:press"), 1);
  EXPECT_EQ(count(log, "away:press"), 0);
  h.move(300, 300);
  EXPECT_EQ(count(log, "under:leave"), 1);
  h.release(300, 300);
  EXPECT_EQ(count(log, "under:release"), 1);
  EXPECT_EQ(count(log, "away:release"), 1);
}

TEST(FrameLoop, DestroyedObjectsGetNoFurtherEvents) {
  Harness h;
  std::vector<std::string> log;
  h.start(game::r_menu);
  auto* a = h.juego.crear<Probe>(0, 0, &log, "a");
  h.frames(1);
  a->destroy();
  EXPECT_EQ(count(log, "a:destroy"), 1);
  h.frames(2);
  EXPECT_EQ(count(log, "a:step"), 1);
  EXPECT_EQ(h.engine.count<Probe>(), 0);
}
