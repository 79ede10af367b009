/*
 * Tests how the match screen loads: it takes the match number, shirts and balance from the save
 * file, draws a weather, asks the server for both lineups and builds the player's cards and the
 * opponent's arrays from the reply. The weather is drawn before the reply is handled, and a card's
 * level depends on it, so tests that care about levels build their reply inside a callback that is
 * given the weather. Others silence the server to look at the screen while it waits, or restart
 * the room to see what is reset.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/shell/paleta.h"
#include "tests/match/respuestas.h"

using namespace match_test;
using testing_support::Harness;

namespace {

// Has to run before the match screen is entered. CONFIG holds the player's shirt and VERSUS the
// opponent's, with different values in every field so that a mix-up of the two shows. The c1 and
// c2 values are palette indices, not colours.
void guardarPartido(Harness& h) {
  h.ini().open("set.vkz");
  h.ini().writeString("CONFIG", "idPartido", "777");
  h.ini().writeReal("CONFIG", "d1", 4);
  h.ini().writeReal("CONFIG", "c1", 2);
  h.ini().writeReal("CONFIG", "c2", 11);
  h.ini().writeReal("VERSUS", "d1", 20);
  h.ini().writeReal("VERSUS", "c1", 6);
  h.ini().writeReal("VERSUS", "c2", 5);
  h.ini().writeReal("CONFIG", "dinero", 3500);
  h.ini().writeReal("CONFIG", "exp", 120);
  h.ini().close();
}

}  // namespace

TEST(Descarga, OpensWithTheSavedMatchAndShirts) {
  Harness h;
  guardarPartido(h);
  // A card number left over from earlier play, which entering the screen has to clear.
  h.juego.g.seleccionada = 6;
  entrarPartidoSinClima(h);
  EXPECT_EQ(h.server.last("descargarPartido2")->value("idPartido"), "777");
  auto* m = h.find<game::descargarMazo>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->turno, 1);
  EXPECT_EQ(m->ataque, 0);
  EXPECT_EQ(m->defensa, 0);
  EXPECT_EQ(m->dinero, 3500);
  EXPECT_EQ(m->exper, 120);
  EXPECT_EQ(h.juego.g.seleccionada, 0);

  // Slots 1 and 2 wear the player's shirt, 3 and 4 the opponent's; so do the cards.
  for (int n = 1; n <= 4; ++n) {
    auto* o = game::buscarCartaObjetivo(h.juego, n);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tipoD, n <= 2 ? 4 : 20);
    EXPECT_EQ(o->c1, game::devuelveColorIndice(n <= 2 ? 2 : 6));
    EXPECT_EQ(o->c2, game::devuelveColorIndice(n <= 2 ? 11 : 5));
  }
  for (auto* c : h.all<game::cartaJugador>()) {
    EXPECT_EQ(c->tipoD, 4);
    EXPECT_EQ(c->c1, game::devuelveColorIndice(2));
  }
}

TEST(Descarga, TheDefaultsOfAnEmptySaveFile) {
  Harness h;
  entrarPartidoSinClima(h);
  auto* m = h.find<game::descargarMazo>();
  // With no match saved, the request still goes out, with the number 1.
  EXPECT_EQ(h.server.last("descargarPartido2")->value("idPartido"), "1");
  EXPECT_EQ(m->dinero, 0);
  EXPECT_EQ(m->exper, 0);
  EXPECT_EQ(m->camiseta1.tipoD, 0);
  EXPECT_EQ(m->camiseta2.c2, game::devuelveColorIndice(0));
}

TEST(Descarga, WeatherDoublesAndFormScalesEachSideInItsOwnWay) {
  struct Caso {
    int nivel, forma;
    bool mismoClima;
    // The player's top level keeps the weather's doubling but not the form: 14 beside a level of
    // 11. The opponent's top level is scaled as well, so both of its numbers are 11.
    int nivelJugador, nivelMaxJugador, nivelRival, nivelMaxRival;
  } casos[] = {
      {7, 80, true, 11, 14, 11, 11},  // 14 x 0.8 = 11.2
      {7, 80, false, 6, 7, 6, 6},     // 5.6
      {7, 50, false, 4, 7, 4, 4},     // an exact half rounds away from zero
      {9, 50, true, 9, 18, 9, 9},     {12, 0, false, 1, 12, 1, 1},  // form 0 still plays at level 1
      {12, 0, true, 1, 24, 1, 1},     {3, 10, false, 1, 3, 1, 1},   // 0.3 rounds to 0, raised to 1
      {5, 100, true, 10, 10, 10, 10},
  };
  for (const Caso& c : casos) {
    Harness h;
    entrarPartido(h, [&](int t) {
      // Everyone else favours another weather, so only the card under test can be doubled.
      auto propios = alineacion("J", otroClima(t));
      auto rivales = alineacion("R", otroClima(t));
      // Place 5 of the reply becomes card 6, since cards and opponent arrays count from 1.
      propios[5] = {c.nivel, c.forma, "Probado", 3, c.mismoClima ? t : otroClima(t)};
      rivales[5] = propios[5];
      return descarga(propios, rivales);
    });
    auto* m = h.find<game::descargarMazo>();
    auto* k = carta(h, 6);
    ASSERT_TRUE(m && k);
    EXPECT_EQ(k->nivel, c.nivelJugador) << c.nivel << "/" << c.forma;
    EXPECT_EQ(k->nivelMax, c.nivelMaxJugador) << c.nivel << "/" << c.forma;
    EXPECT_EQ(k->forma, c.forma);
    EXPECT_EQ(k->formaMax, c.forma);
    // The same record went into both lineups, so any difference from the player's card comes from
    // the loading rules and not from the data.
    EXPECT_EQ(m->nivel2[6], c.nivelRival) << c.nivel << "/" << c.forma;
    EXPECT_EQ(m->nivelMax2[6], c.nivelMaxRival) << c.nivel << "/" << c.forma;
    EXPECT_EQ(m->forma2[6], c.forma);
    EXPECT_EQ(m->formaMax2[6], c.forma);
  }
}

TEST(Descarga, BuildsElevenCardsInReplyOrderAndTheOpponentArrays) {
  Harness h;
  std::vector<Registro> propios, rivales;
  entrarPartido(h, [&](int t) {
    propios = alineacion("J", otroClima(t));
    rivales = alineacion("R", otroClima(t));
    rivales[0].nombre = "Ñandú";  // names are kept exactly as they come
    return descarga(propios, rivales);
  });
  auto cartas = h.all<game::cartaJugador>();
  ASSERT_EQ(cartas.size(), 11u);
  auto* m = h.find<game::descargarMazo>();
  for (int i = 1; i <= 11; ++i) {
    auto* k = carta(h, i);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->nombre, propios[i - 1].nombre);
    EXPECT_EQ(k->pos, propios[i - 1].pos);
    EXPECT_EQ(k->clima, propios[i - 1].clima);
    EXPECT_EQ(k->estado, 0);
    // The card's picture follows its position, counted from 0: position 1 shows frame 0.
    EXPECT_EQ(static_cast<int>(k->imageIndex), k->pos - 1);
    EXPECT_EQ(m->nombre2[i], rivales[i - 1].nombre);
    EXPECT_EQ(m->pos2[i], rivales[i - 1].pos);
    EXPECT_EQ(m->clima2[i], rivales[i - 1].clima);
    EXPECT_EQ(m->expulsado2[i], 0);
  }
  // Entry 0 stays empty because the arrays use 1 to 11.
  EXPECT_EQ(m->nombre2[0], "");
  // The ball is made only once the reply is in, and the waiting sprite goes away with it.
  EXPECT_NE(h.find<game::botonPelota>(), nullptr);
  EXPECT_TRUE(h.sprites("Spr_wait").empty());
}

TEST(Descarga, UntilTheReplyThereIsNoBallAndTheListButtonDoesNothing) {
  Harness h;
  h.server.silence("descargarPartido2");
  h.start(game::r_juegoCartas);
  h.frames(2);
  EXPECT_EQ(h.find<game::botonPelota>(), nullptr);
  EXPECT_TRUE(h.all<game::cartaJugador>().empty());
  EXPECT_FALSE(h.sprites("Spr_wait").empty());
  auto* lista = h.find<game::botonListarPorteros>();
  // Clears what opening the screen played, so that any sound counted comes from the click.
  h.audio.clear();
  h.clickOn(*lista);
  // An ignored click leaves the list on its first position, plays nothing and writes nothing to
  // the log.
  EXPECT_EQ(lista->pos, 1);
  EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 0);
  EXPECT_TRUE(h.log.lines.empty());
}

TEST(Descarga, TheWeatherIsARoundedDrawFromZeroToThree) {
  Harness h(2024);
  h.server.silence("descargarPartido2");
  h.start(game::r_juegoCartas);
  std::map<int, int> veces;
  const int n = 12000;
  for (int i = 0; i < n; ++i) {
    // Each restart enters the screen again and so draws a fresh weather; the silent server keeps
    // any match from loading meanwhile.
    h.juego.reiniciarSala();
    h.frames(1);
    ++veces[h.juego.g.tiempo];
  }
  EXPECT_EQ(veces.size(), 4u);
  // Rounding a draw from 0 to 3 gives the end values half the room of the others: 0 takes only 0
  // to 0.5, while 1 takes 0.5 to 1.5.
  const double esperado[4] = {1.0 / 6, 1.0 / 3, 1.0 / 3, 1.0 / 6};
  for (int t = 0; t < 4; ++t)
    EXPECT_NEAR(veces[t] / double(n), esperado[t], 0.015) << "tiempo " << t;
}

TEST(Descarga, ARestartedMatchScreenPicksItsWeatherAnewAndSlowsBackToOne) {
  Harness h(77);
  int respuestas = 0;
  h.server.on("descargarPartido2", [&](const testing_support::ScriptedServer::Request&) {
    // The first download never comes; the one after the restart does, with
    // every card favouring whatever weather the new screen picked.
    if (respuestas++ == 0) return std::optional<testing_support::ScriptedServer::Reply>();
    // Read when the request arrives, so the lineups match the weather of the screen that asked and
    // not that of the one before.
    const int t = h.juego.g.tiempo;
    return std::optional<testing_support::ScriptedServer::Reply>(
        {descarga(alineacion("J", t), alineacion("R", t)), 0, 0});
  });
  h.start(game::r_juegoCartas);
  auto* crono = h.find<game::cronoCartas>();
  // Two presses speed the match up, giving the restart something to undo.
  h.pressOn(*crono);
  h.pressOn(*crono);
  EXPECT_EQ(h.juego.g.velocidad, 15);
  const long entrada = h.entries();
  // Nothing here asks for the restart: with no reply, the screen must enter itself again within
  // 1600 frames.
  ASSERT_TRUE(h.runUntil([&] { return h.entries() > entrada; }, 1600));
  h.frames(2);
  EXPECT_EQ(h.juego.g.velocidad, 60);
  // The clock is looked up again, because the one found earlier belonged to the screen before the
  // restart.
  EXPECT_EQ(h.find<game::cronoCartas>()->numero, 1);
  EXPECT_TRUE(h.shows("Acelerar x 1"));
  auto* m = h.find<game::descargarMazo>();
  ASSERT_EQ(m->descarga, 2);
  // Every card doubled under the weather of the restarted screen.
  EXPECT_EQ(carta(h, 1)->nivelMax, 2 * 3);
  // Card 11 comes at level 13, so 26 shows that the opponent's lineup was doubled too.
  EXPECT_EQ(m->nivel2[11], 2 * 13);

  // And the weather is drawn on every entry, not kept from the last one.
  std::map<int, int> vistos;
  for (int i = 0; i < 40; ++i) {
    h.juego.reiniciarSala();
    h.frames(1);
    ++vistos[h.juego.g.tiempo];
  }
  // Forty draws practically never agree, so a single value would mean the weather was carried
  // over.
  EXPECT_GT(vistos.size(), 1u);
}

TEST(Descarga, TheMatchMusicStartsOnEntry) {
  Harness h;
  h.server.silence("descargarPartido2");
  // Other music is left playing so that the test can see it stopped.
  h.audio.play("musica1", true);
  h.start(game::r_juegoCartas);
  const auto& ev = h.audio.events();
  // At least three events: the start of musica1, the stop and the start of the match music. The
  // checks count from the end, so earlier events do not matter.
  ASSERT_GE(ev.size(), 3u);
  EXPECT_EQ(ev[ev.size() - 2].name, "");  // everything stopped first
  EXPECT_EQ(ev.back().name, "musicaJuego");
  EXPECT_TRUE(ev.back().loop);
  EXPECT_FALSE(h.audio.isPlaying("musica1"));
}
