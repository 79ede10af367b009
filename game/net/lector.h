#pragma once
#include <string>

namespace game {

// Reads "|"-ended fields from the front of a reply buffer, consuming them.
class LectorRegistros {
 public:
  explicit LectorRegistros(std::string& buffer) : buf_(buffer) {}

  // The text before the first "|", removed with it; with no "|" left, an empty
  // field and the buffer untouched.
  std::string texto();
  // A field read as a decimal number; an empty field, or one that is not a whole
  // decimal number, reads 0.
  double numero();
  int entero() { return static_cast<int>(numero()); }

  // Before each record of a list: is there another one?
  bool quedaRegistroHastaVacio() const;  // lists that end empty
  bool quedaRegistroHastaFin() const;    // lists that end with "fin"

 private:
  std::string& buf_;
};

double numeroDeCampo(const std::string& campo);

}  // namespace game
