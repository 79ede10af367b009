#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace server {

// Where a request comes from, for per-client limits: an IPv4 address, or
// the /64 of an IPv6 one (one host commonly holds a whole /64, so single
// IPv6 addresses would limit nothing). The front makes it; the layers
// behind it only compare keys.
using ClientKey = std::array<std::uint8_t, 16>;

struct ClientKeyHash {
  std::size_t operator()(const ClientKey& k) const {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(k.data()), k.size()));
  }
};

}  // namespace server
