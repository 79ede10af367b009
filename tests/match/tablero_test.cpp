/*
 * Drives the match board through a simulated engine and compares what a player would see and hear
 * with the state of the game objects. Most tests build a Tablero, which enters a match with
 * prepared lineups, then press hand cards, slots and the ball and read back fields, drawn texts,
 * sprites and sounds. A card travels from the hand to a slot through the shared
 * juego.g.seleccionada, and mazo()->turno decides which positions may be shown. Tests that set the
 * turn by hand call cambiarCartasPos before they read the hand, since writing the field alone is
 * not relied on to refresh it.
 */
#include <gtest/gtest.h>

#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "tests/match/respuestas.h"

using namespace match_test;
using testing_support::DrawCall;
using testing_support::Harness;

namespace {

// Stands in for the turn sequencer: it only has to exist, as the real one does
// while it plays the computer's side.
struct SecuenciadorDePrueba : game::baseJugarCartaCPU {
  using baseJugarCartaCPU::baseJugarCartaCPU;
};
struct RuletaDePrueba : game::baseRuletaJuego {
  using baseRuletaJuego::baseRuletaJuego;
};

// The deck inside h keeps a callback that holds this object's address, so a Tablero has to stay
// where it was built: a copy or a move would leave the callback counting into the old one.
struct Tablero {
  Harness h;
  int creados = 0;
  float creadoX = 0, creadoY = 0;

  // An empty propios means the default "J" lineup, with its weather taken from otroClima(t). A
  // given list is used as it stands, whatever weather the match gets.
  explicit Tablero(std::vector<Registro> propios = {}) {
    entrarPartido(h, [propios](int t) {
      auto p = propios.empty() ? alineacion("J", otroClima(t)) : propios;
      return descarga(p, alineacion("R", otroClima(t)));
    });
    mazo()->crearSecuenciador = [this](game::Juego& j, float x, float y) {
      ++creados;
      creadoX = x;
      creadoY = y;
      j.crear<SecuenciadorDePrueba>(x, y);
    };
    // One frame is run here so that tests can read drawn texts and sprites straight after
    // construction.
    h.frames(1);
  }
  game::descargarMazo* mazo() { return h.find<game::descargarMazo>(); }
  // Slots 1 and 2 belong to the player, 3 and 4 to the computer.
  game::cartaObjetivo* hueco(int n) { return game::buscarCartaObjetivo(h.juego, n); }
  game::botonPelota* pelota() { return h.find<game::botonPelota>(); }
  // Selects a hand card and puts it into a slot, as a player does.
  void jugar(game::cartaJugador* c, int n) {
    // The order matters: this press stores the card's index in seleccionada, and the slot's press
    // acts on it. With nothing selected, the second press would empty a filled slot instead.
    h.pressOn(*c);
    h.pressOn(*hueco(n));
  }
  // Gives the pos of each card mano(h) reports, in hand order. It is empty when the hand shows
  // nothing, so callers that use at(0) fail there with an exception.
  std::vector<int> posicionesMostradas() {
    std::vector<int> out;
    for (auto* c : mano(h)) out.push_back(c->pos);
    return out;
  }
  // Finds texts by column, with a tolerance below one unit because the coordinates are floats.
  std::vector<DrawCall> textosEn(float x) {
    std::vector<DrawCall> out;
    for (const auto& t : h.texts())
      if (std::abs(t.x - x) < 1) out.push_back(t);
    return out;
  }
};

}  // namespace

