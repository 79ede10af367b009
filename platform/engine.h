#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/services.h"
#include "platform/text_dialog.h"
#include "platform/types.h"

namespace platform {

class Engine;

// One object of a screen. Handlers are virtual and empty by default; state lives
// in plain fields so that an object reads like its table of fields.
class Instance {
 public:
  virtual ~Instance() = default;

  virtual void onCreate() {}
  virtual void onStep() {}
  virtual void onDraw();  // draws the object's own sprite
  virtual void onAlarm(int /*n*/) {}
  virtual void onPress() {}    // primary button down over the object
  virtual void onRelease() {}  // primary button up anywhere on the screen
  virtual void onLeave() {}    // pointer left the object's area
  virtual void onAnimationEnd() {}
  virtual void onHttp(const HttpEvent&) {}
  virtual void onDialog(const DialogEvent&) {}
  virtual void onDestroy() {}
  // Runs once, when the room's fixed objects all exist: for the objects the
  // room's builder made, after it has run (so after their onCreate); for
  // objects made later, before their onCreate. The place to take references
  // to the room's fixed objects.
  virtual void onLinked() {}

  // The area used for presses, leaves and overlap tests. By default the sprite's
  // size times the scale, centred on the position.
  virtual Rect bbox() const;

  void destroy();
  bool alive() const { return alive_; }
  Engine& engine() const { return *engine_; }

  float x = 0, y = 0;
  int depth = 0;  // higher depth draws first (further back)
  std::string sprite;
  float imageIndex = 0;
  float imageSpeed = 0;  // images per frame
  float xscale = 1, yscale = 1, angle = 0;
  Color blend = kWhite;
  float alpha = 1;
  bool visible = true;
  std::array<int, 12> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

 private:
  friend class Engine;
  Engine* engine_ = nullptr;
  bool alive_ = true;
  bool hovered_ = false;
  bool linked_ = false;
  long serial_ = 0;
};

// The frame loop with screens (rooms) of objects. One call of frame() runs one
// frame; nothing in it blocks.
class Engine {
 public:
  using RoomBuilder = std::function<void(int room)>;

  Engine(Services& services);
  ~Engine();

  Services& services() { return services_; }

  // The game says how each room is populated.
  void setRoomBuilder(RoomBuilder b) { builder_ = std::move(b); }

  // Adds an object: its create handler runs now, and it joins the frame's walks
  // at the next safe point.
  template <class T>
  T* add(std::unique_ptr<T> obj, float x, float y) {
    T* raw = obj.get();
    adopt(std::move(obj), x, y);
    return raw;
  }

  // Screen operations. They take effect once the running handler returns.
  void gotoRoom(int room);
  void restartRoom();
  void endGame();
  bool ended() const { return ended_; }
  int room() const { return room_; }
  // Counts every entry into a room, restarts included.
  long roomEntries() const { return roomEntries_; }
  long frameCount() const { return frames_; }

  // Input between frames.
  void pointer(const PointerEvent& e);
  float pointerX() const { return px_; }
  float pointerY() const { return py_; }
  bool pointerDown() const { return down_; }

  void frame();

  // Objects of the current room, alive ones only, in creation order.
  template <class T>
  T* find() const {
    for (auto* i : ordered())
      if (auto* t = dynamic_cast<T*>(i)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> all() const {
    std::vector<T*> out;
    for (auto* i : ordered())
      if (auto* t = dynamic_cast<T*>(i)) out.push_back(t);
    return out;
  }
  template <class T>
  int count() const {
    return static_cast<int>(all<T>().size());
  }
  std::vector<Instance*> ordered() const;

  // Overlap of an object's area with a rectangle, or with another object's.
  static bool overlaps(const Instance& a, const Rect& r) { return a.bbox().overlaps(r); }
  static bool overlaps(const Instance& a, const Instance& b) { return a.bbox().overlaps(b.bbox()); }

 private:
  void adopt(std::unique_ptr<Instance> obj, float x, float y);
  static void link(Instance& i);
  void merge();
  bool changePending() const { return pendingRoom_ >= 0 || ended_; }
  // Runs fn on each live object; stops early and switches room when a handler asks.
  bool each(const std::function<void(Instance&)>& fn);
  bool countDownAlarms();
  void applyRoomChange();
  void enter(int room);
  void updateHover();
  void draw();

  Services& services_;
  RoomBuilder builder_;
  bool building_ = false;  // the room's builder is running
  std::vector<std::unique_ptr<Instance>> live_;
  std::vector<std::unique_ptr<Instance>> joining_;
  std::vector<PointerEvent> input_;
  std::vector<HttpEvent> http_;
  std::vector<DialogEvent> dialogs_;
  struct DueAlarm {
    Instance* obj;
    int n;
  };
  std::vector<DueAlarm> due_;
  int room_ = -1;
  int pendingRoom_ = -1;
  bool ended_ = false;
  long roomEntries_ = 0;
  long frames_ = 0;
  long serial_ = 0;
  float px_ = -10000, py_ = -10000;
  bool down_ = false;
};

}  // namespace platform
