// Every screen opened on whatever save file a device might hold: the first
// byte picks the screen, the rest is the file. The server answers each request
// with a well-formed reply, so what a screen reckons from the file meets what
// it reads from the server.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "game/shell/salas.h"
#include "tests/support/harness.h"

namespace {
constexpr int kFrames = 6;

struct Respuesta {
  const char* endpoint;
  const char* cuerpo;
};
constexpr Respuesta kRespuestas[] = {
    {"crearIdentidad", "3|7|12|4|250|9000|"},
    {"comprobarFacebook", "1|"},
    {"crearPartido", "Los Tigres|7|12|2|5|Rayo Norte|9|3|1|24|4321|98765|4455|"},
    {"descargarPartido2",
     "5|100|A|1|0|6|90|B|2|1|7|80|C|2|2|8|70|D|2|3|9|60|E|2|0|10|50|F|3|1|11|40|G|3|2|"
     "12|30|H|3|3|13|20|I|4|0|14|10|J|4|1|15|0|K|4|2|"
     "5|100|a|1|0|6|90|b|2|1|7|80|c|2|2|8|70|d|2|3|9|60|e|2|0|10|50|f|3|1|11|40|g|3|2|"
     "12|30|h|3|3|13|20|i|4|0|14|10|j|4|1|15|0|k|4|2|"},
    {"finalizarPartido", "1|"},
    {"organizarMazo2", "1|0|20|100|Entera|3|100|2|2|1|9|80|Ruiz|1|50|0|"},
    {"guardarMazo", "1|"},
    {"cofre2", "30|50|Pepe|3|2|"},
    {"descargarCamiseta", "Los Tigres|4|7|12|"},
    {"guardarCamiseta", "1|"},
    {"cartasClasificacion", "Los Tigres|10|6|2|2|20|11|20|"},
    {"partidosCasa", "Los Tigres|Rayo Norte|2|1|3|1|24|fin"},
    {"partidosFuera", "Rayo Norte|Los Tigres|1|3|12|5|9|fin"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto sala = static_cast<game::Sala>(data[0] % game::kNumSalas);
  testing_support::Harness h;
  std::ofstream(h.saveFolder() + "/set.vkz", std::ios::binary)
      .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  for (const Respuesta& r : kRespuestas) h.server.on(r.endpoint, r.cuerpo);
  h.start(sala);
  h.frames(kFrames);
  return 0;
}
