#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform {

// A bounded cache: the least recently used entries go first once either the
// entry count or the total byte size passes its limit. Values release their
// own resources when destroyed (textures, surfaces).
template <class V>
class LruCache {
 public:
  LruCache(std::size_t maxEntries, std::size_t maxBytes)
      : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

  // The value for the key, marked as just used; nullptr if absent.
  V* get(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) {
      ++misses_;
      return nullptr;
    }
    ++hits_;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  V& put(const std::string& key, V value, std::size_t bytes) {
    erase(key);
    order_.push_front(Entry{key, std::move(value), bytes});
    index_[key] = order_.begin();
    bytes_ += bytes;
    V& out = order_.front().value;
    trim();
    return out;
  }

  void erase(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    bytes_ -= it->second->bytes;
    order_.erase(it->second);
    index_.erase(it);
  }

  void clear() {
    index_.clear();
    order_.clear();
    bytes_ = 0;
  }

  std::size_t size() const { return index_.size(); }
  std::size_t bytes() const { return bytes_; }
  long hits() const { return hits_; }
  long misses() const { return misses_; }

 private:
  struct Entry {
    std::string key;
    V value;
    std::size_t bytes;
  };
  void trim() {
    // The newest entry always stays, however big.
    while (order_.size() > 1 && (order_.size() > maxEntries_ || bytes_ > maxBytes_)) {
      bytes_ -= order_.back().bytes;
      index_.erase(order_.back().key);
      order_.pop_back();
    }
  }

  std::size_t maxEntries_, maxBytes_;
  std::list<Entry> order_;
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
  long hits_ = 0, misses_ = 0;
};

}  // namespace platform
