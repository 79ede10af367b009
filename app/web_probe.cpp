/*
 * Builds a JSON description of a running game by appending text, with no JSON library. probeJson
 * writes the values of the whole screen first, then walks the engine's ordered instances, giving
 * each the same position, box and visibility keys and then the extra keys its class calls for. The
 * helpers return or append finished fragments, so the order of the appends is what keeps commas
 * and braces balanced.
 */
#include "app/web_probe.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "game/league/barra_clasif_cartas.h"
#include "game/match/analisis.h"
#include "game/match/carta_jugador.h"
#include "game/match/carta_objetivo.h"
#include "game/match/descargar_mazo.h"
#include "game/match/tablero.h"
#include "game/squad/boton_nombre.h"
#include "platform/engine.h"

namespace app {

namespace {

// typeid on a reference gives the object's dynamic type, so a card held as an Instance still
// reports its own class: game::cartaJugador is cut after the last :: to cartaJugador. If
// demangling fails, the raw name is used.
std::string typeName(const platform::Instance& i) {
  const char* raw = typeid(i).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                              std::free);
  std::string full = status == 0 && name ? name.get() : raw;
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", c);
      out += u;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

// Starts with a comma, so another key must already stand in the object, and value must already be
// valid JSON: strings go through quoted first.
void field(std::string& out, const char* name, const std::string& value) {
  out += ",\"";
  out += name;
  out += "\":";
  out += value;
}

}  // namespace

std::string probeJson(game::Juego& juego, const platform::SdlTextDialog& dialog) {
  const platform::Rect line = platform::SdlTextDialog::editLine();
  std::string out = "{\"room\":" + std::to_string(juego.eng.room()) +
                    ",\"dialog\":{\"open\":" + (dialog.isOpen() ? "true" : "false") +
                    ",\"text\":" + quoted(dialog.text()) + ",\"line\":[" + num(line.left) + "," + num(line.top) +
                    "," + num(line.right) + "," + num(line.bottom) + "]}" +
                    ",\"frame\":" + std::to_string(juego.eng.frameCount()) +
                    ",\"weather\":" + std::to_string(juego.g.tiempo) + ",\"objects\":[";
  bool first = true;
  for (platform::Instance* i : juego.eng.ordered()) {
    const platform::Rect r = i->bbox();
    out += first ? "{" : ",{";
    first = false;
    // Written without field because the first key takes no comma.
    out += "\"type\":" + quoted(typeName(*i));
    field(out, "x", num(i->x));
    field(out, "y", num(i->y));
    field(out, "l", num(r.left));
    field(out, "t", num(r.top));
    field(out, "r", num(r.right));
    field(out, "b", num(r.bottom));
    field(out, "visible", i->visible ? "true" : "false");
    if (auto* c = dynamic_cast<game::cartaJugador*>(i)) {
      field(out, "nivel", std::to_string(c->nivel));
      field(out, "estado", std::to_string(c->estado));
    } else if (auto* o = dynamic_cast<game::cartaObjetivo*>(i)) {
      field(out, "numero", std::to_string(o->numero()));
    } else if (auto* m = dynamic_cast<game::descargarMazo*>(i)) {
      field(out, "turno", std::to_string(m->turno));
      field(out, "descarga", std::to_string(m->descarga));
    } else if (auto* k = dynamic_cast<game::cronoCartas*>(i)) {
      field(out, "numero", std::to_string(k->numero));
    } else if (auto* a = dynamic_cast<game::mostrarAnalisis*>(i)) {
      field(out, "fase", std::to_string(a->fase));
      field(out, "totalExper", std::to_string(a->totalExper));
    } else if (auto* b = dynamic_cast<game::barraClasifCartas*>(i)) {
      field(out, "nombre", quoted(b->nombre));
    } else if (auto* n = dynamic_cast<game::botonNombre*>(i)) {
      field(out, "nombre", quoted(n->nombre));
    }
    out += "}";
  }
  return out + "]}";
}

}  // namespace app