// A request outside the turn's two positions falls back to the first of them. Turn 1 attacks with
// 3 and 4, so asking for 4 gives 4 and anything else gives 3; turn 2 defends with 1 and 2, so
// asking for 2 gives 2 and anything else gives 1.
TEST(Tablero, TheHandShowsTheTurnsPositionsWhateverWasAsked) {
  // Asked positions 1..4 on an attacking and on a defending turn.
  struct Caso {
    // posLista is the list button's pos after the call. It starts at 1 and moves to 3 just for
    // requests 1 and 2 on the attacking turn.
    int turno, pedida, mostrada, posLista;
  } casos[] = {
      {1, 1, 3, 3}, {1, 2, 3, 3}, {1, 3, 3, 1}, {1, 4, 4, 1},
      {2, 1, 1, 1}, {2, 2, 2, 1}, {2, 3, 1, 1}, {2, 4, 1, 1},
  };
  for (const Caso& c : casos) {
    Tablero t;
    t.mazo()->turno = c.turno;
    t.h.find<game::botonListarPorteros>()->pos = 1;
    game::cambiarCartasPos(t.h.juego, c.pedida);
    t.h.frames(1);
    auto pos = t.posicionesMostradas();
    // An empty hand would let the loop below pass without checking a card.
    ASSERT_FALSE(pos.empty());
    for (int p : pos) EXPECT_EQ(p, c.mostrada) << "turno " << c.turno << " pedida " << c.pedida;
    EXPECT_EQ(t.h.find<game::botonListarPorteros>()->pos, c.posLista);
  }
}

TEST(Tablero, OnTurnOneTheMidfieldersShowLeftToRightInIndexOrder) {
  Tablero t;
  auto m = mano(t.h);
  ASSERT_EQ(m.size(), 3u);
  for (std::size_t i = 0; i < m.size(); ++i) {
    EXPECT_EQ(m[i]->pos, 3);
    EXPECT_EQ(m[i]->indice, 6 + static_cast<int>(i));
    // Three cards land at 160, 288 and 416.
    EXPECT_EQ(m[i]->x, 160 + 128 * static_cast<float>(i));
    EXPECT_EQ(m[i]->y, 620);
  }
  // What the player sees: three midfielder faces on the hand row.
  int caras = 0;
  // The row's y leaves out card faces drawn elsewhere on the board; frame 2 is the face that goes
  // with pos 3.
  for (const auto& d : t.h.sprites("Spr_cartasFondo")) caras += d.y == 620 && d.frame == 2;
  EXPECT_EQ(caras, 3);
}

TEST(Tablero, TheListButtonAlternatesTheTurnsTwoPositions) {
  for (int turno : {1, 2}) {
    Tablero t;
    t.mazo()->turno = turno;
    auto* lista = t.h.find<game::botonListarPorteros>();
    lista->pos = 1;  // as every turn starts
    // On turn 1 this call also moves the button's pos from 1 to 3, so the first click leads to 4.
    // On turn 2 pos stays at 1 and the first click leads to 2.
    game::cambiarCartasPos(t.h.juego, 1);
    std::vector<int> vistas;
    // Four clicks go round twice, which proves the way back as well as the way out.
    for (int i = 0; i < 4; ++i) {
      t.h.clickOn(*lista);
      vistas.push_back(t.posicionesMostradas().at(0));
    }
    const std::vector<int> esperadas =
        turno == 1 ? std::vector<int>{4, 3, 4, 3} : std::vector<int>{2, 1, 2, 1};
    EXPECT_EQ(vistas, esperadas) << "turno " << turno;
    EXPECT_EQ(t.h.audio.timesPlayed("sonidoBien"), 4);
    EXPECT_TRUE(
        t.h.log.has(turno == 1 ? "ejecutando codigo de pos: 4" : "ejecutando codigo de pos: 2"));
  }
}

TEST(Tablero, PressingACardSelectsItAndRaisesItThenItSinksBack) {
  Tablero t;
  auto m = mano(t.h);
  t.h.pressOn(*m[0]);
  EXPECT_EQ(t.h.audio.timesPlayed("sonidoCarta"), 1);
  EXPECT_EQ(t.h.juego.g.seleccionada, m[0]->indice);
  EXPECT_EQ(m[0]->subir, 1);
  // The rise is complete within the press, while the way down is spread over several frames.
  EXPECT_EQ(m[0]->y, 620 - 128);

  t.h.pressOn(*m[1]);
  EXPECT_EQ(t.h.juego.g.seleccionada, m[1]->indice);
  EXPECT_EQ(m[0]->subir, 0);
  EXPECT_EQ(m[0]->y, 620 - 128 + 16);  // one frame of the way down
  // The press left the card at 508. Six steps of 16 bring it to 604 and a seventh to 620, eight
  // frames for the whole 128.
  t.h.frames(6);
  EXPECT_EQ(m[0]->y, 620 - 16);
  t.h.frames(1);
  EXPECT_EQ(m[0]->y, 620);
  // Extra frames check that the sinking card stops on the row instead of running past it, and that
  // the selected one stays up.
  t.h.frames(3);
  EXPECT_EQ(m[0]->y, 620);
  EXPECT_EQ(m[1]->y, 620 - 128);
}

