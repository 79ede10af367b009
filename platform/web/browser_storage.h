#pragma once
#include <functional>
#include <string>

#include "platform/ini_file.h"

namespace platform {

// A folder of the module's file system kept in the browser's IndexedDB. What
// the browser holds is read in first; `ready` runs once it is there (also when
// the browser refuses storage, as some private modes do: the game then plays
// with a folder that lasts as long as the tab).
void mountBrowserStorage(const std::string& folder, std::function<void()> ready);

// Starts writing the folder back to the browser. Calls made while a write is
// under way are folded into one more write after it.
void persistBrowserStorage();

// The save file in browser storage: every close (the moment a group of writes
// becomes durable) and every removal is written through to the browser at once,
// so a tab closed afterwards loses nothing.
class BrowserIniStore : public FileIniStore {
 public:
  explicit BrowserIniStore(std::string folder) : FileIniStore(std::move(folder)) {}
  void close() override;
  void remove(std::string_view fileName) override;
};

}  // namespace platform
