/*
 * Drives the roulette through a whole scripted match and checks its spin, its choice of sector,
 * the effect on the chosen card and the hand-over to the next turn or to the analysis. Mesa loads
 * the match from a scripted server reply; girar sets the turn and creates the roulette, whose
 * target is chosen by the time it returns. pararEn then skips the spin by setting the speed and
 * the angle of the pieces, after which the frame count decides what has happened: the sector is
 * read on the first frame, the outcome comes on the 61st and the roulette is gone on the 151st.
 * Pointers to the roulette must not be used after that.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "game/match/analisis.h"
#include "game/match/jugar_carta_cpu.h"
#include "game/match/ruleta.h"
#include "tests/match/respuestas.h"

using namespace match_test;
using game::ruletaJuego;
using testing_support::Harness;

namespace {

// The sector is read at 180 minus the wheel's angle, brought into 0..360. So 150 gives 30, the
// middle of 0..60, and 330 gives -150, which is 210, the middle of 180..240.
constexpr float kAnguloCentro[4] = {150, 60, 330, 240};  // each sector's middle under the pointer

// Every card at level 6 and form 50, so each plays at level 3; `conClima`
// makes the player's cards favour the match weather.
std::vector<Registro> lado(const std::string& prefijo, int nivel = 6, int forma = 50) {
  // The weather 0 is a filler: Mesa overwrites it on both sides when the download is answered.
  auto r = alineacion(prefijo, 0);
  for (Registro& x : r) {
    x.nivel = nivel;
    x.forma = forma;
  }
  return r;
}

// A loaded match ready for a roulette. The lookups search again on each call, so ruleta() turns
// null when the roulette goes, which is what hastaFin waits for.
struct Mesa {
  Harness h;
  explicit Mesa(std::uint64_t semilla = 1, bool conClima = false,
                std::vector<Registro> propios = lado("J"))
      : h(semilla) {
    // The server keeps this function after the constructor's parameters are gone, so it holds the
    // cards by value.
    entrarPartido(h, [propios, conClima](int t) {
      // Fresh copies are needed because the captured cards are const inside the lambda.
      auto p = propios, r = lado("R");
      for (Registro& x : p) x.clima = conClima ? t : otroClima(t);
      for (Registro& x : r) x.clima = otroClima(t);
      return descarga(p, r);
    });
  }
  game::descargarMazo* mazo() { return h.find<game::descargarMazo>(); }
  game::panelMarcadorPartido* marcador() { return h.find<game::panelMarcadorPartido>(); }
  ruletaJuego* ruleta() { return h.find<ruletaJuego>(); }
  // The roulette as the sequencer's last step makes it, slots already empty.
  ruletaJuego* girar(int turno) {
    // The turn has to be set before the roulette is made, because it settles whose card becomes
    // the target: the player's on odd turns, the opponent's on even ones.
    mazo()->turno = turno;
    return h.juego.crear<ruletaJuego>(ruletaJuego::kCentroX, ruletaJuego::kCentroY);
  }
  // The wheel comes to rest with `sector` under the pointer.
  void pararEn(int sector) {
    // Call after girar, since the pieces must exist. At speed 0 the next frame reads the sector,
    // so no frame may run between this line and the angles.
    h.juego.g.velocidadRuleta = 0;
    for (auto* p : h.all<game::piezaRuleta>()) p->angle = kAnguloCentro[sector];
  }
  // One frame to read the sector, then 60 more until the outcome is applied.
  void hastaResultado() { h.frames(61); }
  void hastaFin() {
    // A failed ASSERT here leaves this helper but not the test that called it. The limit leaves
    // room for a spin still under way: from speed 139 it takes 139 + 151 = 290 frames.
    ASSERT_TRUE(h.runUntil([&] { return ruleta() == nullptr; }, 400));
  }
  // A text drawn at the target card's place beside the wheel.
  std::optional<testing_support::DrawCall> textoJuntoALaRueda(const std::string& t) {
    for (const auto& d : h.texts())
      if (d.text == t && d.x == ruletaJuego::kCentroX - 310) return d;
    return std::nullopt;
  }
};

}  // namespace

TEST(Ruleta, TheWheelStartsAtTheSpeedOfTheFactorAndSpinsThatManyFrames) {
  struct Caso {
    int pulsaciones;  // presses of the speed control before the roulette
    int velocidad;
    float animacion;
    int tics;  // by the tick rule over the speeds velocidad-1 .. 0
  } casos[] = {{0, 150, 0.1f, 23}, {1, 100, 0.2f, 11}, {2, 75, 0.4f, 8}};
  for (const Caso& c : casos) {
    Mesa m;
    for (int i = 0; i < c.pulsaciones; ++i) m.h.pressOn(*m.h.find<game::cronoCartas>());
    // Sounds from loading and from the speed control must not enter the tick count below.
    m.h.audio.clear();
    ruletaJuego* r = m.girar(1);
    auto& g = m.h.juego.g;
    EXPECT_EQ(g.velocidadRuleta, c.velocidad);
    EXPECT_FLOAT_EQ(r->imageSpeed, c.animacion);
    EXPECT_EQ(g.estadoRuleta, -1);
    EXPECT_GE(g.anguloRuleta, 0);
    EXPECT_LE(g.anguloRuleta, 360);
    auto piezas = m.h.all<game::piezaRuleta>();
    ASSERT_EQ(piezas.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(piezas[i]->imageIndex, i);
      EXPECT_EQ(piezas[i]->x, r->x);
      EXPECT_FLOAT_EQ(piezas[i]->angle, static_cast<float>(g.anguloRuleta));
    }
    EXPECT_EQ(m.h.find<game::flechaRuleta>()->x, r->x - 130);
    EXPECT_NE(m.h.find<game::ruletaSup>(), nullptr);
    // The four slots are off the screen while the wheel is up.
    for (int n = 1; n <= 4; ++n) EXPECT_LT(game::buscarCartaObjetivo(m.h.juego, n)->x, 0);

    // Read before any frame runs, as the expected resting angle is counted from it.
    const double inicio = g.anguloRuleta;
    m.h.frames(c.velocidad - 1);
    EXPECT_EQ(g.velocidadRuleta, 1);
    m.h.frames(1);
    EXPECT_EQ(g.velocidadRuleta, 0);
    // The speed goes one below zero on the frame that reads the sector, hence the check on
    // estadoRuleta below.
    m.h.frames(1);
    EXPECT_EQ(g.velocidadRuleta, -1);
    // It turned by every speed from the start down to 1, counterclockwise.
    const double vuelta = std::fmod(inicio + c.velocidad * (c.velocidad + 1) / 2.0, 360.0);
    // From 150 the turn is 150 x 151 / 2 = 11325 degrees, which leaves 165 past the start. The
    // tolerance covers the piece's angle being a float.
    EXPECT_NEAR(piezas[0]->angle, vuelta, 0.01);
    EXPECT_EQ(m.h.audio.timesPlayed("sonidoCuracion"), c.tics) << "speed " << c.velocidad;
    EXPECT_NE(g.estadoRuleta, -1);
  }
}

TEST(Ruleta, TicksComeFurtherApartAsTheWheelSlows) {
  Mesa m;
  m.h.pressOn(*m.h.find<game::cronoCartas>());
  m.h.pressOn(*m.h.find<game::cronoCartas>());  // x4: 75 degrees a frame
  m.h.audio.clear();
  // Ticks are dated from here. After n frames the speed is 75 - n, so the tick at speed 72 falls
  // on frame 3 and the one at 0 on frame 75.
  const long creada = m.h.engine.frameCount();
  m.girar(1);
  // Five frames more than the spin needs, so a tick after the wheel has stopped would show up too.
  m.h.frames(80);
  std::vector<long> tics;
  for (const auto& e : m.h.audio.events())
    if (e.name == "sonidoCuracion") tics.push_back(e.frame - creada);
  // Speeds 72, 64, 56 (every 8th), then 48, 36, 24, 12 and 0 (every 12th).
  EXPECT_EQ(tics, (std::vector<long>{3, 11, 19, 27, 39, 51, 63, 75}));
}

TEST(Ruleta, ASpeedChangeDuringTheSpinChangesOnlyTheNextRoulette) {
  Mesa m;
  m.girar(1);
  m.h.frames(10);
  m.h.pressOn(*m.h.find<game::cronoCartas>());
  // Ten frames plus the one the press itself takes. Had the press touched this spin, the speed
  // would differ.
  EXPECT_EQ(m.h.juego.g.velocidadRuleta, 150 - 11);
  m.hastaFin();
  m.girar(1);
  EXPECT_EQ(m.h.juego.g.velocidadRuleta, 100);
}

TEST(Ruleta, ThePointerReadsTheSectorUnderItsTip) {
  // Wheel angle -> the sector whose range holds 180 minus it. On a border the
  // sector whose range starts there counts.
  struct Caso {
    // An angle of 301 gives -121, that is 239, still goal; 300 gives 240, where halve begins.
    float angulo;
    int sector;
  } casos[] = {
      {150, 0}, {179, 0}, {180, 0}, {121, 0},  // eliminate: 0..60
      {120, 1}, {60, 1},  {1, 1},              // boost: 60..180
      {0, 2},   {360, 2}, {330, 2}, {301, 2},  // goal: 180..240
      {300, 3}, {240, 3}, {181, 3},            // halve: 240..360
  };
  for (const Caso& c : casos) {
    Mesa m;
    m.girar(1);
    m.h.juego.g.velocidadRuleta = 0;
    for (auto* p : m.h.all<game::piezaRuleta>()) p->angle = c.angulo;
    m.h.frames(1);
    EXPECT_EQ(m.h.juego.g.estadoRuleta, c.sector) << "angle " << c.angulo;
  }
}

TEST(Ruleta, TheSectorsGiveOneSixthOneThirdOneSixthOneThird) {
  // The wheel stops at its starting angle plus a fixed turn, and the start is
  // uniform, so the odds are the sectors' shares of the circle.
  int veces[4] = {0, 0, 0, 0};
  const int pasos = 36000;
  // Steps of a hundredth of a degree over one full circle. Multiplying before dividing keeps the
  // borders exact: step 12000 is 120.0, so no border sample slips into the neighbouring sector.
  for (int i = 0; i < pasos; ++i) ++veces[game::sectorEnAngulo(180.0 - i * 360.0 / pasos)];
  // Whole counts are compared, 6000 x 6 against 36000, so no tolerance is needed.
  EXPECT_EQ(veces[0] * 6, pasos);
  EXPECT_EQ(veces[1] * 3, pasos);
  EXPECT_EQ(veces[2] * 6, pasos);
  EXPECT_EQ(veces[3] * 3, pasos);
}

TEST(Ruleta, EachOutcomeOnEachSide) {
  // Player cards: downloaded level 6, form 50, playing at 3; nivelMax 6, or 12
  // when they favour the match weather. Opponent cards play at 3 with nivelMax2 3.
  struct Caso {
    int turno, sector;
    bool conClima;
    // Boosting gives twice the maximum, not twice the current level: 2 x 6 = 12, 2 x 12 = 24 in
    // the match weather, 2 x 3 = 6 for the opponent. Halving takes level 3 to 1.5, rounded up to
    // 2, and form 50 to 25.
    int nivel, forma;  // the target's afterwards (eliminate and goal: unchanged)
    int gol1, gol2;
    const char* sonido;
  } casos[] = {
      {1, ruletaJuego::kEliminar, false, 3, 50, 0, 0, "sonidoPitido"},
      {1, ruletaJuego::kSubir, false, 12, 50, 0, 0, "sonidoCuracion"},
      {1, ruletaJuego::kSubir, true, 24, 50, 0, 0, "sonidoCuracion"},  // four times 6
      {1, ruletaJuego::kGol, false, 3, 50, 1, 0, "celebracion"},
      {1, ruletaJuego::kBajar, false, 2, 25, 0, 0, "sonidoCansancio"},
      {2, ruletaJuego::kEliminar, false, 3, 50, 0, 0, "sonidoPitido"},
      {2, ruletaJuego::kSubir, false, 6, 50, 0, 0, "sonidoCuracion"},
      {2, ruletaJuego::kGol, false, 3, 50, 0, 1, "celebracion"},
      {2, ruletaJuego::kBajar, false, 2, 25, 0, 0, "sonidoCansancio"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message()
                 << "turno " << c.turno << " sector " << c.sector << " clima " << c.conClima);
    Mesa m(1, c.conClima);
    ruletaJuego* r = m.girar(c.turno);
    // Without a target the indices used below would point at no card.
    ASSERT_TRUE(r->hayObjetivo);
    m.pararEn(c.sector);
    m.h.frames(60);
    // Cleared one frame before the outcome, so the counts below belong to that single frame.
    m.h.audio.clear();
    m.h.frames(1);
    EXPECT_EQ(m.h.juego.g.estadoRuleta, c.sector);
    EXPECT_EQ(m.h.audio.timesPlayed("sonidoInvocar"), 1);
    EXPECT_EQ(m.h.audio.timesPlayed(c.sonido), 1);
    EXPECT_EQ(m.marcador()->marcador1, c.gol1);
    EXPECT_EQ(m.marcador()->marcador2, c.gol2);
    EXPECT_EQ(m.mazo()->ataque + m.mazo()->defensa, 0) << "a roulette goal is not a turn result";
    const auto* d = m.mazo();
    // The two sides lose a card differently. The player's card object disappears, leaving ten,
    // while the opponent's entry stays in the arrays with its level and form and is marked in
    // expulsado2.
    if (c.turno == 1 && c.sector == ruletaJuego::kEliminar) {
      EXPECT_EQ(carta(m.h, r->objetivo), nullptr) << "the card left the match";
      EXPECT_EQ(m.h.all<game::cartaJugador>().size(), 10u);
    } else if (c.turno == 1) {
      game::cartaJugador* objetivo = carta(m.h, r->objetivo);
      ASSERT_NE(objetivo, nullptr);
      EXPECT_EQ(objetivo->nivel, c.nivel);
      EXPECT_EQ(objetivo->forma, c.forma);
    } else {
      EXPECT_EQ(d->nivel2[r->indiceRival], c.nivel);
      EXPECT_EQ(d->forma2[r->indiceRival], c.forma);
      EXPECT_EQ(d->expulsado2[r->indiceRival], c.sector == ruletaJuego::kEliminar ? 1 : 0);
    }
    // The card beside the wheel shows what it has become.
    m.h.frames(1);
    // The drawing follows the outcome by a frame. An eliminated card still shows its last numbers,
    // 3 and 50, although the player's card object is gone.
    EXPECT_TRUE(m.textoJuntoALaRueda(std::to_string(c.nivel)));
    EXPECT_TRUE(m.textoJuntoALaRueda(std::to_string(c.forma)));
  }
}

TEST(Ruleta, HalvingNeverBringsLevelOrFormToZero) {
  // The lowest level and form: half of either would be 0.5, and both must stay at 1.
  Mesa m(1, false, lado("J", 1, 1));
  ruletaJuego* r = m.girar(1);
  m.pararEn(ruletaJuego::kBajar);
  m.hastaResultado();
  EXPECT_EQ(carta(m.h, r->objetivo)->nivel, 1);
  EXPECT_EQ(carta(m.h, r->objetivo)->forma, 1);
}

TEST(Ruleta, TheTargetCardStandsBesideTheWheelWithTheFirstFrameTier) {
  // At full form and without the match weather the level plays as downloaded, so the text to look
  // for is 20.
  Mesa m(1, false, lado("J", 20, 100));
  ruletaJuego* r = m.girar(1);
  m.h.frames(1);
  const game::cartaJugador* c = carta(m.h, r->objetivo);
  EXPECT_TRUE(m.textoJuntoALaRueda("20"));
  bool marco = false;
  // The position singles out the target's frame from others drawn with the same sprite.
  for (const auto& d : m.h.sprites("Spr_cartaSup"))
    if (d.x == r->x - 310) marco = d.frame == 0;
  EXPECT_TRUE(marco);
  EXPECT_TRUE(m.textoJuntoALaRueda(c->nombre));
  EXPECT_EQ(m.h.sprites("Spr_ruletaJuego").size(), 1u);
}

TEST(Ruleta, TheEndBringsTheBoardBackAndStartsTheNextTurn) {
  Mesa m;
  game::cambiarCartasPos(m.h.juego, 4);  // forwards on show, as a player may leave it
  m.girar(1);
  m.pararEn(ruletaJuego::kGol);
  // The outcome comes on frame 61 and the roulette stays 89 frames more; the next one removes it.
  m.h.frames(61 + 89);
  EXPECT_NE(m.ruleta(), nullptr);
  m.h.frames(1);
  EXPECT_EQ(m.ruleta(), nullptr);
  EXPECT_EQ(m.mazo()->turno, 2);
  for (int n = 1; n <= 4; ++n) {
    const auto* o = game::buscarCartaObjetivo(m.h.juego, n);
    EXPECT_EQ(o->x, o->xOrigen);
    EXPECT_EQ(o->y, o->yOrigen);
  }
  EXPECT_EQ(m.h.find<game::botonListarPorteros>()->pos, 1);
  auto vistas = mano(m.h);
  ASSERT_EQ(vistas.size(), 1u);  // the goalkeeper of a defending turn
  EXPECT_EQ(vistas[0]->pos, 1);
  // The wheel's parts are checked one frame after the roulette itself has gone.
  m.h.frames(1);
  EXPECT_EQ(m.h.all<game::piezaRuleta>().size(), 0u);
  EXPECT_EQ(m.h.find<game::flechaRuleta>(), nullptr);
  EXPECT_EQ(m.h.find<game::ruletaSup>(), nullptr);
}

TEST(Ruleta, WithoutASectorSeenNoOutcomeAppliesAndTheTurnStillEnds) {
  Mesa m;
  m.girar(2);
  // With no piece left to read, estadoRuleta keeps its starting -1. The reveal sound still plays
  // and the turn still moves on, so the match cannot get stuck here.
  for (auto* p : m.h.all<game::piezaRuleta>()) p->destroy();
  m.h.juego.g.velocidadRuleta = 0;
  m.h.audio.clear();
  m.hastaFin();
  EXPECT_EQ(m.h.juego.g.estadoRuleta, -1);
  EXPECT_EQ(m.h.audio.timesPlayed("sonidoInvocar"), 1);
  EXPECT_EQ(m.marcador()->marcador2, 0);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(m.mazo()->expulsado2[i], 0);
  EXPECT_EQ(m.mazo()->turno, 3);
}

TEST(Ruleta, AnEliminatedPlayerCardIsGoneForTheRestOfTheMatch) {
  Mesa m;
  ruletaJuego* r = m.girar(1);
  // Copied now because the roulette no longer exists after hastaFin.
  const int fuera = r->objetivo;
  m.pararEn(ruletaJuego::kEliminar);
  m.hastaFin();
  EXPECT_EQ(carta(m.h, fuera), nullptr);
  EXPECT_EQ(m.h.all<game::cartaJugador>().size(), 10u);
  for (std::uint64_t semilla = 1; semilla <= 30; ++semilla) {
    m.h.random.seed(semilla);
    // Turn 3 is another attacking turn, so the target again comes from the player's cards.
    ruletaJuego* otra = m.girar(3);
    EXPECT_NE(otra->objetivo, fuera);
    EXPECT_NE(carta(m.h, otra->objetivo), nullptr);
    // Destroyed and given a frame to go, so that two roulettes never overlap.
    otra->destroy();
    m.h.frames(1);
  }
}

TEST(Ruleta, ASentOffCardIsNeverPickedAgainByTheRouletteOrTheComputer) {
  Mesa m;
  ruletaJuego* r = m.girar(2);
  const int fuera = r->indiceRival;
  m.pararEn(ruletaJuego::kEliminar);
  m.hastaFin();
  ASSERT_EQ(m.mazo()->expulsado2[fuera], 1);
  // Later roulettes of defending turns: leave only two more cards in play.
  std::set<int> quedan;
  // Keeps the two lowest indices other than the one sent off: 2 and 3 if that was 1, or 1 and 2 if
  // it was 5.
  for (int i = 1; i <= 11 && quedan.size() < 2; ++i)
    if (i != fuera) quedan.insert(i);
  for (int i = 1; i <= 11; ++i)
    if (i != fuera && !quedan.count(i)) m.mazo()->expulsado2[i] = 1;
  m.mazo()->expulsado2[*quedan.begin()] = 0;
  std::set<int> vistos;
  for (std::uint64_t semilla = 1; semilla <= 30; ++semilla) {
    m.h.random.seed(semilla);
    ruletaJuego* otra = m.girar(4);
    vistos.insert(otra->indiceRival);
    otra->destroy();
    m.h.frames(1);
  }
  // Equality checks both directions: no card sent off was picked, and each of the two left was
  // picked at least once.
  EXPECT_EQ(vistos, quedan);
  // The computer never plays it either, on the turns its position plays.
  for (int i = 1; i <= 11; ++i) m.mazo()->expulsado2[i] = i == fuera ? 1 : 0;
  // Goalkeeper and defenders play on odd turns, the rest on even ones. On the wrong kind of turn
  // the card would be refused for its position and the loop below would prove nothing.
  m.mazo()->turno = m.mazo()->pos2[fuera] <= 2 ? 1 : 2;
  for (int vez = 0; vez < 300; ++vez)
    EXPECT_NE(game::elegirCartaRival(m.h.juego, *m.mazo(), 3), fuera);
}

TEST(Ruleta, AfterTheEighthTurnTheTotalsGoToTheSaveFileAndTheAnalysisOpens) {
  // Built without Mesa because the save file must hold these values before the match opens.
  Harness h(3);
  h.ini().open("set.vkz");
  h.ini().writeReal("CONFIG", "exp", 4800);
  h.ini().writeReal("CONFIG", "dinero", 1234);
  h.ini().close();
  entrarPartido(h, [](int t) {
    return descarga(alineacion("J", otroClima(t)), alineacion("R", otroClima(t)));
  });
  // Something else writing the balance during the match does not count: the
  // match hands on what it read when it opened.
  h.ini().open("set.vkz");
  h.ini().writeReal("CONFIG", "dinero", 99);
  h.ini().close();
  auto* m = h.find<game::descargarMazo>();
  auto* marcador = h.find<game::panelMarcadorPartido>();
  m->ataque = 3;
  m->defensa = 2;
  marcador->marcador1 = 4;
  marcador->marcador2 = 2;
  // The eighth turn is the last, and being even it is the computer's attack, so the goal raises
  // marcador2 from 2 to 3.
  m->turno = 8;
  h.juego.crear<ruletaJuego>(ruletaJuego::kCentroX, ruletaJuego::kCentroY);
  h.juego.g.velocidadRuleta = 0;
  for (auto* p : h.all<game::piezaRuleta>()) p->angle = kAnguloCentro[ruletaJuego::kGol];
  // The room changes here, so the results are read from the analysis and the save file, not
  // through the match pointers above.
  ASSERT_TRUE(h.runUntil([&] { return h.room() == game::r_analisis; }, 400));
  // What the analysis found in the save file when it opened.
  const auto* a = h.find<game::mostrarAnalisis>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->exper, 4800);
  EXPECT_EQ(a->dinero, 1234);
  EXPECT_EQ(a->ataque, 3);
  EXPECT_EQ(a->defensa, 2);
  EXPECT_EQ(a->gf, 4);
  EXPECT_EQ(a->gc, 3) << "the roulette's goal of the computer's attack counts";
  const auto s = h.save();
  EXPECT_EQ(s.number("PART", "gf"), 4);
  EXPECT_EQ(s.number("PART", "gc"), 3);
}

TEST(Ruleta, ThePlayersFirstRemainingCardIsPickedHalfAsOften) {
  // N remaining cards: the first by indice with 1/(2N - 1), each other with 2/(2N - 1).
  struct Caso {
    int eliminadas;  // the cards with indice 1 .. eliminadas are already out
  } casos[] = {{0}, {6}};
  for (const Caso& c : casos) {
    Mesa m(2024);
    for (auto* k : m.h.all<game::cartaJugador>())
      if (k->indice <= c.eliminadas) k->destruir = 1;
    // Marked cards leave during this frame; the count below confirms it before any draw.
    m.h.frames(1);
    const int quedan = 11 - c.eliminadas;
    ASSERT_EQ(static_cast<int>(m.h.all<game::cartaJugador>().size()), quedan);
    std::map<int, int> veces;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
      ruletaJuego* r = m.girar(1);
      ++veces[r->objetivo];
      r->destroy();
      m.h.frames(1);
    }
    EXPECT_EQ(static_cast<int>(veces.size()), quedan);
    for (auto [indice, cuantas] : veces) {
      // With 11 cards the first is expected at 1/21, about 0.048, and the others at 2/21, about
      // 0.095. With 5 left it is 1/9 and 2/9. The tolerance of 0.015 is well below either gap, so
      // equal odds would fail.
      const double esperado = (indice == c.eliminadas + 1 ? 1.0 : 2.0) / (2 * quedan - 1);
      EXPECT_NEAR(cuantas / double(n), esperado, 0.015) << "indice " << indice << " of " << quedan;
    }
  }
}

TEST(Ruleta, EachSectorShowsItsOwnSignUprightInItsWedgeAsTheWheelTurns) {
  Mesa m;
  m.girar(1);
  for (int paso = 0; paso < 6; ++paso) {
    // Six looks, seven frames apart, end at frame 42, while a wheel started at 150 is still
    // turning.
    m.h.frames(7);
    const auto signos = m.h.sprites("Spr_signoRuleta");
    ASSERT_EQ(signos.size(), 4u);
    std::set<int> vistos;
    for (const auto& s : signos) {
      vistos.insert(s.frame);
      EXPECT_EQ(s.rotation, 0.0f);  // reads the same whichever way the wheel stands
      // The piece is matched by its code, so a sign drawn in another sector's wedge fails.
      for (auto* p : m.h.all<game::piezaRuleta>())
        if (p->codigo() == s.frame)
          EXPECT_TRUE(p->contiene(s.x, s.y)) << "sign " << s.frame << " at " << p->angle;
    }
    EXPECT_EQ(vistos, (std::set<int>{0, 1, 2, 3}));
  }
}

TEST(Ruleta, TheOutcomeIsWrittenOnTheTargetCardForASecond) {
  const std::pair<int, const char*> casos[] = {{ruletaJuego::kEliminar, "¡EXPULSADO!"},
                                               {ruletaJuego::kSubir, "x2"},
                                               {ruletaJuego::kGol, "¡GOL!"},
                                               {ruletaJuego::kBajar, "MITAD"}};
  for (const auto& [sector, palabra] : casos) {
    for (int turno : {1, 2}) {
      SCOPED_TRACE(palabra);
      Mesa m;
      m.girar(turno);
      m.pararEn(sector);
      m.h.frames(60);
      EXPECT_FALSE(m.h.shows(palabra)) << "before the outcome";
      m.h.frames(1);
      // The word is already up on the outcome's frame, so this loop covers that frame and the ones
      // after it, kTiempoAviso - 1 in all.
      for (int f = 0; f < ruletaJuego::kTiempoAviso - 1; ++f) {
        const auto* t = m.h.text(palabra);
        ASSERT_NE(t, nullptr) << "frame " << f;
        EXPECT_EQ(t->x, ruletaJuego::kCentroX - ruletaJuego::kDistanciaCarta);
        EXPECT_EQ(t->y, ruletaJuego::kCentroY);
        m.h.frames(1);
      }
      m.h.frames(2);
      // The roulette is still there, so the word went by its own timer and not because the
      // roulette ended.
      EXPECT_NE(m.ruleta(), nullptr);
      EXPECT_FALSE(m.h.shows(palabra)) << "after a second";
    }
  }
}