TEST(Tablero, AnEmptySlotPressedWithNothingSelectedOnlySummons) {
  Tablero t;
  auto antes = t.posicionesMostradas();
  t.h.pressOn(*t.hueco(1));
  // The slot sounds on the press itself, whether or not a card changes place.
  EXPECT_EQ(t.h.audio.timesPlayed("sonidoInvocar"), 1);
  EXPECT_EQ(t.hueco(1)->ocupado, 0);
  EXPECT_EQ(t.posicionesMostradas(), antes);
  // The computer's slots take no presses.
  t.h.pressOn(*t.hueco(3));
  EXPECT_EQ(t.h.audio.timesPlayed("sonidoInvocar"), 1);
}

TEST(Tablero, SlotsTakeSwapAndGiveBackCards) {
  Tablero t;
  auto m = mano(t.h);
  auto* a = m[0];
  auto* b = m[1];
  // Distinct values make it possible to follow the slot's copy and to see that the card keeps its
  // own.
  a->forma = 40;
  a->nivel = 4;

  t.jugar(a, 1);
  auto* o = t.hueco(1);
  EXPECT_EQ(o->ocupado, 1);
  EXPECT_EQ(o->indice, a->indice);
  EXPECT_EQ(o->nivel, 4);
  EXPECT_EQ(o->forma, 40);
  EXPECT_EQ(o->nombre, a->nombre);
  // estado 1 means the card lies on the table, and mano(h) then leaves it out; 0 puts it back in
  // the hand.
  EXPECT_EQ(a->estado, 1);
  // Placing a card clears the selection. If it stayed set, the next press on a filled slot would
  // count as a swap and not as taking the card back.
  EXPECT_EQ(t.h.juego.g.seleccionada, 0);
  EXPECT_EQ(mano(t.h).size(), 2u);

  // A selected card pressed onto a filled slot takes its place.
  t.jugar(b, 1);
  // The swap is done in one press: the old card returns to the hand as the new one leaves it, so
  // the hand stays at two.
  EXPECT_EQ(o->indice, b->indice);
  EXPECT_EQ(a->estado, 0);
  EXPECT_EQ(b->estado, 1);
  ASSERT_EQ(mano(t.h).size(), 2u);
  EXPECT_EQ(mano(t.h)[0], a);

  // With nothing selected a filled slot gives its card back as it was.
  t.h.pressOn(*o);
  // Emptying the slot wipes its copy of the data. The card object lived on all the while, so its
  // level and shape need no restoring.
  EXPECT_EQ(o->ocupado, 0);
  EXPECT_EQ(o->nivel, 0);
  EXPECT_EQ(o->forma, 0);
  EXPECT_EQ(o->nombre, "");
  EXPECT_EQ(o->indice, 0);
  EXPECT_EQ(b->estado, 0);
  EXPECT_EQ(mano(t.h).size(), 3u);
  EXPECT_EQ(a->nivel, 4);
  EXPECT_EQ(a->forma, 40);
  // One sound for each of the three slot presses: placing, swapping and giving back.
  EXPECT_EQ(t.h.audio.timesPlayed("sonidoInvocar"), 3);
}

TEST(Tablero, AForwardPlacedShowsTheForwardsNext) {
  Tablero t;
  t.h.clickOn(*t.h.find<game::botonListarPorteros>());
  auto* delantero = mano(t.h).at(0);
  ASSERT_EQ(delantero->pos, 4);
  t.h.clickOn(*t.h.find<game::botonListarPorteros>());  // back to the midfielders
  ASSERT_EQ(mano(t.h).at(0)->pos, 3);
  // The forward is hidden by now and can't be pressed, so the selection is written directly. The
  // slot looks the card up by index, shown or not.
  t.h.juego.g.seleccionada = delantero->indice;  // chosen before the list moved on
  t.h.pressOn(*t.hueco(2));
  EXPECT_EQ(t.hueco(2)->indice, delantero->indice);
  for (int p : t.posicionesMostradas()) EXPECT_EQ(p, 4);
}

