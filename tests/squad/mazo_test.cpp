/*
 * Plays the squad screen from its request for the player's cards to paging, selecting, adding,
 * taking out and selling them. The reply becomes card objects in reply order; a layout then puts
 * lineup cards into groups by position, fills a five-card list row with the current page and
 * refreshes the counter. Presses change a card's flag at once, but its new place comes with the
 * next frame's layout, which is why many tests step one frame before they look. The page and the
 * selection live in the shared globals, and objects not in use are parked off screen.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/match/animaciones.h"
#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "tests/squad/respuestas_mazo.h"

using namespace mazo_test;
using testing_support::DrawCall;
using testing_support::Harness;

namespace {

constexpr platform::Color kRojo{255, 0, 0};

// Found by its anchor point, since its text changes with the lineup. Nothing is returned while the
// squad loads, because the spinner is drawn instead.
std::optional<DrawCall> contador(const Harness& h) {
  for (const auto& c : h.texts())
    if (c.x == 602 && c.y == 25) return c;
  return std::nullopt;
}

// Matches text and place together, as several cards may draw the same text.
std::optional<DrawCall> textoEn(const Harness& h, const std::string& t, float x, float y) {
  for (const auto& c : h.texts())
    if (c.text == t && c.x == x && c.y == y) return c;
  return std::nullopt;
}

// Any price tag the screen shows.
std::vector<std::string> etiquetasPrecio(const Harness& h) {
  std::vector<std::string> out;
  for (const auto& c : h.texts())
    if (c.text.rfind("$ ", 0) == 0) out.push_back(c.text);
  return out;
}

// Reads the balance the panel holds, not the save file, which a sale on this screen does not show
// by itself. The panel must exist.
int dinero(const Harness& h) { return h.find<game::panelMenuInfo>()->dinero; }

}  // namespace

TEST(Mazo, TheControllerClearsTheSharedValuesAndAsksForThePlayersSquad) {
  struct Caso {
    const char* guardado;  // nullptr: no id in the file
    const char* enviado;
  } casos[] = {{"884422", "884422"}, {nullptr, "123456"}};
  for (const Caso& k : casos) {
    Harness h;
    guardarValores(h, {}, k.guardado);
    // Leftovers from an earlier visit; without them the zeros below would prove nothing.
    h.juego.g.seleccionada = 3;
    h.juego.g.listado = 4;
    h.juego.g.totalp = h.juego.g.totald = h.juego.g.totalm = h.juego.g.totaldl = 7;
    // A reply would lead to a layout that counts the lineup again, so silence keeps the
    // controller's own zeros visible.
    h.server.silence("organizarMazo2");
    h.start(game::r_gestionMazo);
    const auto* q = h.server.last("organizarMazo2");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->keys(), (std::vector<std::string>{"valid", "idJugador"}));
    EXPECT_EQ(q->value("idJugador"), k.enviado);
    const game::Globales& g = h.juego.g;
    EXPECT_EQ(g.seleccionada, 0);
    EXPECT_EQ(g.listado, 0);
    EXPECT_EQ(g.totalp + g.totald + g.totalm + g.totaldl, 0);
    EXPECT_EQ(g.totalp, 0);
    // Loading: the spinner instead of the counter.
    h.frames(3);
    EXPECT_FALSE(h.sprites("Spr_wait").empty());
    EXPECT_FALSE(contador(h));
  }
}

TEST(Mazo, EveryRecordBecomesACardInReplyOrderWearingThePlayersShirt) {
  Harness h;
  guardarValores(h, {{"d1", 17}, {"c1", 2}, {"c2", 11}});
  // The fields run: id, lineup flag, level, form, name, position, price, weather. The ampersand
  // and the accent check that a name passes through unchanged.
  entrar(h, {{9001, 0, 12, 100, "Pérez & Hijo", 2, 350, 3}, {9002, 1, 8, 100, "Ruiz", 4, 0, 1}});
  auto cartas = h.all<game::cartaJugadorMazo>();
  ASSERT_EQ(cartas.size(), 2u);
  EXPECT_EQ(cartas[0]->indice, 0);
  EXPECT_EQ(cartas[1]->indice, 1);
  EXPECT_EQ(cartas[0]->iden, 9001);
  EXPECT_EQ(cartas[0]->estado, 0);
  EXPECT_EQ(cartas[1]->estado, 1);
  EXPECT_EQ(cartas[0]->pos, 2);
  EXPECT_EQ(cartas[0]->precio, 350);
  EXPECT_EQ(cartas[0]->clima, 3);
  EXPECT_EQ(cartas[0]->yOrigen, 640);
  for (auto* c : cartas) {
    // The shirt comes from the player's save and not from the record, so both cards wear the same
    // shape and colours.
    EXPECT_EQ(c->tipoD, 17);
    EXPECT_EQ(c->c1, game::devuelveColorIndice(2));
    EXPECT_EQ(c->c2, game::devuelveColorIndice(11));
  }
  // The list card shows the name exactly as sent, then a space and its flag;
  // the lineup card shows the name alone, in the small font.
  EXPECT_TRUE(textoEn(h, "Pérez & Hijo 0", 224, 610));
  const DrawCall* ruiz = h.text("Ruiz");
  ASSERT_NE(ruiz, nullptr);
  EXPECT_EQ(ruiz->font, game::kFont5);
  EXPECT_EQ(h.find<game::descargarMazo1>()->registros, 2);
}

TEST(Mazo, ACutSquadReplyStillMakesItsLastCardAndTextAfterTheLastBarIsNoCard) {
  // A record is eight fields, each closed by a bar. A field without its closing bar reads as 0,
  // and so do those after it: "50|3" keeps the price and loses the weather, while a bare "50"
  // loses both. A tail with no bar at all starts no card.
  struct Caso {
    const char* cola;  // what follows one whole record
    int cartas;
    int climaUltima;  // the weather icon the last card shows
    const char* precioUltima;
  } casos[] = {
      {"", 1, 2, "$ 100"},
      {"7|0|20|100|Corto|3|50|3", 2, 0, "$ 50"},  // the last field lacks its "|": read as 0
      {"7|0|20|100|Corto|3|50", 2, 0, "$ 0"},
      {"texto suelto", 1, 2, "$ 100"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.cola);
    Harness h;
    h.server.on("organizarMazo2", std::string("1|0|20|100|Entera|3|100|2|") + k.cola);
    h.start(game::r_gestionMazo);
    ASSERT_TRUE(h.runUntil([&] { return game::mazoConstruido(h.juego); }, 10));
    EXPECT_EQ(filaVisible(h).size(), static_cast<std::size_t>(k.cartas));
    const auto climas = h.sprites("Spr_tiempoClima");
    ASSERT_EQ(climas.size(), static_cast<std::size_t>(k.cartas));
    EXPECT_EQ(climas.back().frame, k.climaUltima);
    EXPECT_EQ(h.shows("Corto 0"), k.cartas == 2);
    // A price is drawn for the selected card alone, so the last card has to be pressed before its
    // tag can be read.
    h.pressOn(*carta(h, k.cartas - 1));
    EXPECT_EQ(etiquetasPrecio(h), std::vector<std::string>{k.precioUltima});
  }
}

TEST(Mazo, WithoutASquadReplyTheScreenAsksAgainInItsFrame1501) {
  Harness h;
  h.server.silence("organizarMazo2");
  h.start(game::r_gestionMazo);
  // Asking again means entering the same room anew, which shows in the count of entries and not in
  // room().
  const long entrada = h.entries();
  h.frames(1500);
  EXPECT_EQ(h.entries(), entrada);
  EXPECT_FALSE(h.sprites("Spr_wait").empty());
  h.frames(1);
  EXPECT_EQ(h.entries(), entrada + 1);
  EXPECT_EQ(h.room(), game::r_gestionMazo);
  EXPECT_EQ(h.server.requestsTo("organizarMazo2").size(), 2u);
}

TEST(Mazo, ListCardsShowTheirLevelScaledByFormInBlack) {
  struct Caso {
    // The number shown is level * form / 100: 7 at 50 is 3.5 and shows 4, 30 at 75 is 22.5 and
    // shows 23. It does not fall below 1, so 0.4 and 0 both show 1.
    int nivel, forma, mostrado;
  } casos[] = {{10, 4, 1}, {7, 50, 4}, {30, 75, 23}, {20, 100, 20}, {9, 0, 1}};
  std::vector<Carta> cartas;
  for (const Caso& k : casos) cartas.push_back({1, 0, k.nivel, k.forma, "N", 3, 0, 0});
  Harness h;
  h.juego.g.tiempo = 0;  // a card's weather would show in green on the match screen
  entrar(h, cartas);
  for (int i = 0; i < 5; ++i) {
    const auto t = textoEn(h, std::to_string(casos[i].mostrado), 224 + 128 * i, 560);
    ASSERT_TRUE(t) << i;
    EXPECT_EQ(t->tint, platform::kBlack) << i;
  }
}

// An empty reply still counts as a loaded squad. The exit therefore judges it as an invalid
// lineup, whereas during loading it would go straight to the menu.
TEST(Mazo, AnEmptySquadReadsNoughtsInRedAndItsExitOnlyBringsTheNotice) {
  Harness h;
  entrar(h, {});
  EXPECT_TRUE(h.all<game::cartaJugadorMazo>().empty());
  const auto c = contador(h);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->text, "0-0-0");
  EXPECT_EQ(c->tint, kRojo);
  const long antes = h.entries();
  pulsar<game::botonSalirMazo>(h);
  EXPECT_EQ(h.room(), game::r_gestionMazo);
  EXPECT_NE(h.find<game::fundidoNegroMazo>(), nullptr);
  // The release frame was the notice's first, so 246 more make 247.
  h.frames(246);  // the notice's 248th frame is the next one
  EXPECT_EQ(h.entries(), antes);
  h.frames(1);
  EXPECT_EQ(h.entries(), antes + 1);
  EXPECT_EQ(h.server.requestsTo("organizarMazo2").size(), 2u);
}

TEST(Mazo, TheCounterShowsDefendersMidfieldersForwardsWhiteOnlyWhileTheLineupIsValid) {
  struct Caso {
    // Goalkeepers are missing from the text, so the colour alone tells some lineups apart: 2/4-4-1
    // is eleven players, but the second goalkeeper keeps it red.
    int p, d, m, dl;
    const char* texto;
    bool valida;
  } casos[] = {
      {1, 4, 4, 2, "4-4-2", true},  {1, 4, 4, 3, "4-4-3", false}, {2, 4, 4, 1, "4-4-1", false},
      {1, 6, 3, 1, "6-3-1", false}, {0, 4, 4, 3, "4-4-3", false}, {1, 5, 5, 0, "5-5-0", true},
  };
  for (const Caso& k : casos) {
    Harness h;
    entrar(h, plantilla(k.p, k.d, k.m, k.dl, 2));
    const auto c = contador(h);
    ASSERT_TRUE(c) << k.texto;
    EXPECT_EQ(c->text, k.texto);
    EXPECT_EQ(c->font, game::kFont4);
    EXPECT_EQ(c->outlineWidth, 2);
    EXPECT_EQ(c->outline, platform::kBlack);
    EXPECT_EQ(c->halign, platform::HAlign::Center);
    EXPECT_EQ(c->tint, k.valida ? platform::kWhite : kRojo) << k.texto;
    EXPECT_TRUE(h.sprites("Spr_wait").empty());
  }
}

TEST(Mazo, LineupCardsLieInTheirGroupsInReplyOrderAndTheirNamesAreTraced) {
  // Positions interleaved in the reply; one card of an unknown position.
  std::vector<Carta> cartas = {
      {1, 1, 9, 100, "D1", 2}, {2, 1, 9, 100, "P1", 1}, {3, 1, 9, 100, "M1", 3},
      {4, 1, 9, 100, "D2", 2}, {5, 1, 9, 100, "X", 7},  {6, 1, 9, 100, "F1", 4},
      {7, 1, 9, 100, "M2", 3}, {8, 1, 9, 100, "P2", 1}, {9, 0, 9, 100, "L", 3},
  };
  Harness h;
  entrar(h, cartas);
  struct Lugar {
    int indice;
    // Groups start at x 101 or 566 and y 140 or 308, and each further card lies 86 px to the
    // right: the second midfielder is at 566 + 86 = 652. Position 7 has no group, so card 4 is
    // parked at x 2000.
    float x, y;
  } lugares[] = {{0, 101, 308}, {1, 101, 140}, {2, 566, 140}, {3, 187, 308},
                 {5, 566, 308}, {6, 652, 140}, {7, 187, 140}, {4, 2000, 640}};
  for (const Lugar& l : lugares) {
    auto* c = carta(h, l.indice);
    EXPECT_EQ(c->x, l.x) << l.indice;
    EXPECT_EQ(c->y, l.y) << l.indice;
    EXPECT_EQ(c->sprite, "Spr_cartasFondo50") << l.indice;
  }
  EXPECT_EQ(h.juego.g.totalp, 2);
  EXPECT_EQ(contador(h)->text, "2-2-1");
  // The trace follows the reply and not the groups. It includes the card of unknown position,
  // though the counter leaves that one out, and skips the list card.
  EXPECT_EQ(h.log.lines, (std::vector<std::string>{"D1", "P1", "M1", "D2", "X", "F1", "M2", "P2"}));
  // Lineup cards lie behind the list cards.
  EXPECT_GT(carta(h, 0)->depth, carta(h, 8)->depth);
}

TEST(Mazo, TheListShowsFiveCardsAPageInReplyOrderAndParksTheRest) {
  Harness h;
  entrar(h, plantilla(0, 0, 0, 0, 7));
  EXPECT_EQ(filaVisible(h), (std::vector<int>{0, 1, 2, 3, 4}));
  // Columns are 128 px apart. Cards 5 and 6 belong to the next page and wait at x 2000, beyond the
  // right edge, at the same height.
  const float columnas[] = {224, 352, 480, 608, 736};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(carta(h, i)->x, columnas[i]);
  for (int i : {5, 6}) EXPECT_EQ(carta(h, i)->x, 2000);
  for (auto* c : h.all<game::cartaJugadorMazo>()) EXPECT_EQ(c->y, 640);
}

TEST(Mazo, PagingStopsAtTheFirstPageButNotAtTheLastAndAlwaysSoundsAndLaysOut) {
  Harness h;
  entrar(h, valida(1));  // eleven in the lineup, card 11 alone in the list
  EXPECT_EQ(filaVisible(h), std::vector<int>{11});
  struct Paso {
    bool derecha;
    int listado;
    // Going right has no upper limit, so empty pages can be reached, and each needs its own step
    // back. The last step is a press on the first page: the page stays 0, yet the sound plays and
    // the selection is dropped.
    std::vector<int> fila;
  } pasos[] = {{true, 1, {}}, {true, 2, {}}, {false, 1, {}}, {false, 0, {11}}, {false, 0, {11}}};
  int sonidos = 0;
  // On an empty page card 11 is parked and cannot be pressed.
  for (const Paso& p : pasos) {
    // A selection is dropped by paging.
    if (carta(h, 11)->x < platform::kScreenWidth) h.pressOn(*carta(h, 11));
    if (p.derecha)
      pulsar<game::botonMazoDer>(h);
    else
      pulsar<game::botonMazoIzq>(h);
    EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), ++sonidos);
    EXPECT_EQ(h.juego.g.listado, p.listado);
    EXPECT_EQ(filaVisible(h), p.fila);
    EXPECT_EQ(carta(h, 11)->subir, 0);
    EXPECT_EQ(h.find<game::graficoEstela>()->x, -1000);
    EXPECT_EQ(h.find<game::botonMazoAnyadir>()->x, -1000);
    EXPECT_EQ(h.find<game::botonMazoEliminar>()->x, -1000);
  }
}

TEST(Mazo, PagingWhileTheSquadLoadsOpensItOnThatPage) {
  Harness h;
  // The reply is held back so that both presses on the arrow fall in the loading time. Page 2 then
  // begins at the list's card 2 * 5 = 10.
  h.server.on("organizarMazo2", [](const testing_support::ScriptedServer::Request&) {
    return std::optional(
        testing_support::ScriptedServer::Reply{respuesta(plantilla(0, 0, 0, 0, 17)), 0, 30});
  });
  h.start(game::r_gestionMazo);
  pulsar<game::botonMazoDer>(h);
  pulsar<game::botonMazoDer>(h);
  ASSERT_FALSE(game::mazoConstruido(h.juego));
  ASSERT_TRUE(h.runUntil([&] { return game::mazoConstruido(h.juego); }, 60));
  EXPECT_EQ(h.juego.g.listado, 2);
  EXPECT_EQ(filaVisible(h), (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST(Mazo, PressingAListCardRaisesItAndBringsTheMarkerTheButtonsAndItsPrice) {
  Harness h;
  entrar(h, plantilla(0, 0, 0, 0, 3));
  // seleccionada is 0, the first card's indice, but the marker is parked.
  EXPECT_TRUE(etiquetasPrecio(h).empty());
  h.pressOn(*carta(h, 1));
  auto* c = carta(h, 1);
  EXPECT_EQ(h.audio.timesPlayed("sonidoCarta"), 1);
  EXPECT_EQ(h.juego.g.seleccionada, 1);
  EXPECT_EQ(c->y, 512);
  auto* e = h.find<game::graficoEstela>();
  EXPECT_EQ(e->x, 352);
  EXPECT_EQ(e->y, 410);
  auto* vender = h.find<game::botonMazoEliminar>();
  auto* anyadir = h.find<game::botonMazoAnyadir>();
  EXPECT_EQ(vender->x, 254);
  EXPECT_EQ(vender->y, 470);
  EXPECT_EQ(anyadir->x, 450);
  EXPECT_EQ(anyadir->y, 470);
  // Both buttons remember the card they act on, so this must follow the selection.
  EXPECT_EQ(vender->objetivo, 1);
  EXPECT_EQ(anyadir->objetivo, 1);
  EXPECT_EQ(etiquetasPrecio(h), std::vector<std::string>{"$ 1020"});
  const DrawCall* precio = h.text("$ 1020");
  EXPECT_EQ(precio->x, 352 - 75);
  EXPECT_EQ(precio->y, 512 - 100);
  EXPECT_EQ(precio->tint, game::kNaranja);

  // Another card takes the selection; the first sinks back 16 px a frame.
  h.pressOn(*carta(h, 2));
  EXPECT_EQ(etiquetasPrecio(h), std::vector<std::string>{"$ 1030"});
  // The press on card 2 has already let the first card sink one step, so the list starts at 528
  // and not at 512. The way back is 128 px, eight steps of 16.
  std::vector<float> alturas{c->y};
  while (c->y < 640 && alturas.size() < 20) {
    h.frames(1);
    alturas.push_back(c->y);
  }
  EXPECT_EQ(alturas, (std::vector<float>{528, 544, 560, 576, 592, 608, 624, 640}));
  // Further frames must not carry it past the row.
  h.frames(3);
  EXPECT_EQ(c->y, 640);
}

TEST(Mazo, AddingPullsTheNextPagesFirstCardInAndSummonsAtTheLineupSlot) {
  Harness h;
  entrar(h, plantilla(1, 4, 4, 1, 7));  // ten in the lineup; list cards 10 to 16
  EXPECT_EQ(filaVisible(h), (std::vector<int>{10, 11, 12, 13, 14}));
  auto* c = carta(h, 12);
  h.pressOn(*c);
  pulsar<game::botonMazoAnyadir>(h);
  // The release frame: the card is a lineup card already, still where it was.
  EXPECT_EQ(c->estado, 1);
  EXPECT_EQ(h.audio.timesPlayed("sonidoCarta"), 2);
  EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 0);
  EXPECT_EQ(c->x, 480);
  EXPECT_FALSE(h.shows("J13 0"));
  // The flag has changed but the layout has not run, so the counter still shows the old lineup.
  EXPECT_EQ(contador(h)->text, "4-4-1");

  h.frames(1);
  EXPECT_EQ(filaVisible(h), (std::vector<int>{10, 11, 13, 14, 15}));
  // List card 12 is the fifth midfielder, so its slot is 566 + 344 = 910. Its place in the row
  // closes up, which brings card 15 in from the next page.
  EXPECT_EQ(c->x, 566 + 4 * 86);  // the fifth midfielder
  EXPECT_EQ(c->y, 140);
  EXPECT_EQ(contador(h)->text, "4-5-1");
  EXPECT_EQ(h.find<game::graficoEstela>()->x, -1000);
  EXPECT_EQ(h.find<game::botonMazoAnyadir>()->x, -1000);
  EXPECT_EQ(h.find<game::animacionInvocar>(), nullptr);

  // The summoning appears one frame after the layout, when the card already lies in its slot; any
  // earlier and it would play at the old place in the list.
  h.frames(1);
  auto* a = h.find<game::animacionInvocar>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->x, c->x);
  EXPECT_EQ(a->y, c->y);
  EXPECT_EQ(a->xscale, 0.5f);
  EXPECT_EQ(a->yscale, 0.5f);
  EXPECT_LT(a->depth, c->depth);
  EXPECT_EQ(h.audio.timesPlayed("sonidoInvocar"), 1);
}

TEST(Mazo, ACardTakenOutReturnsToItsReplyOrderPlaceOnWhateverPageThatIs) {
  Harness h;
  entrar(h, valida(8));  // lineup 0..10, list 11..18
  auto* defensa = carta(h, 1);
  h.pressOn(*carta(h, 12));
  h.pressOn(*defensa);
  EXPECT_EQ(h.audio.timesPlayed("sonidoCarta"), 2);
  // Taking a card out also drops the selection of card 12 and parks the marker.
  EXPECT_EQ(h.juego.g.seleccionada, 0);
  EXPECT_EQ(defensa->estado, 0);
  EXPECT_EQ(defensa->x, 101);  // laid out one frame later
  h.frames(1);
  EXPECT_EQ(filaVisible(h), (std::vector<int>{1, 11, 12, 13, 14}));
  EXPECT_EQ(contador(h)->text, "3-4-2");
  EXPECT_EQ(h.find<game::graficoEstela>()->x, -1000);

  // From the second page: the card goes back to the first, which is not shown.
  pulsar<game::botonMazoDer>(h);
  // The list is now 1, 11 to 18, so the second page holds the last four. When card 5 returns it
  // goes in after card 1, the first page becomes 1, 5, 11, 12, 13, and card 14 is pushed over to
  // the page shown.
  EXPECT_EQ(filaVisible(h), (std::vector<int>{15, 16, 17, 18}));
  auto* medio = carta(h, 5);
  h.pressOn(*medio);
  h.frames(1);
  EXPECT_EQ(h.juego.g.listado, 1);
  EXPECT_EQ(medio->x, 2000);
  EXPECT_EQ(filaVisible(h), (std::vector<int>{14, 15, 16, 17, 18}));
}

TEST(Mazo, ACardLeavingTheLineupSinksToTheFirstStepAtOrBelowTheListRow) {
  struct Caso {
    int pos;
    // Steps of 16 px do not meet 640 from either lineup row: from 140 it takes 32 steps to 652,
    // from 308 it takes 21 steps to 644.
    float fila, reposo;
  } casos[] = {{1, 140, 652}, {2, 308, 644}, {3, 140, 652}, {4, 308, 644}};
  for (const Caso& k : casos) {
    Harness h;
    entrar(h, {{1, 1, 9, 100, "A", k.pos}, {2, 0, 9, 100, "B", 3}});
    auto* c = carta(h, 0);
    ASSERT_EQ(c->y, k.fila);
    h.pressOn(*c);
    // A list card from the press on, it starts sinking at once; its place in
    // the list comes one frame later.
    EXPECT_EQ(c->y, k.fila + 16);
    h.frames(1);
    EXPECT_EQ(c->x, 224);
    EXPECT_EQ(c->y, k.fila + 32);
    // Forty frames cover the longer way of 32 steps, with some left to show that the card rests.
    h.frames(40);
    EXPECT_EQ(c->y, k.reposo) << k.pos;
    // Selected and let go, it comes back to the list row itself.
    h.pressOn(*c);
    // Selecting the other card lets this one go from the raised height of 512, and 512 + 8 * 16 is
    // exactly 640.
    h.pressOn(*carta(h, 1));
    h.frames(10);
    EXPECT_EQ(c->y, 640) << k.pos;
  }
}

TEST(Mazo, SellingAddsThePriceRemovesExactlyThatCardAndParksTheButtons) {
  // A card worth nothing can be sold too: it disappears and the balance stays.
  for (int precio : {0, 750}) {
    Harness h;
    guardarValores(h, {{"dinero", 500}});
    entrar(
        h,
        {{1, 0, 9, 100, "A", 3, 40}, {2, 0, 9, 100, "B", 3, precio}, {3, 0, 9, 100, "C", 3, 60}});
    h.pressOn(*carta(h, 1));
    auto* vender = h.find<game::botonMazoEliminar>();
    // Kept before the sale, because the sale moves the button off screen.
    const float x = vender->x, y = vender->y;
    pulsar(h, *vender);
    EXPECT_EQ(h.audio.timesPlayed("sonidoDinero"), 1);
    EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 0);
    EXPECT_EQ(dinero(h), 500 + precio);
    EXPECT_EQ(h.all<game::cartaJugadorMazo>().size(), 2u);
    EXPECT_EQ(carta(h, 1), nullptr);
    EXPECT_EQ(vender->x, -1000);
    // The remaining cards keep their indice, so the row reads 0 and 2 with no renumbering.
    EXPECT_EQ(filaVisible(h), (std::vector<int>{0, 2}));
    EXPECT_NE(h.text(std::to_string(500 + precio)), nullptr);
    // Where the button stood there is nothing left to sell.
    h.click(x, y);
    EXPECT_EQ(h.audio.timesPlayed("sonidoDinero"), 1);
    EXPECT_EQ(h.all<game::cartaJugadorMazo>().size(), 2u);
  }
}

TEST(Mazo, UnderTheNoticeCardsAndTheirButtonsAreDeadButPagingWorks) {
  Harness h;
  entrar(h, plantilla(1, 4, 4, 1, 7));
  h.pressOn(*carta(h, 10));
  pulsar<game::botonSalirMazo>(h);
  ASSERT_NE(h.find<game::fundidoNegroMazo>(), nullptr);
  // Forgets the sound of selecting card 10, so that the silence checked below concerns the presses
  // under the notice.
  h.audio.clear();

  // Both buttons still stand beside card 10, so these presses do land on them and it is the notice
  // that stops them.
  pulsar<game::botonMazoAnyadir>(h);
  pulsar<game::botonMazoEliminar>(h);
  h.pressOn(*carta(h, 11));
  h.pressOn(*carta(h, 3));
  h.frames(2);
  EXPECT_TRUE(h.audio.events().empty());
  EXPECT_EQ(h.all<game::cartaJugadorMazo>().size(), 17u);
  EXPECT_EQ(carta(h, 10)->estado, 0);
  EXPECT_EQ(carta(h, 3)->estado, 1);
  EXPECT_EQ(carta(h, 11)->subir, 0);
  EXPECT_EQ(h.juego.g.seleccionada, 10);

  pulsar<game::botonMazoDer>(h);
  EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 1);
  EXPECT_EQ(filaVisible(h), (std::vector<int>{15, 16}));
}

TEST(Mazo, OnlyTheCardDrawnOnTopTakesAPress) {
  // Six goalkeepers reach into the midfielders' group; the midfielder, made
  // later, lies on top where they overlap.
  Harness h;
  // The sixth goalkeeper lies at 101 + 5 * 86 = 531, only 35 px left of the midfielder at 566, so
  // x 548 falls on both cards.
  entrar(h, plantilla(6, 0, 1, 0, 0));
  auto* portero = carta(h, 5);
  auto* medio = carta(h, 6);
  ASSERT_EQ(portero->x, 531);
  ASSERT_EQ(medio->x, 566);
  h.press(548, 140);
  EXPECT_EQ(medio->estado, 0);
  EXPECT_EQ(portero->estado, 1);
  EXPECT_EQ(h.audio.timesPlayed("sonidoCarta"), 1);
}

TEST(Mazo, TheExitShowsWholeAndAPressOnTheRaisedCardNeverPressesAButtonToo) {
  Harness h;
  entrar(h, plantilla(0, 0, 0, 0, 3));
  h.frames(1);
  const auto salida = h.sprites("Spr_botonSalir");
  ASSERT_EQ(salida.size(), 1u);
  const platform::Rect s = h.extentOfSprite(salida[0]);
  EXPECT_GE(s.top, 0);
  EXPECT_LE(s.right, platform::kScreenWidth);

  h.pressOn(*carta(h, 1));
  h.frames(1);
  const int antes = dinero(h);
  game::cartaJugadorMazo* c = carta(h, 1);
  // A copy of the box, taken while the card is raised; the loop and the overlap check both measure
  // against it.
  const platform::Rect cartaVista = c->bbox();
  // Presses along both side edges of the raised card, at the buttons' height:
  // each only picks the card again, and nothing is sold or added.
  const float yBotones = h.find<game::botonMazoEliminar>()->y;
  // One pixel inside each edge, so that the press surely hits the card where a button is nearest.
  for (const float x : {cartaVista.left + 1, cartaVista.right - 1}) {
    h.press(x, yBotones);
    h.release(x, yBotones);
    h.frames(2);
    // The same object must still be there: a sale would have removed it, and an addition would
    // have set its flag.
    ASSERT_EQ(carta(h, 1), c) << x;
    EXPECT_EQ(c->destruir, 0) << x;
    EXPECT_EQ(c->estado, 0) << x;
    EXPECT_EQ(dinero(h), antes) << x;
  }
  // The two buttons have different types, so both are cast to their common base to share one list.
  // Without a common area no press can reach a button and the card together.
  for (const auto* b : {static_cast<const platform::Instance*>(h.find<game::botonMazoEliminar>()),
                        static_cast<const platform::Instance*>(h.find<game::botonMazoAnyadir>())})
    EXPECT_FALSE(b->bbox().overlaps(cartaVista));
}
