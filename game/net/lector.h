#pragma once
#include <string>

#include "game/net/indice.h"

namespace game {

// Reads "|"-ended fields from the front of a reply buffer (a controller's
// texaco1), consuming them. Replies are trusted: a short or cut reply gives empty
// texts and zeros for what is missing, never an error.
class LectorRegistros {
 public:
  explicit LectorRegistros(std::string& buffer) : buf_(buffer) {}

  // The text before the first "|", removed from the buffer together with the "|".
  // With no "|" left the field is empty and the buffer stays as it is. The text is
  // taken byte for byte: nothing is trimmed, replaced or decoded.
  std::string texto();

  // A field read as a decimal number.
  //  - An empty field reads 0.
  //  - A decimal number is an optional "+" or "-", digits, and optionally "." and
  //    more digits ("12", "-3", "2.5", ".5", "7."); spaces, tabs and line breaks
  //    around it are allowed, since a server may end its body with a newline.
  //  - Any other text (letters, "1e5", "0x1F", "12abc", "1,5", two signs, a lone
  //    "." or "-") is NOT a decimal number and reads 0, exactly like an empty
  //    field: we never guess at a prefix, so "12abc" does not become 12.
  double numero();
  // numero() rounded the game's one way (halves away from zero) and held within
  // the range of int, so that a huge or odd field cannot overflow a count.
  int entero();

  // Asked before each record of a list: is there another one? Both forms also
  // stop when no "|" is left, so a cut or malformed reply ends the list.
  bool quedaRegistroHastaVacio() const;  // lists that end with an empty buffer
  bool quedaRegistroHastaFin() const;    // lists that end with the buffer "fin"
  // The same, chosen by the reply form of the endpoint index.
  bool quedaRegistro(FormaRespuesta forma) const;

  const std::string& resto() const { return buf_; }

 private:
  std::string& buf_;
};

// The number rule of LectorRegistros::numero, for one field's text.
double numeroDeCampo(const std::string& campo);

}  // namespace game