TEST(Tablero, TheStarsShowTheSumsOfEachSide) {
  Tablero t;
  auto* e1 = t.h.find<game::estrellaSuma>();
  auto estrellas = t.h.all<game::estrellaSuma>();
  ASSERT_EQ(estrellas.size(), 2u);
  // Picks the text drawn on the star itself, within one unit both ways. If none is there, a blank
  // DrawCall comes back and the comparison of its text fails.
  auto sumaVista = [&](game::estrellaSuma* e) {
    for (const auto& d : t.textosEn(e->x))
      if (std::abs(d.y - e->y) < 1) return d;
    return DrawCall{};
  };
  EXPECT_EQ(sumaVista(estrellas[0]).text, "0");
  EXPECT_EQ(sumaVista(estrellas[1]).text, "0");
  const DrawCall d = sumaVista(e1);
  EXPECT_EQ(d.font, game::kFont4);
  EXPECT_EQ(d.tint, platform::kBlack);
  EXPECT_EQ(d.outline, platform::kWhite);
  EXPECT_EQ(d.outlineWidth, 3);

  // m is a snapshot. A fresh mano(h) would drop m[0] once it is played, and m[2] would no longer
  // be at that place.
  auto m = mano(t.h);
  const int n1 = m[0]->nivel, n2 = m[2]->nivel;
  t.jugar(m[0], 1);
  EXPECT_EQ(sumaVista(estrellas[0]).text, std::to_string(n1));
  t.jugar(m[2], 2);
  EXPECT_EQ(sumaVista(estrellas[0]).text, std::to_string(n1 + n2));

  // The computer's slots take no presses, so they are filled by call. The argument is an index
  // into the deck's nivel2, which is why the expected sum is nivel2[2] + nivel2[5].
  t.hueco(3)->tomarRival(2);
  t.hueco(4)->tomarRival(5);
  t.h.frames(1);
  EXPECT_EQ(sumaVista(estrellas[1]).text,
            std::to_string(t.mazo()->nivel2[2] + t.mazo()->nivel2[5]));
}

TEST(Tablero, EmptySlotsShowTheCardBack) {
  Tablero t;
  auto reversos = t.h.sprites("Spr_cartaReverso");
  ASSERT_EQ(reversos.size(), 4u);
  // The player's two slots, left of 512, show the back at half opacity; the computer's two show it
  // solid.
  for (const auto& d : reversos) EXPECT_FLOAT_EQ(d.alpha, d.x < 512 ? 0.5f : 1.0f);
  t.jugar(mano(t.h)[0], 1);
  EXPECT_EQ(t.h.sprites("Spr_cartaReverso").size(), 3u);
}

