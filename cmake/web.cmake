# The browser build: Debian's emscripten, with SDL2 and its add-ons from the
# prefix scripts/web-deps builds (CARTAS_WEB_DEPS, or the environment's).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT CARTAS_WEB_DEPS AND DEFINED ENV{CARTAS_WEB_DEPS})
  set(CARTAS_WEB_DEPS "$ENV{CARTAS_WEB_DEPS}")
endif()
if(NOT CARTAS_WEB_DEPS OR NOT EXISTS "${CARTAS_WEB_DEPS}/.complete")
  message(FATAL_ERROR "CARTAS_WEB_DEPS must name a prefix made by scripts/web-deps")
endif()
set(CARTAS_WEB_DEPS "${CARTAS_WEB_DEPS}" CACHE PATH "Prefix of the browser build's libraries")
list(APPEND CMAKE_FIND_ROOT_PATH "${CARTAS_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${CARTAS_WEB_DEPS}")
# pkg-config looks in the prefix only: the machine's own .pc files describe
# libraries for the machine, not for the browser.
set(ENV{PKG_CONFIG_LIBDIR} "${CARTAS_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Emscripten's sysroot has an SDL2 config of its own that asks for its "port",
# a download; ours must win.
set(SDL2_DIR "${CARTAS_WEB_DEPS}/lib/cmake/SDL2" CACHE PATH "" FORCE)

# The game catches a few exceptions of its own (bad numbers in a reply, a
# sound that fails to synthesise); emscripten drops catching unless asked.
# Emscripten puts its own SDL 1 headers on the path unless told otherwise.
set(CMAKE_C_FLAGS_INIT "-sUSE_SDL=0")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -sUSE_SDL=0")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

set(CARTAS_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(CARTAS_BUILD_BENCH OFF CACHE BOOL "" FORCE)
