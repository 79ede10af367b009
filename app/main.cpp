// Cartas FC, the client.
#include <cstdio>
#include <exception>

#include "app/client.h"

int main(int, char**) {
  try {
    // A std::exception escaping play becomes one stderr line and exit status 1.
    return app::play();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cartasfc: %s\n", e.what());
    return 1;
  }
}