TEST(Tablero, TheBallIsReadyOnlyWithBothSlotsFilled) {
  Tablero t;
  auto listo = [&] { return t.h.text("¡LISTO!"); };
  auto m = mano(t.h);
  EXPECT_EQ(listo(), nullptr);
  EXPECT_TRUE(t.h.sprites("Spr_botonPelota").empty());

  t.jugar(m[0], 1);
  EXPECT_EQ(listo(), nullptr);
  EXPECT_TRUE(t.h.sprites("Spr_botonPelota").empty());
  // The ball object exists even while its picture is not drawn, so it has to ignore this click by
  // itself.
  t.h.clickOn(*t.pelota());
  EXPECT_EQ(t.creados, 0);

  t.jugar(m[1], 2);
  ASSERT_NE(listo(), nullptr);
  EXPECT_EQ(listo()->tint, (platform::Color{0, 255, 0}));
  EXPECT_EQ(listo()->outline, platform::kBlack);
  EXPECT_EQ(listo()->outlineWidth, 3);
  EXPECT_EQ(listo()->font, game::kFont2);
  EXPECT_EQ(t.h.sprites("Spr_botonPelota").size(), 1u);

  t.h.clickOn(*t.pelota());
  EXPECT_EQ(t.creados, 1);
  EXPECT_EQ(t.creadoX, t.pelota()->x);
  EXPECT_EQ(t.creadoY, t.pelota()->y);
  // The sequencer takes the ball's place; "¡LISTO!" stays with the cards.
  EXPECT_TRUE(t.h.sprites("Spr_botonPelota").empty());
  EXPECT_NE(listo(), nullptr);
  // Both slots are still full, so it is the sequencer's presence that must stop a second one from
  // being created.
  t.h.clickOn(*t.pelota());
  EXPECT_EQ(t.creados, 1);

  // Once the sequencer is gone the ball shows its picture again.
  t.h.find<SecuenciadorDePrueba>()->destroy();
  t.h.frames(2);
  // The picture depends on whether a sequencer exists, not on the ball having been pressed before.
  EXPECT_EQ(t.h.sprites("Spr_botonPelota").size(), 1u);
}

TEST(Tablero, WhileTheSequencerPlaysCardsSlotsAndBallIgnorePresses) {
  Tablero t;
  auto m = mano(t.h);
  t.jugar(m[0], 1);
  t.jugar(m[1], 2);
  t.h.clickOn(*t.pelota());
  ASSERT_NE(t.h.find<SecuenciadorDePrueba>(), nullptr);
  // Clearing the log lets the later check for no events cover just the presses made while the
  // sequencer is alive.
  t.h.audio.clear();
  // Compared below with "at most": animations from the two cards played may end in the meantime,
  // but a higher count would mean that a press had started another.
  const auto invocaciones = t.h.all<game::animacionInvocar>().size();

  t.h.pressOn(*m[2]);
  EXPECT_EQ(t.h.juego.g.seleccionada, 0);
  EXPECT_EQ(m[2]->subir, 0);
  t.h.pressOn(*t.hueco(1));
  EXPECT_EQ(t.hueco(1)->indice, m[0]->indice);
  EXPECT_TRUE(t.h.audio.events().empty());
  EXPECT_LE(t.h.all<game::animacionInvocar>().size(), invocaciones);

  // The list button and the speed control still answer.
  t.h.clickOn(*t.h.find<game::botonListarPorteros>());
  t.h.pressOn(*t.h.find<game::cronoCartas>());
  EXPECT_EQ(t.h.audio.timesPlayed("sonidoBien"), 2);
}

TEST(Tablero, DuringTheRouletteCardsStillSelectButTheBallNeverActs) {
  Tablero t;
  t.h.juego.crear<RuletaDePrueba>(512, 384);
  auto m = mano(t.h);
  t.h.pressOn(*m[0]);
  EXPECT_EQ(t.h.juego.g.seleccionada, m[0]->indice);
  // tomar fills both slots without going through presses, so a full table alone is seen not to be
  // enough while the roulette is there.
  t.hueco(1)->tomar(*m[1]);
  t.hueco(2)->tomar(*m[2]);
  t.h.clickOn(*t.pelota());
  EXPECT_EQ(t.creados, 0);
}

TEST(Tablero, AHandShortOfTheTurnsPositionsCanStillStartTheTurn) {
  // A lineup with its only goalkeeper and one defender: on a defending turn, once
  // both are down the ball is ready; with a single card of the turn the same
  // holds once that card is on the table.
  auto sinDefensas = [](int clima) {
    auto r = alineacion("J", clima);
    // Entries 1 to 4 become midfielders, which leaves the goalkeeper as the one card a defending
    // turn can use.
    for (int i = 1; i <= 4; ++i) r[i].pos = 3;
    return r;
  };
  Tablero t(sinDefensas(9));
  t.mazo()->turno = 2;
  game::cambiarCartasPos(t.h.juego, 1);
  t.h.frames(1);
  EXPECT_EQ(t.h.text("¡LISTO!"), nullptr);
  auto portero = mano(t.h).at(0);
  ASSERT_EQ(portero->pos, 1);
  t.jugar(portero, 1);
  // The ball asks for as many filled slots as the turn has cards for, two at most. Here that is
  // one, so slot 2 may stay empty.
  EXPECT_EQ(t.hueco(2)->ocupado, 0);
  EXPECT_NE(t.h.text("¡LISTO!"), nullptr);
  t.h.clickOn(*t.pelota());
  EXPECT_EQ(t.creados, 1);
}

