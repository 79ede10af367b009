#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/net/indice.h"

namespace game {

// Reads "|"-ended fields from the front of a reply buffer (a controller's
// texaco1), consuming them. Replies are trusted: a short or cut reply gives empty
// texts and zeros for what is missing, never an error.
//
// The reader walks the buffer with a position and gives the consumed front back
// once, when it goes: removing each field from the front would copy the rest
// of the reply at every field, which made a long list take minutes.
class LectorRegistros {
 public:
  explicit LectorRegistros(std::string& buffer) : buf_(buffer) {}
  // A reader held to the reply layout of an endpoint of the wire: the reads
  // that name their field check it is the next one of the layout.
  LectorRegistros(std::string& buffer, const protocol::Endpoint* cable)
      : buf_(buffer), cable_(cable) {}
  ~LectorRegistros() { buf_.erase(0, pos_); }
  LectorRegistros(const LectorRegistros&) = delete;
  LectorRegistros& operator=(const LectorRegistros&) = delete;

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
  // kTopeEntero, so that a huge or odd field cannot overflow what the game
  // reckons with it.
  int entero();
  // The same held within 64 bits, for coins and experience.
  std::int64_t entero64();

  // The same, naming the field read: a name that is not the layout's next
  // field is our own fault and throws std::logic_error.
  std::string texto(std::string_view campo);
  double numero(std::string_view campo);
  int entero(std::string_view campo);
  std::int64_t entero64(std::string_view campo);
  // Another record of the list, in the form of the endpoint's layout.
  bool quedaRegistro();

  // Asked before each record of a list: is there another one? Both forms also
  // stop when no "|" is left, so a cut or malformed reply ends the list, and
  // after kMaxRegistros records, so that no reply can hold one frame for long.
  bool quedaRegistroHastaVacio();  // lists that end with an empty buffer
  bool quedaRegistroHastaFin();    // lists that end with the buffer "fin"
  // The same, chosen by the reply form of the endpoint index.
  bool quedaRegistro(FormaRespuesta forma);

  // What is left to read.
  std::string_view resto() const { return std::string_view(buf_).substr(pos_); }

  // More records than any list of the game holds (a squad, a league table, a
  // season's results); what follows them is not read.
  static constexpr int kMaxRegistros = 2000;

 private:
  bool hayBarra() const { return buf_.find('|', pos_) != std::string::npos; }
  void comprobar(std::string_view campo, bool numerico);

  std::string& buf_;
  const protocol::Endpoint* cable_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t leidos_ = 0;  // fields read
  int registros_ = 0;
};

// The number rule of LectorRegistros::numero, for one field's text.
double numeroDeCampo(std::string_view campo);

}  // namespace game
