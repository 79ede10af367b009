#pragma once
#include <string>
#include <string_view>

#include "game/shell/claves.h"
#include "platform/ini_store.h"

namespace game {

inline constexpr std::string_view kArchivoGuardado = "set.vkz";

// One group of save-file accesses: opens on construction and closes, which makes
// the writes durable, at the end of the handler's scope.
class Guardado {
 public:
  explicit Guardado(platform::IniStore& ini) : ini_(ini) { ini_.open(kArchivoGuardado); }
  ~Guardado() { ini_.close(); }
  Guardado(const Guardado&) = delete;
  Guardado& operator=(const Guardado&) = delete;

  double numero(std::string_view sec, std::string_view key, double def) {
    return ini_.readReal(sec, key, def);
  }
  std::string texto(std::string_view sec, std::string_view key, std::string_view def) {
    return ini_.readString(sec, key, def);
  }
  void escribir(std::string_view sec, std::string_view key, double v) {
    ini_.writeReal(sec, key, v);
  }
  void escribir(std::string_view sec, std::string_view key, int v) {
    ini_.writeReal(sec, key, static_cast<double>(v));
  }
  void escribir(std::string_view sec, std::string_view key, std::string_view v) {
    ini_.writeString(sec, key, v);
  }
  void escribir(std::string_view sec, std::string_view key, const char* v) {
    ini_.writeString(sec, key, v);
  }
  void escribir(std::string_view sec, std::string_view key, const std::string& v) {
    ini_.writeString(sec, key, v);
  }

  // The same through the named keys, which also fix each key's kind.
  double numero(const claves::ClaveNumero& k, double def) {
    return numero(k.seccion, k.nombre, def);
  }
  std::string texto(const claves::ClaveTexto& k, std::string_view def) {
    return texto(k.seccion, k.nombre, def);
  }
  void escribir(const claves::ClaveNumero& k, double v) { escribir(k.seccion, k.nombre, v); }
  void escribir(const claves::ClaveTexto& k, std::string_view v) {
    ini_.writeString(k.seccion, k.nombre, v);
  }

 private:
  platform::IniStore& ini_;
};

}  // namespace game