TEST(Tablero, AHandWithNoCardOfTheTurnPlaysBothSlotsEmpty) {
  Tablero t;
  t.mazo()->turno = 2;
  // destruir marks the goalkeeper and the defenders, and the next frame removes them. The hand is
  // refreshed after that frame so that it no longer counts them.
  for (auto* c : t.h.all<game::cartaJugador>())
    if (c->pos <= 2) c->destruir = 1;
  t.h.frames(1);
  game::cambiarCartasPos(t.h.juego, 1);
  t.h.frames(1);
  EXPECT_TRUE(mano(t.h).empty());
  EXPECT_EQ(t.h.all<game::cartaJugador>().size(), 6u);  // the eliminated cards are gone
  // With no card of the turn left, zero filled slots are enough; otherwise the match would be
  // stuck here.
  EXPECT_NE(t.h.text("¡LISTO!"), nullptr);
  t.h.clickOn(*t.pelota());
  EXPECT_EQ(t.creados, 1);
}

TEST(Tablero, ACardOfTheMatchWeatherShowsItsLevelInDarkGreen) {
  Harness h;
  // Built without Tablero because the lineup depends on the match weather t, which is known only
  // inside this callback.
  entrarPartido(h, [](int t) {
    auto p = alineacion("J", otroClima(t));
    // Lineup entries count from 0 and card indices from 1: entry 5 becomes the card with indice 6,
    // the first of the hand.
    p[5].clima = t;  // the first midfielder favours the match weather
    return descarga(p, alineacion("R", otroClima(t)));
  });
  h.frames(1);
  auto m = mano(h);
  // The level is drawn 80 above the y of a card or a slot. When no text is found the result is a
  // colour that equals neither green nor black, so a missing text fails the check.
  auto nivelVisto = [&](float x, float y) {
    for (const auto& d : h.texts())
      if (std::abs(d.x - x) < 1 && std::abs(d.y - (y - 80)) < 1) return d.tint;
    return platform::Color{1, 2, 3};
  };
  const platform::Color verde{0, 128, 0};
  EXPECT_EQ(nivelVisto(m[0]->x, m[0]->y), verde);
  EXPECT_EQ(nivelVisto(m[1]->x, m[1]->y), platform::kBlack);
  h.pressOn(*m[0]);
  auto* o = game::buscarCartaObjetivo(h.juego, 1);
  h.pressOn(*o);
  EXPECT_EQ(nivelVisto(o->x, o->y), verde);
  h.pressOn(*m[1]);
  auto* o2 = game::buscarCartaObjetivo(h.juego, 2);
  h.pressOn(*o2);
  EXPECT_EQ(nivelVisto(o2->x, o2->y), platform::kBlack);
}

TEST(Tablero, TheSpeedControlStepsOneTwoFourAndBack) {
  Tablero t;
  auto* crono = t.h.find<game::cronoCartas>();
  const DrawCall* d = t.h.text("Acelerar x 1");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->font, game::kFont5);
  EXPECT_EQ(d->outline, (platform::Color{255, 160, 64}));
  EXPECT_EQ(d->tint, platform::kBlack);
  EXPECT_EQ(d->outlineWidth, 2);
  EXPECT_GT(d->y, crono->y);
  EXPECT_EQ(t.h.juego.g.velocidad, 60);
  // The delay is 60 divided by the factor: 30 at 2, 15 at 4, 60 at 1. The third press wraps round
  // and the fourth shows that the cycle starts over.
  const std::pair<int, int> pasos[] = {{2, 30}, {4, 15}, {1, 60}, {2, 30}};
  int n = 0;
  for (auto [factor, retardo] : pasos) {
    t.h.pressOn(*crono);
    EXPECT_EQ(crono->numero, factor);
    EXPECT_EQ(t.h.juego.g.velocidad, retardo);
    EXPECT_TRUE(t.h.shows("Acelerar x " + std::to_string(factor)));
    EXPECT_EQ(t.h.audio.timesPlayed("sonidoBien"), ++n);
  }
}

