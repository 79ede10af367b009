/*
 * Cleans typed text into a club name and shows that name on a label. A press stores the dialog's
 * request id in peticion; the answer comes back through onDialog, passes nombreLimpio and only
 * then replaces nombre. The new name stays in memory until botonSalirCamiseta writes it out.
 */
#include "game/squad/boton_nombre.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "game/shell/fuentes.h"
#include "game/shell/texto.h"
#include "game/squad/camiseta_editar.h"

namespace game {

namespace {

bool seQueda(UChar32 cp) {
  switch (u_charType(cp)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:  // an accent written after its letter
    case U_COMBINING_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string nombreLimpio(std::string_view texto) {
  // Composed form first, so that a letter typed with a separate accent counts
  // (and is stored) as one letter.
  UErrorCode err = U_ZERO_ERROR;
  // ICU owns this instance, so it is not deleted here. If composing fails, the text is cleaned as
  // typed.
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(err);
  icu::UnicodeString entrada = icu::UnicodeString::fromUTF8(
      icu::StringPiece(texto.data(), static_cast<int32_t>(texto.size())));
  if (nfc && U_SUCCESS(err)) {
    icu::UnicodeString compuesta = nfc->normalize(entrada, err);
    if (U_SUCCESS(err)) entrada = compuesta;
  }
  icu::UnicodeString salida;
  std::size_t letras = 0;
  bool espacio = false;
  for (int32_t i = 0; i < entrada.length() && letras < kLetrasNombreClub;) {
    const UChar32 cp = entrada.char32At(i);
    i += U16_LENGTH(cp);
    if (u_charType(cp) == U_SPACE_SEPARATOR) {
      // A space is only remembered here and written before the next kept character, so leading,
      // trailing and repeated spaces vanish. Dropped characters leave no gap: "A.B" becomes "AB".
      espacio = !salida.isEmpty();
      continue;
    }
    if (!seQueda(cp)) continue;
    if (espacio) {
      // A space counts towards the limit too. With 23 kept, it would be the 24th with no room for
      // a letter after it, so the name ends at 23.
      if (letras + 1 >= kLetrasNombreClub) break;
      salida.append(static_cast<UChar>(' '));
      ++letras;
      espacio = false;
    }
    salida.append(cp);
    ++letras;
  }
  std::string out;
  salida.toUTF8String(out);
  return out;
}

botonNombre::botonNombre(Juego& j) : Objeto(j) { sprite = "Spr_botonNombre"; }

void botonNombre::onLinked() { editor_ = &j.fijo<camisetaEditar>(); }

void botonNombre::onPress() {
  // The server's reply overwrites nombre, so a name typed before it arrived would be lost.
  if (!editor_->cargada) return;
  peticion = j.s.dialog.open("Nombre del equipo: ", nombre, kLetrasNombreClub);
}

void botonNombre::onDialog(const platform::DialogEvent& e) {
  if (e.id != peticion || !e.confirmed) return;
  std::string limpio = nombreLimpio(e.text);
  if (!limpio.empty()) nombre = std::move(limpio);
}

void botonNombre::onDraw() {
  Objeto::onDraw();
  centrarTexto(canvas());
  textoColorEnCaja(canvas(), x, y, 2, nombre, platform::kWhite, platform::kBlack, kFont2, kCaja);
}

}  // namespace game
