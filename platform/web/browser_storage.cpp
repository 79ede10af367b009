/*
 * Keeps a folder of Emscripten's file system in step with IndexedDB. Mounting reads the browser's
 * copy in, then calls back into C++; closing an open store or removing a file starts a write back.
 * Both directions finish after the call has returned.
 */
#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <memory>

namespace platform {

namespace {

// What follows is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, cartas_storage_mount, (const char* folder, void* ready), {
  const dir = UTF8ToString(folder);
  try {
    // Throws if the folder already exists; mounting goes on regardless.
    FS.mkdir(dir);
  } catch (e) {
  }
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(true, err => {
    if (err) console.warn('Cartas FC: the browser keeps no saved game here (' + err + ')');
    _cartas_storage_ready(ready);
  });
});
// clang-format on

// What follows is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, cartas_storage_persist, (), {
  const s = Module.cartasStorage || (Module.cartasStorage = {running: false, again: false});
  if (s.running) {
    // Three calls during one write set the same flag, so one more sync follows.
    s.again = true;
    return;
  }
  const run = () => {
    s.running = true;
    FS.syncfs(false, err => {
      if (err) console.warn('Cartas FC: the game could not be saved in the browser (' + err + ')');
      s.running = false;
      if (s.again) {
        // Cleared before run(), so a call during the next write can request another.
        s.again = false;
        run();
      }
    });
  };
  run();
});
// clang-format on

}  // namespace

void mountBrowserStorage(const std::string& folder, std::function<void()> ready) {
  // On the heap because it must outlive this call; cartas_storage_ready frees it.
  cartas_storage_mount(folder.c_str(), new std::function<void()>(std::move(ready)));
}

void persistBrowserStorage() { cartas_storage_persist(); }

void BrowserIniStore::close() {
  // Asked before the base class closes; a store that was not open starts no write.
  const bool wasOpen = isOpen();
  FileIniStore::close();
  if (wasOpen) persistBrowserStorage();
}

void BrowserIniStore::remove(std::string_view fileName) {
  FileIniStore::remove(fileName);
  persistBrowserStorage();
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void cartas_storage_ready(void* ready) {
  // Takes ownership, so each pointer may arrive here only once.
  std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(ready));
  (*f)();
}
