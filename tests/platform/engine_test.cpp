/*
 * Runs the frame loop through a Harness and checks when objects' handlers are called. Probe
 * appends one line per event to a log the test owns and counts afterwards. Timer, Spawner and
 * Relay deal in frame numbers instead, so that the delay between setting a timer and its firing is
 * a subtraction. Each test starts the r_menu room, creates its objects, and then advances the loop
 * with frames or pointer input.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"

using testing_support::Harness;

namespace {

// A small object that notes what happened to it, for the loop's own rules.
struct Probe : game::Objeto {
  // The log is borrowed and shared by the probes of one test; the name prefix tells their entries
  // apart.
  Probe(game::Juego& j, std::vector<std::string>* log, std::string name)
      : Objeto(j), log(log), name(std::move(name)) {}
  void onCreate() override { log->push_back(name + ":create"); }
  void onStep() override {
    log->push_back(name + ":step");
    // Runs after the step entry is logged, so a callback that leaves the room still leaves that
    // entry behind. An empty std::function throws when called, hence the check.
    if (onStepDo) onStepDo(*this);
  }
  void onAlarm(int n) override { log->push_back(name + ":alarm" + std::to_string(n)); }
  void onPress() override { log->push_back(name + ":press"); }
  void onRelease() override { log->push_back(name + ":release"); }
  void onLeave() override { log->push_back(name + ":leave"); }
  void onDestroy() override { log->push_back(name + ":destroy"); }
  // A 20 by 20 square centred on the object: a probe at (100, 100) spans 90 to 110 on both axes.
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
    // The b:step check below needs a to be walked before b, which is why a is created first.
    h.juego.irA(game::r_cofres);
    p.log->push_back("after-goto");  // the rest of the handler still runs
  };
  h.frames(1);
  EXPECT_EQ(h.room(), game::r_cofres);
  EXPECT_EQ(count(log, "after-goto"), 1);
  EXPECT_EQ(count(log, "b:step"), 0);  // the old room's other objects are gone
  // A room change drops its objects without calling onDestroy, so that handler is no place for
  // work that must happen when a room is left.
  EXPECT_EQ(count(log, "a:destroy"), 0);
}

TEST(FrameLoop, ObjectsMadeDuringAFrameJoinAtTheNextSafePoint) {
  Harness h;
  std::vector<std::string> log;
  h.start(game::r_menu);
  auto* a = h.juego.crear<Probe>(0, 0, &log, "a");
  h.frames(1);
  a->onStepDo = [&](Probe&) {
    // Limits a to one child: one Probe exists in the second frame, two in the third.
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
  // Set between frames, 3 means the third frame from here: silent after two, one entry after
  // three, and still one after eight.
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
  // The pointer is now outside both boxes, yet both probes hear the release: unlike a press, it is
  // not matched against bbox.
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
  // onDestroy has already run when destroy() returns, with no frame in between.
  EXPECT_EQ(count(log, "a:destroy"), 1);
  h.frames(2);
  EXPECT_EQ(count(log, "a:step"), 1);
  EXPECT_EQ(h.engine.count<Probe>(), 0);
}

namespace {

// Sets its timer 1 to three frames when the chosen event reaches it, and notes
// the frame of the setting and of the firing.
struct Timer : game::Objeto {
  // Picks the one event that leads to arm(), so each run measures a single path through the loop.
  enum class Set { Press, Release, Reply, Dialog, Step, OwnEarlierTimer, Created };
  Timer(game::Juego& j, Set when) : Objeto(j), when(when) {}
  void onCreate() override {
    if (when == Set::Created) arm();
    // Alarm 0 goes off first and its handler sets alarm 1. If the loop counted alarm 1 down in
    // that same pass, it would fire after two frames instead of three.
    if (when == Set::OwnEarlierTimer) alarm[0] = 1;
  }
  void onPress() override {
    if (when == Set::Press) arm();
  }
  void onRelease() override {
    if (when == Set::Release) arm();
  }
  void onHttp(const platform::HttpEvent&) override {
    if (when == Set::Reply) arm();
  }
  void onDialog(const platform::DialogEvent&) override {
    if (when == Set::Dialog) arm();
  }
  void onStep() override {
    // Without the armedAt check every step would put the alarm back to 3 and it would never run
    // out.
    if (when == Set::Step && armedAt < 0) arm();
  }
  void onAlarm(int n) override {
    if (n == 0) arm();
    if (n == 1) firedAt = engine().frameCount();
  }
  void arm() {
    alarm[1] = 3;
    armedAt = engine().frameCount();
  }
  platform::Rect bbox() const override { return {x - 10, y - 10, x + 10, y + 10}; }
  Set when;
  // -1 means not yet. If the alarm never fires, firedAt - armedAt comes out negative or zero and
  // cannot pass for 3.
  long armedAt = -1, firedAt = -1;
};

// Made by a press: its timer starts in its create handler, within the input.
struct Spawner : game::Objeto {
  using Objeto::Objeto;
  void onPress() override { child = j.crear<Timer>(0, 0, Timer::Set::Created); }
  platform::Rect bbox() const override { return {x - 10, y - 10, x + 10, y + 10}; }
  Timer* child = nullptr;
};

// A timer of one object that sets a timer of an object walked after it.
struct Relay : game::Objeto {
  using Objeto::Objeto;
  // Goes off in the first frame, while the loop is handling alarms and the target's turn is still
  // to come.
  void onCreate() override { alarm[0] = 1; }
  void onAlarm(int) override {
    if (target) target->arm();
  }
  // Filled in by the test, since the target has to be created after the relay to be walked after
  // it.
  Timer* target = nullptr;
};

}  // namespace

TEST(FrameLoop, ATimerSetInAnyHandlerFiresAfterItsFullFrames) {
  using Set = Timer::Set;
  // Created is left out here; the Spawner case below covers it.
  for (Set when :
       {Set::Press, Set::Release, Set::Reply, Set::Dialog, Set::Step, Set::OwnEarlierTimer}) {
    Harness h;
    h.start(game::r_menu);
    auto* t = h.juego.crear<Timer>(2000, 2000, when);
    h.frames(1);
    if (when == Set::Press || when == Set::Release) h.click(2000, 2000);
    if (when == Set::Reply) {
      // Timer ignores what the event holds, so the values passed here do not matter, only that a
      // reply arrives.
      h.server.complete(99, 0, "x|");
      h.frames(1);
    }
    if (when == Set::Dialog) {
      h.dialog.answer(h.dialog.open("?", ""), true, "x");
      h.frames(1);
    }
    h.frames(5);
    SCOPED_TRACE(static_cast<int>(when));
    // Stops here if the chosen handler never ran and armedAt is still -1.
    ASSERT_GT(t->armedAt, 0);
    EXPECT_EQ(t->firedAt - t->armedAt, 3);
  }

  Harness h;
  h.start(game::r_menu);
  auto* s = h.juego.crear<Spawner>(2000, 2000);
  auto* relay = h.juego.crear<Relay>(0, 0);
  relay->target = h.juego.crear<Timer>(0, 0, Set::Step);
  // Zero also fails the armedAt < 0 check in onStep, so the Step setting never arms this timer
  // itself.
  relay->target->armedAt = 0;  // armed only by the relay
  h.frames(1);
  h.press(2000, 2000);
  h.frames(5);
  ASSERT_NE(s->child, nullptr);
  EXPECT_EQ(s->child->firedAt - s->child->armedAt, 3) << "made during input";
  EXPECT_EQ(relay->target->firedAt - relay->target->armedAt, 3) << "set by another object's timer";
}