TEST(Tablero, TheScoreboardShowsScoreWeatherTurnAndTheTurnsKind) {
  Tablero t;
  auto* panel = t.h.find<game::panelMarcadorPartido>();
  panel->marcador1 = 2;
  panel->marcador2 = 1;
  // Odd turns attack and even ones defend; the turn marker's frame is the turn number itself.
  for (int turno = 1; turno <= 8; ++turno) {
    t.mazo()->turno = turno;
    t.h.frames(1);
    const DrawCall* marcador = t.h.text("2 - 1");
    const DrawCall* tipo = t.h.text(turno % 2 ? "ATACAS" : "DEFIENDES");
    // Stops before the loop below would dereference a text that was not drawn.
    ASSERT_TRUE(marcador && tipo);
    EXPECT_EQ(t.h.text(turno % 2 ? "DEFIENDES" : "ATACAS"), nullptr);
    for (const auto* d : {marcador, tipo}) {
      EXPECT_EQ(d->font, game::kFuenteAmistoso50);
      EXPECT_EQ(d->tint, (platform::Color{255, 255, 0}));
      EXPECT_EQ(d->halign, platform::HAlign::Center);
    }
    EXPECT_LT(tipo->y, marcador->y);
    auto pips = t.h.sprites("Spr_marcadorTurno");
    ASSERT_EQ(pips.size(), 1u);
    EXPECT_EQ(pips[0].frame, turno);
  }
  auto icono = t.h.sprites("Spr_tiempoClima");
  bool enPanel = false;
  // It is enough that one of the drawn icons has the match weather's frame and lies within 60 of
  // the panel's y.
  for (const auto& d : icono)
    enPanel |= d.frame == t.h.juego.g.tiempo && std::abs(d.y - panel->y) < 60;
  EXPECT_TRUE(enPanel);
}

TEST(Tablero, EachWeatherStartsItsEffectEveryFrame) {
  using platform::EffectKind;
  // hay says whether particles are expected. In the row for weather 0 the kind and the layer are
  // placeholders, since there is no particle to compare them with.
  struct Caso {
    int tiempo;
    bool hay;
    EffectKind tipo;
    bool detras;
  } casos[] = {{0, false, EffectKind::Rain, false},
               {1, true, EffectKind::Rain, false},
               {2, true, EffectKind::Cloud, true},
               {3, true, EffectKind::Snow, false}};
  for (const Caso& c : casos) {
    Tablero t;
    t.h.juego.g.tiempo = c.tiempo;
    // The board was built under its own weather, so particles from that first frame are dropped
    // before counting.
    t.h.effects.clear();
    t.h.frames(300);
    const auto& ps = t.h.effects.particles();
    EXPECT_EQ(!ps.empty(), c.hay) << "tiempo " << c.tiempo;
    for (const auto& p : ps) {
      EXPECT_EQ(p.kind, c.tipo);
      EXPECT_EQ(p.color, (platform::Color{128, 128, 128}));
      EXPECT_EQ(p.below, c.detras);
    }
  }
}

