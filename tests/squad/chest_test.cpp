/*
 * Follows a chest purchase from the shop room r_cofres to r_abrirCofre: a click on a chest takes
 * its price from the saved balance and changes room, the new room sends a cofre2 request, and the
 * reply becomes a cartaJugador. Several tests start straight in r_abrirCofre to look at the reveal
 * alone. The save file and the recorded requests are checked along with what is drawn. Stored
 * values and the server's answer or silence are set up before the room that uses them starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/match/carta_jugador.h"
#include "game/shell/botones_salida.h"
#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "game/squad/boton_cofre.h"
#include "tests/support/harness.h"

using testing_support::DrawCall;
using testing_support::Harness;

namespace {

struct Valor {
  const char* seccion;
  const char* clave;
  double numero;
};

void guardar(Harness& h, std::initializer_list<Valor> valores) {
  h.ini().open("set.vkz");
  for (const auto& v : valores) h.ini().writeReal(v.seccion, v.clave, v.numero);
  h.ini().close();
}

// Looks a chest up by price, which can serve as its identity because the seven prices differ;
// gives nullptr when none matches.
game::botonCofre* cofreDe(const Harness& h, int precio) {
  for (auto* b : h.all<game::botonCofre>())
    if (b->precio == precio) return b;
  return nullptr;
}

// Enters the shop with the balance given and releases over the chest of that price.
void comprar(Harness& h, double saldo, int precio) {
  guardar(h, {{"CONFIG", "dinero", saldo}});
  h.start(game::r_cofres);
  game::botonCofre* b = cofreDe(h, precio);
  // A failed ASSERT returns from this helper alone, before the null pointer is used; the calling
  // test goes on.
  ASSERT_NE(b, nullptr) << precio;
  h.clickOn(*b);
}

// The text drawn at exactly that point, if any.
std::optional<DrawCall> textoEn(const Harness& h, const std::string& t, float x, float y) {
  // Coordinates are compared without tolerance. The optional holds a copy, so the result does not
  // depend on the list from texts().
  for (const auto& c : h.texts())
    if (c.text == t && c.x == x && c.y == y) return c;
  return std::nullopt;
}

}  // namespace

TEST(TiendaCofres, TheBalanceMustCoverThePriceAndIsPaidAtOnceWithoutASound) {
  struct Caso {
    double saldo;
    int precio;
    bool compra;
    double queda;
    int nMin, nMax;
  } casos[] = {
      {2500, 2500, true, 0, 10, 15},
      {2499, 2500, false, 2499, 0, 0},
      {15000, 10000, true, 5000, 20, 25},
      {15000, 40000, false, 15000, 0, 0},
  };
  // The first two cases sit on the edge of the rule: 2500 buys the 2500 chest and leaves 0, while
  // 2499 is refused and stays as it was.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.saldo) + " for " + std::to_string(c.precio));
    Harness h;
    h.server.silence("cofre2");
    comprar(h, c.saldo, c.precio);
    h.frames(3);
    // The message calls front(), which is fine because GoogleTest evaluates the streamed part just
    // on failure, when the list is not empty.
    EXPECT_TRUE(h.audio.events().empty()) << h.audio.events().front().name;
    const auto s = h.save();
    EXPECT_EQ(s.number("CONFIG", "dinero"), c.queda);
    if (c.compra) {
      EXPECT_EQ(h.room(), game::r_abrirCofre);
      EXPECT_EQ(s.number("CARTA", "PRE"), c.precio);
      EXPECT_EQ(s.number("CARTA", "MIN"), c.nMin);
      EXPECT_EQ(s.number("CARTA", "MAX"), c.nMax);
      const auto* q = h.server.last("cofre2");
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(q->keys(),
                (std::vector<std::string>{"valid", "idJugador", "max", "min", "precio"}));
      EXPECT_EQ(q->value("idJugador"), "123456");
      EXPECT_EQ(q->value("max"), std::to_string(c.nMax));
      EXPECT_EQ(q->value("min"), std::to_string(c.nMin));
      // The field named precio carries what is left, not what was paid: 15000 - 10000 sends 5000.
      EXPECT_EQ(q->value("precio"), std::to_string(static_cast<int>(c.queda)));
    } else {
      EXPECT_EQ(h.room(), game::r_cofres);
      EXPECT_TRUE(s.keys("CARTA").empty());
      EXPECT_TRUE(h.server.requestsTo("cofre2").empty());
    }
  }
}

TEST(TiendaCofres, EachChestShowsItsPriceOnItsFaceAndItsRangeBelow) {
  struct Cofre {
    int precio;
    const char* rango;
  } cofres[] = {{2500, "10 - 15"},  {5000, "15 - 20"},  {10000, "20 - 25"}, {15000, "25 - 30"},
                {20000, "30 - 35"}, {30000, "35 - 40"}, {40000, "40 - 45"}};
  Harness h;
  h.start(game::r_cofres);
  h.frames(1);
  ASSERT_EQ(h.all<game::botonCofre>().size(), 7u);
  std::vector<float> filas;
  int n = 0;
  for (const auto& c : cofres) {
    ++n;
    SCOPED_TRACE(c.rango);
    const game::botonCofre* b = cofreDe(h, c.precio);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->sprite, "Spr_cofre" + std::to_string(n));
    const auto precio = textoEn(h, std::to_string(c.precio), b->x, b->y);
    const auto rango = textoEn(h, c.rango, b->x, b->y + 107);
    ASSERT_TRUE(precio && rango);
    EXPECT_EQ(precio->tint, (platform::Color{255, 160, 64}));
    EXPECT_EQ(precio->outline, platform::kBlack);
    EXPECT_EQ(rango->tint, platform::kBlack);
    EXPECT_EQ(rango->outline, platform::kWhite);
    for (const auto& t : {*precio, *rango}) {
      EXPECT_EQ(t.outlineWidth, 2);
      EXPECT_EQ(t.font, game::kFont2);
      EXPECT_EQ(t.halign, platform::HAlign::Center);
      EXPECT_EQ(t.valign, platform::VAlign::Middle);
    }
    if (std::find(filas.begin(), filas.end(), b->y) == filas.end()) filas.push_back(b->y);
  }
  EXPECT_EQ(filas.size(), 2u);     // a shop shelf of two rows
  EXPECT_TRUE(h.shows("100000"));  // the panel, with no balance stored
}

TEST(AbrirCofre, TheCardShowsItsLevelScaledByFormWithTheStartShirtAndTheSummon) {
  // In 30|50|Pepe Gómez|3|2| the first field is scaled by the second as a percentage: 30 * 50 /
  // 100 = 15. With 1 and 40 the result is 0.4 and the card shows 1. The fourth field picks the
  // background frame, 3 giving frame 2. The extra field sobra must not disturb the card.
  struct Caso {
    const char* respuesta;
    const char* nivel;
    const char* forma;
    int pos;
  } casos[] = {
      {"30|50|Pepe Gómez|3|2|", "15", "50", 3},
      {"1|40|Ana|1|0|sobra|", "1", "40", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    Harness h;
    h.ini().open("set.vkz");
    h.ini().writeString("CONFIG", "idJugador", "5566");
    for (const char* k : {"d1", "c1", "c2"}) h.ini().writeReal("CONFIG", k, 2);  // the club's shirt
    h.ini().close();
    // The reply is held back so that the waiting state can be checked first; complete() below
    // delivers it by request id.
    h.server.silence("cofre2");
    h.start(game::r_abrirCofre);
    h.frames(2);
    EXPECT_FALSE(h.sprites("Spr_wait").empty());
    EXPECT_EQ(h.server.last("cofre2")->value("idJugador"), "5566");
    EXPECT_EQ(h.find<game::cartaJugador>(), nullptr);

    h.server.complete(h.server.last("cofre2")->id, 0, c.respuesta);
    h.frames(2);
    const auto* carta = h.find<game::cartaJugador>();
    ASSERT_NE(carta, nullptr);
    EXPECT_EQ(carta->x, 512);
    EXPECT_EQ(carta->y, 384);
    const auto fondos = h.sprites("Spr_cartasFondo");
    ASSERT_EQ(fondos.size(), 1u);
    EXPECT_EQ(fondos[0].frame, c.pos - 1);
    const auto bases = h.sprites("Spr_fondoCamiseta");
    const auto disenyos = h.sprites("Spr_disenyoCamiseta");
    ASSERT_EQ(bases.size(), 1u);
    ASSERT_EQ(disenyos.size(), 1u);
    // The club's stored shirt has 2 in all three values, yet frame 9 and colour indices 4 and 7
    // are expected, so a card that used the club's shirt would fail here.
    EXPECT_EQ(disenyos[0].frame, 9);
    EXPECT_EQ(bases[0].tint, game::devuelveColorIndice(4));
    EXPECT_EQ(disenyos[0].tint, game::devuelveColorIndice(7));
    const auto nivel = textoEn(h, c.nivel, 512, 384 - 80);
    ASSERT_TRUE(nivel.has_value());
    EXPECT_EQ(nivel->tint, platform::kBlack);  // no weather outside a match
    EXPECT_TRUE(textoEn(h, c.forma, 512, 384 + 100));
    EXPECT_TRUE(h.sprites("Spr_wait").empty());

    EXPECT_EQ(h.audio.timesPlayed("sonidoInvocar"), 1);
    const auto invocar = h.sprites("Spr_animacionInvocar");
    ASSERT_EQ(invocar.size(), 1u);
    EXPECT_EQ(invocar[0].x, 512);
    EXPECT_EQ(invocar[0].y, 384);
    EXPECT_EQ(invocar[0].xscale, 1);
    EXPECT_EQ(invocar[0].yscale, 1);
  }
  // A separate run with the reply ready from the start, for a name with non-ASCII letters.
  Harness h;
  h.server.on("cofre2", "7|100|Luis Ñúñez|4|3|");
  h.start(game::r_abrirCofre);
  h.frames(2);
  EXPECT_TRUE(h.shows("Luis Ñúñez"));
}

TEST(AbrirCofre, ARestartAfterTheTimeLimitAsksAgainAndNeverChargesTwice) {
  Harness h;
  h.server.silence("cofre2");
  comprar(h, 15000, 10000);
  ASSERT_EQ(h.room(), game::r_abrirCofre);
  // Entries are counted because a restart leads back into the same room and would not show in
  // room(). The next 1000 frames must not cause one; the frame after them must.
  const long entrada = h.entries();
  h.frames(1000);
  EXPECT_EQ(h.entries(), entrada);
  h.frames(1);
  EXPECT_EQ(h.entries(), entrada + 1);
  EXPECT_EQ(h.room(), game::r_abrirCofre);
  const auto pedidas = h.server.requestsTo("cofre2");
  ASSERT_EQ(pedidas.size(), 2u);
  // Equal queries mean that the second request still carries 5000 as the balance left; another
  // charge would have changed it. The ids differ, so a reply can be tied to its own request.
  EXPECT_EQ(pedidas[1].query, pedidas[0].query);
  EXPECT_NE(pedidas[1].id, pedidas[0].id);
  EXPECT_EQ(h.save().number("CONFIG", "dinero"), 5000);

  // The late reply of the first run is not for this screen any more.
  h.server.complete(pedidas[0].id, 0, "30|50|Tarde|3|2|");
  h.frames(2);
  EXPECT_EQ(h.find<game::cartaJugador>(), nullptr);
  h.server.complete(pedidas[1].id, 0, "30|50|Pepe|3|2|");
  h.frames(2);
  EXPECT_TRUE(h.shows("Pepe"));
  EXPECT_EQ(h.save().number("CONFIG", "dinero"), 5000);
}

TEST(AbrirCofre, PressingTheRevealedCardOnlyPlaysItsSound) {
  Harness h;
  h.server.on("cofre2", "30|50|Pepe|3|2|");
  h.start(game::r_abrirCofre);
  h.frames(2);
  auto* carta = h.find<game::cartaJugador>();
  ASSERT_NE(carta, nullptr);
  // Remembered beforehand because pressing the card must leave the global selection as it was,
  // besides not moving the card or changing room.
  const int antes = h.juego.g.seleccionada;
  h.pressOn(*carta);
  h.release(carta->x, carta->y);
  h.frames(10);
  EXPECT_EQ(h.audio.timesPlayed("sonidoCarta"), 1);
  EXPECT_EQ(carta->y, 384);
  EXPECT_EQ(h.juego.g.seleccionada, antes);
  EXPECT_EQ(h.room(), game::r_abrirCofre);
}

TEST(TiendaCofres, TheExitOfBothScreensGoesBackToTheMenu) {
  for (game::Sala sala : {game::r_cofres, game::r_abrirCofre}) {
    Harness h;
    h.server.silence("cofre2");
    h.start(sala);
    auto* salir = h.find<game::botonSalir>();
    ASSERT_NE(salir, nullptr);
    h.clickOn(*salir);
    EXPECT_EQ(h.room(), game::r_menu);
    EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 0);
    // Neither screen may store a balance on its own, so with none saved the key must still be
    // missing after leaving.
    EXPECT_EQ(h.save().number("CONFIG", "dinero"), std::nullopt);
  }
}

TEST(TiendaCofres, ChestsTheBalanceDoesNotCoverAreDimmedWithTheirPriceInRed) {
  Harness h;
  guardar(h, {{"CONFIG", "dinero", 15000}});
  h.start(game::r_cofres);
  h.frames(1);
  for (const int precio : {2500, 5000, 10000, 15000, 20000, 30000, 40000}) {
    SCOPED_TRACE(precio);
    // The boundary counts as covered: with 15000 the 15000 chest keeps its normal look, and the
    // 20000 one is the first to be dimmed.
    const bool alcanza = precio <= 15000;
    const game::botonCofre* b = cofreDe(h, precio);
    ASSERT_NE(b, nullptr);
    const auto arte = h.sprites(b->sprite);
    ASSERT_EQ(arte.size(), 1u);
    // Dimmed means both a reduced alpha and a tint other than white, taken together as one truth
    // value and compared with !alcanza.
    EXPECT_EQ(arte[0].alpha < 1 && arte[0].tint != platform::kWhite, !alcanza);
    const auto texto = textoEn(h, std::to_string(precio), b->x, b->y);
    ASSERT_TRUE(texto);
    const platform::Color rojo{255, 60, 50}, naranja{255, 160, 64};
    EXPECT_EQ(texto->tint, alcanza ? naranja : rojo);
  }
  // A press on a dimmed chest still does nothing at all.
  h.clickOn(*cofreDe(h, 20000));
  EXPECT_EQ(h.room(), game::r_cofres);
  EXPECT_EQ(h.save().number("CONFIG", "dinero"), 15000);
}
