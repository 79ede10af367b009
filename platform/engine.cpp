#include "platform/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/canvas.h"
#include "platform/effects.h"
#include "platform/social_login.h"

namespace platform {

void Instance::onDraw() {
  if (sprite.empty()) return;
  SpriteDraw d;
  d.sprite = sprite;
  d.frame = static_cast<int>(std::floor(imageIndex));
  d.x = x;
  d.y = y;
  d.xscale = xscale;
  d.yscale = yscale;
  d.rotation = angle;
  d.tint = blend;
  d.alpha = alpha;
  engine().services().canvas.drawSprite(d);
}

Rect Instance::bbox() const {
  if (sprite.empty() || !engine_) return Rect{x, y, x, y};
  const SpriteInfo& s = engine_->services().canvas.sprite(sprite);
  float hw = s.width * std::fabs(xscale) / 2, hh = s.height * std::fabs(yscale) / 2;
  return Rect{x - hw, y - hh, x + hw, y + hh};
}

void Instance::destroy() {
  if (!alive_) return;
  alive_ = false;
  onDestroy();
}

Engine::Engine(Services& services) : services_(services) {}
Engine::~Engine() = default;

void Engine::adopt(std::unique_ptr<Instance> obj, float x, float y) {
  obj->engine_ = this;
  obj->x = x;
  obj->y = y;
  obj->serial_ = ++serial_;
  Instance* raw = obj.get();
  joining_.push_back(std::move(obj));
  if (!building_) link(*raw);
  raw->onCreate();
}

void Engine::link(Instance& i) {
  if (i.linked_) return;
  i.linked_ = true;
  i.onLinked();
}

void Engine::merge() {
  for (auto& j : joining_) live_.push_back(std::move(j));
  joining_.clear();
  live_.erase(std::remove_if(live_.begin(), live_.end(), [](const auto& i) { return !i->alive_; }),
              live_.end());
}

std::vector<Instance*> Engine::ordered() const {
  std::vector<Instance*> out;
  out.reserve(live_.size() + joining_.size());
  for (const auto& i : live_)
    if (i->alive_) out.push_back(i.get());
  for (const auto& i : joining_)
    if (i->alive_) out.push_back(i.get());
  return out;
}

void Engine::gotoRoom(int room) {
  if (!ended_) pendingRoom_ = room;
}
void Engine::restartRoom() { gotoRoom(room_); }
void Engine::endGame() { ended_ = true; }

void Engine::applyRoomChange() {
  while (changePending()) {
    // Leaving a room drops its objects without their destroy handlers: only an
    // object that removes itself within a room runs that handler.
    live_.clear();
    joining_.clear();
    services_.effects.clear();
    if (ended_) {
      pendingRoom_ = -1;
      return;
    }
    int next = pendingRoom_;
    pendingRoom_ = -1;
    enter(next);
  }
}

void Engine::enter(int room) {
  room_ = room;
  ++roomEntries_;
  building_ = true;
  if (builder_) builder_(room);
  building_ = false;
  for (Instance* i : ordered()) link(*i);
}

bool Engine::each(const std::function<void(Instance&)>& fn) {
  if (changePending()) {
    applyRoomChange();
    return false;
  }
  std::vector<Instance*> snapshot;
  snapshot.reserve(live_.size());
  for (const auto& i : live_) snapshot.push_back(i.get());
  for (Instance* i : snapshot) {
    if (!i->alive_) continue;
    fn(*i);
    if (changePending()) {
      applyRoomChange();
      return false;
    }
  }
  merge();
  return !ended_;
}

void Engine::pointer(const PointerEvent& e) { input_.push_back(e); }

void Engine::updateHover() {
  for (auto* i : ordered()) {
    bool inside = i->bbox().contains(px_, py_);
    if (i->hovered_ && !inside) {
      i->hovered_ = false;
      i->onLeave();
      if (changePending()) {
        applyRoomChange();
        return;
      }
    } else if (!i->hovered_ && inside) {
      i->hovered_ = true;
    }
  }
}

bool Engine::countDownAlarms() {
  // Every timer counts before any fires: a handler that sets a timer, on its own
  // object or another, sets it after this frame's count.
  due_.clear();
  for (const auto& i : live_) {
    if (!i->alive_) continue;
    for (int n = 0; n < static_cast<int>(i->alarm.size()); ++n)
      if (i->alarm[n] > 0 && --i->alarm[n] == 0) due_.push_back({i.get(), n});
  }
  for (const DueAlarm& d : due_) {
    // An earlier handler may have removed the object, or set or cancelled the timer.
    if (!d.obj->alive_ || d.obj->alarm[d.n] != 0) continue;
    d.obj->alarm[d.n] = -1;
    d.obj->onAlarm(d.n);
    if (changePending()) {
      applyRoomChange();
      return false;
    }
  }
  merge();
  return !ended_;
}

void Engine::frame() {
  if (ended_) return;
  ++frames_;
  merge();
  if (room_ < 0) {
    // The first room is entered in a frame of its own: its objects are created
    // and drawn, and they step from the next frame on, as after any room change.
    applyRoomChange();
    if (!ended_) draw();
    return;
  }
  services_.social.tick();
  services_.audio.tick();

  // Timers count down first, so that a timer set by any handler of a frame
  // (input, a reply, the dialog, a step, another timer) first counts in the
  // next frame and fires after its full number of frames.
  std::vector<PointerEvent> in;
  in.swap(input_);
  bool go = countDownAlarms();
  if (!go) {
    // The screen the input was aimed at is gone; the pointer still moved.
    for (const PointerEvent& e : in) {
      px_ = e.x;
      py_ = e.y;
      if (e.kind != PointerEvent::Kind::Move) down_ = e.kind == PointerEvent::Kind::Down;
    }
    in.clear();
  }
  for (const PointerEvent& e : in) {
    if (services_.dialog.isOpen() && services_.dialog.pointer(e)) continue;
    px_ = e.x;
    py_ = e.y;
    if (e.kind == PointerEvent::Kind::Up) {
      // A lift away from where the pointer last was (a finger, above all) is a
      // release at that point first; only then has the pointer left anything.
      down_ = false;
      go = each([](Instance& i) { i.onRelease(); });
      if (go) updateHover();
    } else {
      updateHover();
      if (e.kind == PointerEvent::Kind::Down) {
        down_ = true;
        go = each([&](Instance& i) {
          if (i.bbox().contains(px_, py_)) i.onPress();
        });
      }
    }
    if (!go || changePending()) {
      if (changePending()) applyRoomChange();
      go = false;
      break;
    }
  }
  if (go) {
    updateHover();
    go = !changePending();
    if (!go) applyRoomChange();
  }

  if (go) {
    http_.clear();
    services_.http.poll(http_);
    for (const HttpEvent& ev : http_) {
      go = each([&](Instance& i) { i.onHttp(ev); });
      if (!go) break;
    }
  }
  if (go) {
    dialogs_.clear();
    services_.dialog.poll(dialogs_);
    for (const DialogEvent& ev : dialogs_) {
      go = each([&](Instance& i) { i.onDialog(ev); });
      if (!go) break;
    }
  }
  if (go) go = each([](Instance& i) { i.onStep(); });
  if (go)
    go = each([this](Instance& i) {
      if (i.imageSpeed == 0 || i.sprite.empty()) return;
      int frames = services_.canvas.sprite(i.sprite).frames;
      i.imageIndex += i.imageSpeed;
      if (frames > 0 && i.imageIndex >= frames) {
        i.imageIndex -= frames;
        i.onAnimationEnd();
      }
    });
  if (ended_) return;
  services_.effects.step();
  merge();
  draw();
}

void Engine::draw() {
  Canvas& c = services_.canvas;
  c.beginFrame();
  services_.effects.drawBelow(c);
  std::vector<Instance*> objs = ordered();
  std::stable_sort(objs.begin(), objs.end(), [](const Instance* a, const Instance* b) {
    if (a->depth != b->depth) return a->depth > b->depth;
    return a->serial_ < b->serial_;
  });
  for (Instance* i : objs)
    if (i->alive_ && i->visible) i->onDraw();
  services_.effects.drawAbove(c);
  services_.dialog.draw(c);
  c.endFrame();
}

}  // namespace platform