TEST(Tablero, TheEffectAnimationsSoundOnceAndGoAfterTheirLastImage) {
  struct Caso {
    const char* sonido;
    const char* imagen;
    // Each row creates a different type, so the creation is wrapped in a function that returns the
    // common base.
    std::function<game::animacionEfecto*(game::Juego&)> crear;
  } casos[] = {
      {"sonidoInvocar", "Spr_animacionInvocar",
       [](game::Juego& j) { return j.crear<game::animacionInvocar>(100, 100); }},
      {"sonidoCansancio", "Spr_animacionBajar",
       [](game::Juego& j) { return j.crear<game::animacionBajar>(100, 100); }},
      {"sonidoCuracion", "Spr_animacionSubir",
       [](game::Juego& j) { return j.crear<game::animacionSubir>(100, 100); }},
      {"sonidoPitido", "Spr_animacionEliminar",
       [](game::Juego& j) { return j.crear<game::animacionEliminar>(100, 100); }},
  };
  for (const auto& c : casos) {
    Tablero t;
    t.h.audio.clear();
    auto* a = c.crear(t.h.juego);
    EXPECT_EQ(a->sprite, c.imagen);
    EXPECT_FLOAT_EQ(a->imageSpeed, 0.5f);
    EXPECT_EQ(t.h.audio.timesPlayed(c.sonido), 1);
    const int imagenes = t.h.canvas.sprite(c.imagen).frames;
    int vida = 0;
    // Counts by the base type, so it ends when the animation has removed itself. The limit of 1000
    // keeps one that stays from hanging the test, and a must not be used after this loop.
    while (t.h.engine.count<game::animacionEfecto>() > 0 && vida < 1000) {
      t.h.frames(1);
      ++vida;
    }
    // At half an image per frame each image lasts two frames: 8 images would live 16. A sprite
    // without images goes after a single frame.
    EXPECT_EQ(vida, imagenes > 0 ? imagenes * 2 : 1) << c.imagen;
    EXPECT_EQ(t.h.audio.timesPlayed(c.sonido), 1);
  }
}

TEST(Tablero, TheGoalCelebrationKeepsThePaceOfTheSpeedControl) {
  const std::pair<int, float> casos[] = {{1, 0.1f}, {2, 0.2f}, {4, 0.4f}};
  for (auto [factor, ritmo] : casos) {
    Tablero t;
    // The speed is chosen before the celebration is created, and the pace is read with no frame in
    // between: 0.1 times the factor, so 0.4 at 4.
    auto* crono = t.h.find<game::cronoCartas>();
    while (crono->numero != factor) t.h.pressOn(*crono);
    t.h.audio.clear();
    auto* g = t.h.juego.crear<game::celebracionGol>(512, 384);
    EXPECT_FLOAT_EQ(g->imageSpeed, ritmo);
    EXPECT_EQ(g->sprite, "Spr_celebracionGol");
    EXPECT_EQ(t.h.audio.timesPlayed("celebracion"), 1);
  }
}

TEST(Tablero, TheListButtonGlowsWhileTheHandShowsNothingLeftToPlay) {
  Tablero t;
  t.mazo()->turno = 2;  // defending: the goalkeeper shows first
  auto* lista = t.h.find<game::botonListarPorteros>();
  lista->pos = 1;
  game::cambiarCartasPos(t.h.juego, 1);
  // Running this advances the game by a full pulse. A single frame would not do, because the
  // button's scale varies along the pulse and may be at rest just then.
  auto brilla = [&] {
    // Over a whole pulse, the button is drawn with a halo behind it and breathes.
    bool halo = false, crece = false;
    for (int f = 0; f < game::botonListarPorteros::kPeriodoPulso; ++f) {
      t.h.frames(1);
      const auto dibujos = t.h.sprites("Spr_botonListar");
      // Two draws of the same sprite in one frame are the button and its halo.
      halo = halo || dibujos.size() == 2;
      for (const auto& d : dibujos) crece = crece || d.xscale > 1;
    }
    return halo && crece;
  };
  EXPECT_FALSE(brilla()) << "the goalkeeper is there to play";
  t.jugar(mano(t.h).at(0), 1);
  ASSERT_TRUE(t.posicionesMostradas().empty());
  EXPECT_TRUE(brilla()) << "the defenders wait behind the button";
  t.h.clickOn(*lista);
  EXPECT_EQ(t.posicionesMostradas().at(0), 2);
  EXPECT_FALSE(brilla()) << "the defenders show";
  t.jugar(mano(t.h).at(0), 2);
  // The hand is empty again, as in the case that glowed, but both slots are full. The glow needs
  // an empty hand and something still to place.
  t.h.clickOn(*lista);  // back to the goalkeepers, all played: but the table is set
  EXPECT_TRUE(t.posicionesMostradas().empty());
  EXPECT_FALSE(brilla());
}
