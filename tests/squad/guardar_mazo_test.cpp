/*
 * Follows a lineup from the press on the squad screen's exit to the end of its upload. A valid
 * lineup goes into the save file, is sent to the server from the saving room, and the menu
 * follows; a refused one stores nothing and brings a notice that counts down and restarts the
 * screen. The tests script the server's answer first, enter with a made-up squad, press objects,
 * and then read the room, the save, the requests and the drawn texts. Keys in the save and the
 * request count cards from 1, while indice counts from 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "game/squad/mazo_guardar.h"
#include "game/squad/mazo_orden.h"
#include "tests/squad/respuestas_mazo.h"

using namespace mazo_test;
using testing_support::DrawCall;
using testing_support::Harness;

namespace {

constexpr platform::Color kRojo{255, 0, 0};

// The numbers the notice counts down with, one entry a frame.
std::optional<int> cuentaAtras(const Harness& h) {
  // A match at position 0 makes this a starts-with test. stoi stops at the first character that is
  // no digit, so "8 ..." gives 8.
  const std::string prefijo = "Reiniciando cambios en ";
  for (const auto& c : h.texts())
    if (c.text.rfind(prefijo, 0) == 0) return std::stoi(c.text.substr(prefijo.size()));
  // Without the notice on screen there is no number, so a caller may dereference the result only
  // while the notice stands.
  return std::nullopt;
}

// Leaves the squad screen through its exit with a valid lineup and lets the
// upload finish.
void salirYSubir(Harness& h) {
  // A failed ASSERT here leaves this helper alone; the calling test carries on. The caller must
  // have scripted a reply to guardarMazo, or the menu is not reached.
  pulsar<game::botonSalirMazo>(h);
  ASSERT_EQ(h.room(), game::r_guardarMazo);
  h.frames(2);
  ASSERT_EQ(h.room(), game::r_menu);
}

// The order counts, because the tests compare whole key lists. For two cards it gives valid,
// idJugador, c1, e1, c2, e2, dinero, total; for none the loop does not run and four keys remain.
std::vector<std::string> clavesEsperadas(int cartas) {
  std::vector<std::string> out{"valid", "idJugador"};
  for (int n = 1; n <= cartas; ++n) {
    out.push_back("c" + std::to_string(n));
    out.push_back("e" + std::to_string(n));
  }
  out.push_back("dinero");
  out.push_back("total");
  return out;
}

}  // namespace

TEST(GuardarMazo, TheExitLetsThroughOnlyAValidLineup) {
  // Each refused row breaks exactly one rule, so no rule can hide behind another: 1/6-4-0 is
  // eleven with one goalkeeper but six defenders, 2/4-3-2 is eleven with two goalkeepers, and
  // 1/4-4-1 is merely ten.
  struct Caso {
    int p, d, m, dl;
    bool valida;
  } casos[] = {
      {1, 5, 5, 0, true},  {1, 4, 4, 2, true},  {1, 3, 5, 2, true},  {1, 6, 4, 0, false},
      {2, 4, 3, 2, false}, {1, 4, 4, 1, false}, {1, 4, 4, 3, false}, {0, 5, 5, 1, false},
      {1, 0, 4, 6, false}, {1, 5, 0, 5, true},  {1, 0, 5, 5, true},
  };
  for (const Caso& k : casos) {
    Harness h;
    h.server.on("guardarMazo", "");
    entrar(h, plantilla(k.p, k.d, k.m, k.dl, 3));
    EXPECT_EQ(game::alineacionValida(h.juego.g), k.valida);
    pulsar<game::botonSalirMazo>(h);
    const std::string caso = std::to_string(k.p) + "/" + std::to_string(k.d) + "-" +
                             std::to_string(k.m) + "-" + std::to_string(k.dl);
    EXPECT_EQ(h.room(), k.valida ? game::r_guardarMazo : game::r_gestionMazo) << caso;
    EXPECT_EQ(h.find<game::fundidoNegroMazo>() != nullptr, !k.valida) << caso;
    // TOT stands for the whole save here: a refused lineup must not leave a card count behind.
    EXPECT_EQ(h.save().has("MAZO", "TOT"), k.valida) << caso;
    EXPECT_EQ(h.audio.events().size(), 0u) << caso;  // the exit plays no sound
  }
}

TEST(GuardarMazo, LeavingWhileTheSquadLoadsGoesToTheMenuAndWritesNothing) {
  Harness h;
  guardarValores(h, {{"dinero", 700}});
  // With no reply the squad is not built yet, which differs from a squad that arrived empty: the
  // exit shows no notice and stores nothing. Saving at this point would record a squad of zero
  // cards.
  h.server.silence("organizarMazo2");
  h.start(game::r_gestionMazo);
  pulsar<game::botonMazoDer>(h);
  pulsar<game::botonSalirMazo>(h);
  EXPECT_EQ(h.room(), game::r_menu);
  EXPECT_TRUE(h.save().keys("MAZO").empty());
  EXPECT_EQ(h.save().number("CONFIG", "dinero"), 700);
}

TEST(GuardarMazo, TheNoticeNamesAllThreeRulesOverADarkVeil) {
  Harness h;
  // Ten players break the count rule alone, yet the notice lists all three.
  entrar(h, plantilla(1, 4, 4, 1, 0));
  pulsar<game::botonSalirMazo>(h);
  bool velo = false;
  for (const DrawCall& c : h.drawn())
    if (c.kind == DrawCall::Kind::Rect && c.tint == platform::kBlack && c.alpha == 0.8f &&
        c.rect == platform::Rect{0, 0, 1024, 768})
      velo = true;
  EXPECT_TRUE(velo);
  struct Linea {
    const char* texto;
    float y;
    platform::Color color;
    int fuente;
  } lineas[] = {
      {"Alineación Incorrecta", 150, kRojo, game::kFont4},
      {"Necesitas 11 jugadores", 250, platform::kWhite, game::kFont2},
      {"Solo 1 único portero", 300, platform::kWhite, game::kFont2},
      {"Máximo de 5 jugadores por posición", 350, platform::kWhite, game::kFont2},
      {"Reiniciando cambios en 8 ...", 450, game::kAmarillo, game::kFont2},
  };
  for (const Linea& l : lineas) {
    const DrawCall* t = h.text(l.texto);
    ASSERT_NE(t, nullptr) << l.texto;
    EXPECT_EQ(t->x, 512) << l.texto;
    EXPECT_EQ(t->y, l.y) << l.texto;
    EXPECT_EQ(t->tint, l.color) << l.texto;
    EXPECT_EQ(t->font, l.fuente) << l.texto;
    EXPECT_EQ(t->outlineWidth, 1) << l.texto;
    EXPECT_EQ(t->outline, platform::kBlack) << l.texto;
    EXPECT_EQ(t->halign, platform::HAlign::Center) << l.texto;
  }
}

TEST(GuardarMazo, TheNoticeCountsEightDownToOneAndRestartsInItsFrame248EvenIfExitIsPressedAgain) {
  Harness h;
  guardarValores(h, {{"dinero", 300}});
  // Twelve in the lineup, indices 0 to 11, and list card 12 at 1130. Once defender 2 is out,
  // eleven remain, but two are goalkeepers, so the exit still brings the notice.
  entrar(h, plantilla(2, 4, 4, 2, 1));
  // A sale and a lineup change, both to be thrown away by the restart.
  h.pressOn(*carta(h, 12));
  pulsar<game::botonMazoEliminar>(h);
  h.pressOn(*carta(h, 2));
  h.frames(1);
  ASSERT_EQ(h.find<game::panelMenuInfo>()->dinero, 300 + 1130);
  ASSERT_EQ(carta(h, 2)->estado, 0);
  pulsar<game::botonSalirMazo>(h);
  // The restart enters the same room again, so room() cannot reveal it; the count of entries can.
  const long entradas = h.entries();

  // One entry per frame of the notice, its creation frame first. The exit is
  // pressed and released again on the way, which must change nothing.
  const game::botonSalirMazo* salir = h.find<game::botonSalirMazo>();
  const float sx = salir->x, sy = salir->y;
  std::vector<int> vistos{*cuentaAtras(h)};
  // Records a number only if the step did not restart the room, since the notice is gone after
  // that and cuentaAtras would have nothing to return.
  auto paso = [&](auto&& hacer) {
    hacer();
    if (h.entries() == entradas) vistos.push_back(*cuentaAtras(h));
  };
  // The limit of 400 ends the loop should the restart never come.
  while (h.entries() == entradas && vistos.size() < 400) {
    // The press and the release take a frame each, so each goes through paso; otherwise the tally
    // of frames would fall short by two.
    if (vistos.size() == 100) {
      paso([&] { h.press(sx, sy); });
      paso([&] { h.release(sx, sy); });
      EXPECT_EQ(h.all<game::fundidoNegroMazo>().size(), 1u);
      continue;
    }
    paso([&] { h.frames(1); });
  }
  // The frame that restarts is not recorded, hence the added one: 30 + 7 * 31 = 247 numbers seen,
  // and the restart in frame 248.
  EXPECT_EQ(vistos.size() + 1, 248u);       // the restart came in the notice's 248th frame
  std::vector<std::pair<int, int>> tramos;  // (number, frames shown)
  for (int v : vistos) {
    if (tramos.empty() || tramos.back().first != v)
      tramos.push_back({v, 1});
    else
      ++tramos.back().second;
  }
  EXPECT_EQ(tramos, (std::vector<std::pair<int, int>>{
                        {8, 30}, {7, 31}, {6, 31}, {5, 31}, {4, 31}, {3, 31}, {2, 31}, {1, 31}}));

  // The screen starts over from the server's squad and the saved balance.
  EXPECT_EQ(h.room(), game::r_gestionMazo);
  EXPECT_EQ(h.find<game::fundidoNegroMazo>(), nullptr);
  h.frames(1);
  EXPECT_EQ(h.all<game::cartaJugadorMazo>().size(), 13u);
  EXPECT_EQ(h.find<game::panelMenuInfo>()->dinero, 300);
  EXPECT_EQ(carta(h, 2)->estado, 1);
  EXPECT_TRUE(h.save().keys("MAZO").empty());
}

TEST(GuardarMazo, TwentyCardsAreStoredInReplyOrderAndUploadedAsTwentyPairs) {
  Harness h;
  guardarValores(h, {{"dinero", 1234}}, "77");
  h.server.on("guardarMazo", "");
  entrar(h, valida(9));
  pulsar<game::botonSalirMazo>(h);
  ASSERT_EQ(h.room(), game::r_guardarMazo);

  // Card n of the reply has id 100 + n, and the first eleven form the lineup, so both key and flag
  // can be checked from n alone.
  const auto s = h.save();
  for (int n = 1; n <= 20; ++n) {
    EXPECT_EQ(s.number("MAZO", "CARTA" + std::to_string(n)), 100 + n) << n;
    EXPECT_EQ(s.number("MAZO", "ESTADO" + std::to_string(n)), n <= 11 ? 1 : 0) << n;
  }
  EXPECT_EQ(s.number("MAZO", "TOT"), 20);
  EXPECT_EQ(s.number("CONFIG", "dinero"), 1234);

  const auto* q = h.server.last("guardarMazo");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->keys(), clavesEsperadas(20));
  EXPECT_EQ(q->value("valid"), "abcde");
  EXPECT_EQ(q->value("idJugador"), "77");
  std::string traza = "https://cartas.test/resources/prueba/kalto/guardarMazo.php?idJugador=77";
  for (int n = 1; n <= 20; ++n) {
    EXPECT_EQ(q->value("c" + std::to_string(n)), std::to_string(100 + n));
    EXPECT_EQ(q->value("e" + std::to_string(n)), n <= 11 ? "1" : "0");
    traza += "&c" + std::to_string(n) + "=" + std::to_string(100 + n) + "&e" + std::to_string(n) +
             "=" + (n <= 11 ? "1" : "0");
  }
  EXPECT_EQ(q->value("dinero"), "1234");
  EXPECT_EQ(q->value("total"), "20");
  traza += "&dinero=1234&total=20";
  EXPECT_TRUE(h.log.has(traza));
  // The trace repeats the query without its valid field, and that field's value must not turn up
  // in another log line either.
  for (const std::string& l : h.log.lines) EXPECT_EQ(l.find("abcde"), std::string::npos) << l;

  EXPECT_FALSE(h.sprites("Spr_wait").empty());
  h.frames(2);
  EXPECT_EQ(h.room(), game::r_menu);
}

TEST(GuardarMazo, SoldCardsAreLeftOutAndTheirPricesKept) {
  Harness h;
  guardarValores(h, {{"dinero", 50}});
  h.server.on("guardarMazo", "");
  entrar(h, valida(4));  // list cards 11..14, ids 112..115, prices 1120..1150
  // Cards are looked up by indice, which a sale does not shift, so the second lookup still finds
  // card 11. In the save the numbers do close up: ids 112 and 113 are gone, and id 114 moves into
  // CARTA12.
  for (int indice : {12, 11}) {
    h.pressOn(*carta(h, indice));
    pulsar<game::botonMazoEliminar>(h);
  }
  pulsar<game::botonSalirMazo>(h);
  const auto s = h.save();
  EXPECT_EQ(s.number("MAZO", "TOT"), 13);
  EXPECT_EQ(s.number("CONFIG", "dinero"), 50 + 1130 + 1120);
  EXPECT_EQ(s.number("MAZO", "CARTA11"), 111);
  EXPECT_EQ(s.number("MAZO", "CARTA12"), 114);
  EXPECT_EQ(s.number("MAZO", "CARTA13"), 115);
  EXPECT_EQ(s.number("MAZO", "ESTADO12"), 0);
  EXPECT_EQ(h.server.last("guardarMazo")->value("dinero"), "2300");
}

TEST(GuardarMazo, ChangesMadeOnTheScreenAreWhatIsStored) {
  Harness h;
  h.server.on("guardarMazo", "");
  entrar(h, valida(1));
  // The midfielder at index 6 leaves the lineup, the list card 11 (a midfielder) joins it.
  h.pressOn(*carta(h, 6));
  h.frames(1);
  h.pressOn(*carta(h, 11));
  pulsar<game::botonMazoAnyadir>(h);
  h.frames(1);
  // A midfielder replaced a midfielder, so the lineup is 4-4-2 again and the exit lets it through.
  ASSERT_TRUE(game::alineacionValida(h.juego.g));
  salirYSubir(h);
  const auto s = h.save();
  EXPECT_EQ(s.number("MAZO", "ESTADO7"), 0);
  EXPECT_EQ(s.number("MAZO", "ESTADO12"), 1);
}

TEST(GuardarMazo, AnAdditionNotLaidOutYetIsJudgedAsItWillBeStored) {
  Harness h;
  entrar(h, valida(1));  // a valid eleven and one list card
  h.pressOn(*carta(h, 11));
  const auto* anyadir = h.find<game::botonMazoAnyadir>();
  const auto* salir = h.find<game::botonSalirMazo>();
  h.press(anyadir->x, anyadir->y);
  // Both releases reach the same frame, before the twelfth card is laid out.
  using K = platform::PointerEvent::Kind;
  h.engine.pointer({K::Up, anyadir->x, anyadir->y});
  h.engine.pointer({K::Move, salir->x, salir->y});
  h.engine.pointer({K::Down, salir->x, salir->y});
  h.engine.pointer({K::Up, salir->x, salir->y});
  // The engine handles all four queued events in this one frame. The last layout counted a valid
  // eleven, but the added card's flag already makes twelve, and the exit must judge by the flags
  // it would store.
  h.frames(1);
  EXPECT_EQ(carta(h, 11)->estado, 1);
  EXPECT_EQ(h.room(), game::r_gestionMazo);
  EXPECT_NE(h.find<game::fundidoNegroMazo>(), nullptr);
  EXPECT_FALSE(h.save().has("MAZO", "TOT"));
}

TEST(GuardarMazo, ASecondSaveWithFewerCardsLeavesTheHigherKeysAndSendsOnlyItsOwn) {
  Harness h;
  h.server.on("guardarMazo", "");
  entrar(h, valida(9));
  salirYSubir(h);
  entrar(h, valida(7));
  pulsar<game::botonSalirMazo>(h);
  ASSERT_EQ(h.room(), game::r_guardarMazo);
  // The second save writes 18 cards over the first one's 20 and does not clear the section. Cards
  // 19 and 20 stay behind, so a reader has to stop at TOT.
  const auto s = h.save();
  EXPECT_EQ(s.number("MAZO", "TOT"), 18);
  EXPECT_EQ(s.number("MAZO", "CARTA19"), 119);
  EXPECT_EQ(s.number("MAZO", "CARTA20"), 120);
  EXPECT_EQ(h.server.requestsTo("guardarMazo").size(), 2u);
  EXPECT_EQ(h.server.last("guardarMazo")->keys(), clavesEsperadas(18));
  EXPECT_EQ(h.server.last("guardarMazo")->value("total"), "18");
}

TEST(GuardarMazo, AnEmptySaveFileUploadsTheDefaults) {
  Harness h;
  // The saving room is entered directly, with nothing stored before it. Silence holds the room
  // there while its request is examined.
  h.server.silence("guardarMazo");
  h.start(game::r_guardarMazo);
  const auto* q = h.server.last("guardarMazo");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->keys(), clavesEsperadas(0));
  EXPECT_EQ(q->value("idJugador"), "123456");
  EXPECT_EQ(q->value("dinero"), "0");
  EXPECT_EQ(q->value("total"), "0");
}

TEST(GuardarMazo, AnyReplyLeadsToTheMenu) {
  // Empty, with separators or without: the content of the reply does not decide where the player
  // goes.
  for (const char* cuerpo : {"", "ok|", "0|1|2|3|", "sin separador"}) {
    Harness h;
    h.server.on("guardarMazo", cuerpo);
    h.start(game::r_guardarMazo);
    h.frames(1);
    EXPECT_EQ(h.room(), game::r_menu) << cuerpo;
  }
}
