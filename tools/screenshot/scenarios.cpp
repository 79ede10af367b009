/*
 * Holds the catalogue of named screens that can be shown headless, with the sample data behind
 * them. Each scenario joins a name and a description to a room, a frame count and up to two
 * functions: the first fills the save file and scripts the server's replies, the second works the
 * running game with clicks, presses and frames. Replies have to be set before the room asks for
 * them, because ScriptedHttp never answers a request that found none. The helpers at the top build
 * save values and reply bodies, and the rest draws card faces from one table of samples.
 */
#include "tools/screenshot/scenarios.h"

#include <string>

#include "game/match/muestra_partido.h"
#include "game/shell/cara_carta.h"
#include "game/shell/claves.h"
#include "game/shell/fondo.h"
#include "game/shell/paleta.h"
#include "game/shell/salas.h"
#include "game/squad/boton_nombre.h"
#include "game/squad/mazo_disposicion.h"

namespace headless {

namespace {

namespace cfg = game::claves::config;

// The longest club name the game's own server gives, so that every screen
// shows it fits.
constexpr const char* kClub = "Deportivo Puertollano del Mar";

// A club as the start of a run would leave it in the save file.
void club(Game& g) {
  // A new Game starts with an empty save folder, so what a screen reads has to be written here or
  // by its scenario. A later write to the same key replaces the value, as the analysis scenario
  // does with exp and nivel.
  g.writeText(cfg::idJugador.seccion, cfg::idJugador.nombre, "4815162342000001");
  g.writeNumber(cfg::fb.seccion, cfg::fb.nombre, 0);
  g.writeNumber(cfg::d1.seccion, cfg::d1.nombre, 1);
  g.writeNumber(cfg::c1.seccion, cfg::c1.nombre, 2);
  g.writeNumber(cfg::c2.seccion, cfg::c2.nombre, 0);
  g.writeNumber(cfg::exp.seccion, cfg::exp.nombre, 340);
  g.writeNumber(cfg::dinero.seccion, cfg::dinero.nombre, 12500);
  g.writeNumber(cfg::nivel.seccion, cfg::nivel.nombre, 7);
  g.writeText(cfg::equipo.seccion, cfg::equipo.nombre, kClub);
}

namespace vs = game::claves::versus;

// The opponent chosen for the match, as matchmaking leaves it.
void rival(Game& g) {
  // The player's club comes along too, so a scenario calls either rival or club, not both. The
  // match id is stored among the config keys, not with the opponent's.
  club(g);
  g.writeText(vs::equipo.seccion, vs::equipo.nombre, "Real Norte");
  g.writeNumber(vs::d1.seccion, vs::d1.nombre, 3);
  g.writeNumber(vs::c1.seccion, vs::c1.nombre, 1);
  g.writeNumber(vs::c2.seccion, vs::c2.nombre, 0);
  g.writeNumber(vs::nivel.seccion, vs::nivel.nombre, 6);
  g.writeText(cfg::idPartido.seccion, cfg::idPartido.nombre, "9001");
}

// Both lineups of a match: level|form|name|position|weather| for 11 + 11 cards.
std::string lineups() {
  // Positions run from 1, the goalkeeper, through 2 for defenders and 3 for midfielders to 4 for
  // forwards. Both sides here line up as a 4-3-3.
  struct P {
    int nivel, forma;
    const char* nombre;
    int pos, clima;
  };
  const P ours[] = {{12, 100, "Robledo", 1, 0}, {9, 100, "Tejada", 2, 1}, {8, 90, "Ordás", 2, 3},
                    {7, 100, "Bustillo", 2, 2}, {6, 80, "Quiroga", 2, 0}, {11, 100, "Chema", 3, 3},
                    {10, 100, "Lalo", 3, 1},    {9, 70, "Ximo", 3, 2},    {13, 100, "Moncho", 4, 3},
                    {12, 95, "Galdón", 4, 0},   {8, 100, "Rufo", 4, 1}};
  const P theirs[] = {
      {10, 100, "Nava", 1, 2},     {8, 100, "Herrera", 2, 0},  {7, 100, "Palau", 2, 1},
      {8, 90, "Zarrate", 2, 3},    {6, 100, "Doménech", 2, 2}, {10, 100, "Lorca", 3, 0},
      {9, 100, "Manzano", 3, 1},   {8, 100, "Espinar", 3, 3},  {12, 100, "Quique", 4, 2},
      {11, 100, "Arguedas", 4, 0}, {9, 100, "Valcárcel", 4, 1}};
  std::string body;
  // In this list the arrays decay to plain pointers and lose their length, so the 11 is fixed by
  // hand and both tables must keep eleven rows. The first card becomes "12|100|Robledo|1|0|", with
  // a bar after the last field as well, and the whole body has 22 x 5 = 110 fields.
  for (const auto* side : {ours, theirs})
    for (int i = 0; i < 11; ++i)
      body += std::to_string(side[i].nivel) + "|" + std::to_string(side[i].forma) + "|" +
              side[i].nombre + "|" + std::to_string(side[i].pos) + "|" +
              std::to_string(side[i].clima) + "|";
  return body;
}

// A squad of seventeen: the eleven of a 4-4-2 first, then the six on the bench.
// iden|equipada|nivel|forma|nombre|pos|precio|clima|
std::string plantilla(bool valida) {
  // The first card comes out as "101|1|14|100|Robledo|1|1400|0|". With valida false, card 111 is
  // sent with equipada 0, which leaves one goalkeeper, four defenders, four midfielders and a
  // single forward. The table itself stays the same, so both squads have the same seventeen cards
  // in the same order. Prices in the table are 100 times the level.
  struct C {
    int iden, equipada, nivel, forma;
    const char* nombre;
    int pos, precio, clima;
  };
  const C cartas[] = {
      {101, 1, 14, 100, "Robledo", 1, 1400, 0},
      {102, 1, 11, 100, "Tejada", 2, 1100, 1},
      {103, 1, 9, 90, "Ordás", 2, 900, 3},
      {104, 1, 10, 100, "Bustillo", 2, 1000, 2},
      {105, 1, 8, 80, "Quiroga", 2, 800, 0},
      {106, 1, 13, 100, "Chema", 3, 1300, 3},
      {107, 1, 12, 100, "Lalo", 3, 1200, 1},
      {108, 1, 9, 70, "Ximo", 3, 900, 2},
      {109, 1, 11, 100, "Ferrán", 3, 1100, 0},
      {110, 1, 15, 100, "Sanchández", 4, 1500, 3},
      {111, 1, 12, 95, "Galdón", 4, 1200, 0},
      {112, 0, 7, 100, "Valdeolmedilla", 1, 700, 2},
      {113, 0, 9, 85, "Argüelles", 2, 900, 1},
      {114, 0, 16, 100, "Fuentesaúco Rivadeneira", 3, 1600, 3},
      {115, 0, 6, 100, "Goyo", 4, 600, 0},
      {116, 0, 10, 60, "Carrasco", 2, 1000, 2},
      {117, 0, 8, 100, "Ortuño", 4, 800, 1},
  };
  std::string body;
  for (const C& c : cartas) {
    // The invalid squad leaves its last forward on the bench: ten in the lineup.
    int equipada = (!valida && c.iden == 111) ? 0 : c.equipada;
    body += std::to_string(c.iden) + "|" + std::to_string(equipada) + "|" +
            std::to_string(c.nivel) + "|" + std::to_string(c.forma) + "|" + c.nombre + "|" +
            std::to_string(c.pos) + "|" + std::to_string(c.precio) + "|" + std::to_string(c.clima) +
            "|";
  }
  return body;
}

// Ten clubs in table order: name|J|G|E|P|GF|GC|PTOS|
std::string clasificacion() {
  // Nothing sorts these rows, so a changed one must still fit the order by points. In each row j
  // is the sum of g, e and p, as in 13 + 3 + 2 = 18.
  struct F {
    const char* nombre;
    int j, g, e, p, gf, gc;
  };
  const F filas[] = {
      {"Juventud Montenegrillo", 18, 13, 3, 2, 41, 17},
      {"Atlético Cabrales del Río", 18, 12, 2, 4, 38, 21},
      {kClub, 18, 10, 5, 3, 33, 20},
      {"Unión Peñascal", 18, 9, 4, 5, 29, 24},
      {"CD Robledo", 18, 8, 5, 5, 27, 23},
      {"Sporting Valdeolmos", 18, 7, 4, 7, 25, 26},
      {"Racing Navahonda", 18, 6, 4, 8, 22, 28},
      {"Club Montoro Bajo", 18, 5, 3, 10, 19, 31},
      {"Real Sotoalto", 18, 3, 6, 9, 16, 30},
      {"CF Alcaluz", 18, 2, 2, 14, 12, 42},
  };
  std::string body;
  // Points are worked out from wins and draws and not kept in the table, so the two cannot
  // disagree: the first row gives 3 x 13 + 3 = 42, the second 3 x 12 + 2 = 38.
  for (const F& f : filas)
    body += std::string(f.nombre) + "|" + std::to_string(f.j) + "|" + std::to_string(f.g) + "|" +
            std::to_string(f.e) + "|" + std::to_string(f.p) + "|" + std::to_string(f.gf) + "|" +
            std::to_string(f.gc) + "|" + std::to_string(3 * f.g + f.e) + "|";
  return body;
}

// Five home matches, the player's club first: a win, a draw and losses among them.
std::string partidosCasa() {
  // c carries the club's name with its bar, since each of the five records opens with it. The two
  // numbers after the opponent are the goals, here 3-1, 2-2, 0-1, 4-0 and 1-3. The body closes
  // with the word "fin", which has no bar after it.
  const std::string c = std::string(kClub) + "|";
  return c + "Atlético Cabrales del Río|3|1|12|5|20|" + c + "Unión Peñascal|2|2|4|9|1|" + c +
         "Juventud Montenegrillo|0|1|17|2|14|" + c + "Club Montoro Bajo|4|0|22|11|3|" + c +
         "Sporting Valdeolmos|1|3|8|16|7|" + "fin";
}

// Call it once the match room has been entered, because it overwrites the weather in the game's
// shared state. The three frames let the room run with the new value before the scenario goes on.
void matchInSnow(Game& g) {
  // Snow, whatever the scoreboard drew: the weather the benchmark wants to see falling.
  g.juego.g.tiempo = 3;
  g.frames(3);
}

// A plain aggregate, so that the table can be constexpr. c1 and c2 are colour indices here, and
// cara turns them into colours.
struct Muestra {
  int pos, nivel, forma, clima, tipoD, c1, c2;
  const char* nombre;
};

// Names with accents and of every length a squad has.
constexpr Muestra kMuestras[] = {
    {1, 3, 100, 0, 9, 4, 7, "Robledo"},     {2, 8, 85, 1, 1, 1, 0, "Tejada"},
    {3, 13, 100, 2, 3, 2, 5, "Chema"},      {4, 18, 64, 3, 6, 3, 9, "Moncho"},
    {1, 23, 100, 1, 12, 6, 0, "Ferrán"},    {2, 28, 72, 0, 4, 15, 21, "Ordás"},
    {3, 9, 100, 3, 13, 24, 19, "Lalo"},     {4, 14, 90, 2, 16, 11, 23, "Galdón"},
    {1, 5, 55, 2, 20, 8, 20, "Sotillo"},    {2, 11, 100, 3, 5, 22, 18, "Bustillo"},
    {3, 16, 80, 0, 7, 14, 0, "Goyo"},       {4, 21, 100, 1, 24, 5, 1, "Argüelles"},
    {1, 26, 100, 3, 17, 16, 6, "Peñalosa"}, {2, 4, 100, 2, 19, 12, 3, "Carrasco"},
    {3, 7, 76, 1, 21, 13, 24, "Ortuño"},    {4, 30, 100, 0, 25, 10, 22, "Íker"},
};

// Leaves precio at its default; a caller that wants a price sets it on the returned copy.
game::CaraCarta cara(const Muestra& m) {
  game::CaraCarta k;
  k.pos = m.pos;
  k.nivel = m.nivel;
  k.forma = m.forma;
  k.clima = m.clima;
  k.tipoD = m.tipoD;
  k.c1 = game::devuelveColorIndice(m.c1);
  k.c2 = game::devuelveColorIndice(m.c2);
  k.nombre = m.nombre;
  return k;
}

constexpr int kTiempo = 1;  // rain: the rain-loving cards show their level in green

// Draws the card faces screen: two rows of full-size faces as the match and
// the squad list show them, a row of lineup-size faces, and the price tag.
class muestraCartas : public platform::Instance {
 public:
  // Three rows across the 1024 pixels of the canvas. The samples are picked by fixed indices up to
  // 15, so kMuestras must keep at least sixteen entries.
  void onDraw() override {
    platform::Canvas& c = engine().services().canvas;
    constexpr int kN = sizeof(kMuestras) / sizeof(kMuestras[0]);
    // Eight faces 128 apart, centred from x = 64 to x = 960, fill the width exactly.
    for (int i = 0; i < 8; ++i)
      game::dibujarCarta(c, cara(kMuestras[i]), 64 + 128 * i, 150, game::Variante::Mano, kTiempo);
    // Samples 8 to 13, the first four as Mazo and the last two as Mano. The price follows the
    // level, so sample 8 at level 5 shows 150 x 5 = 750.
    for (int i = 0; i < 6; ++i) {
      game::Variante v = i < 4 ? game::Variante::Mazo : game::Variante::Mano;
      game::CaraCarta k = cara(kMuestras[8 + i]);
      k.precio = 150 * k.nivel;
      game::dibujarCarta(c, k, 64 + 128 * i, 430, v, kTiempo, i == 1);
    }
    // The last two samples complete the second row in its seventh and eighth columns, at x = 832
    // and x = 960.
    game::dibujarCarta(c, cara(kMuestras[14]), 64 + 128 * 6, 430, game::Variante::HuecoVacioRival,
                       kTiempo);
    game::dibujarCarta(c, cara(kMuestras[15]), 64 + 128 * 7, 430, game::Variante::Ruleta, kTiempo);
    // Steps of 5 through the sixteen samples give 0, 5, 10, 15, 4, 9 and so on. As 5 and 16 share
    // no factor, the fourteen faces are all different; a table whose size is a multiple of 5 would
    // repeat them.
    for (int i = 0; i < 14; ++i)
      game::dibujarCarta(c, cara(kMuestras[(i * 5) % kN]), 57 + 70 * i, 672,
                         game::Variante::Alineacion, kTiempo);
  }
};

}  // namespace

// The new builder ignores the room number, so whichever room is entered next shows the card faces;
// that is why the scenario can name r_menu and still show no menu. It has to be installed before
// the room is entered. The lambda keeps a reference to g, which owns the engine that holds it.
void prepareCardsScreen(Game& g) {
  g.juego.g.tiempo = kTiempo;
  g.engine.setRoomBuilder([&g](int) {
    g.juego.crear<game::fondo>(512, 384, "Spr_fondo");
    g.engine.add(std::make_unique<muestraCartas>(), 0, 0);
  });
}

// Needs only a canvas, no running Game, and draws as many cards as a match has in its two lineups.
// Cards past the sixteenth start the samples again, so card 16 shows sample 0.
void drawTwentyTwoCards(platform::Canvas& c) {
  constexpr int kN = sizeof(kMuestras) / sizeof(kMuestras[0]);
  for (int i = 0; i < 22; ++i) {
    // Rows of 8, 8 and 6. The last is moved one column right, so its centres run from x = 192 to x
    // = 832, evenly about the middle at 512.
    int rowIndex = i / 8, col = i % 8;
    game::dibujarCarta(c, cara(kMuestras[i % kN]), 64 + 128 * col + (rowIndex == 2 ? 128 : 0),
                       130 + 254 * rowIndex, game::Variante::Mano, kTiempo);
  }
}

// The name must match exactly. A result of -1 means no such room and must not be passed on to
// enter.
int roomByName(const std::string& name) {
  for (int i = 0; i < game::kNumSalas; ++i)
    if (game::nombreSala(i) == name) return i;
  return -1;
}

// The list is built on the first call and lives until the program ends, so references and pointers
// into it stay valid. The functions in it capture nothing and work only on the Game they are
// given, which lets one entry serve several games.
const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"menu", "the main menu of a club with 12500 coins at level 7", game::r_menu, 60, club, {}},
      {"cards",
       "card faces of every position and frame tier, full and lineup size",
       game::r_menu,
       2,
       [](Game& g) {
         club(g);
         prepareCardsScreen(g);
       },
       {}},
      {"dialog", "the text input dialog open over the main menu, its default text selected",
       game::r_menu, 20, club,
       [](Game& g) {
         // Opened directly on the dialog, without going through a button of the menu. The id that
         // open returns is dropped, since nothing here waits for the answer.
         g.dialog.open("Nombre del equipo: ", "Atlético Sur", game::kLetrasNombreClub);
       }},
      {"versus",
       "matchmaking: both clubs with their shirts, names and levels",
       game::r_versus,
       30,
       [](Game& g) {
         club(g);
         // For each club the reply gives name, level, d1, c1 and c2, then come experience, coins
         // and match id. The player's part repeats what club wrote, 7, 1, 2 and 0 with 340 and
         // 12500, so that the reply and the save file agree; change them together.
         g.http.reply(
             "crearPartido",
             std::string(kClub) + "|7|1|2|0|Atlético Cabrales del Río|9|3|1|0|340|12500|9001|");
       },
       {}},
      {"match", "the match board in the snow: hand, two cards on the table, scoreboard",
       game::r_juegoCartas, 90,
       [](Game& g) {
         rival(g);
         g.http.reply("descargarPartido2", lineups());
       },
       [](Game& g) {
         matchInSnow(g);
         // First turn: the player attacks with midfielders and forwards.
         g.click(830, 620);
         g.click(830, 620);
         g.frames(2);
         // The presses go in pairs, a card at (160, 620) and then the slot it goes to, first at x
         // = 150 and then at x = 370. Each press runs a frame, so the game has handled one before
         // the next arrives.
         g.press(160, 620);
         g.press(150, 252);
         g.press(160, 620);
         g.press(370, 252);
         // And on to the forwards, so that the hand is full.
         g.click(830, 620);
       }},
      {"roulette", "the roulette of turn 1 some 40 frames into its spin, its card beside the wheel",
       game::r_juegoCartas, 40,
       [](Game& g) {
         rival(g);
         g.http.reply("descargarPartido2", lineups());
       },
       [](Game& g) {
         // A scripted reply arrives only at a poll after the request, so the board gets two frames
         // to receive the lineups before the turn is set up on top of them.
         g.frames(2);
         game::prepararMitadDeTurno(g.juego, 0);  // two cards in the player's slots
         g.click(512, 252);                       // the ball
         g.frames(300);                           // the computer's five steps at x1
       }},
      {"roulette_outcome",
       "the roulette of turn 1 just after it stopped: the outcome written on its card",
       game::r_juegoCartas, 230,
       [](Game& g) {
         rival(g);
         g.http.reply("descargarPartido2", lineups());
       },
       [](Game& g) {
         // The same steps as in the roulette scenario. Only the frame count differs, 230 against
         // 40, which gives the wheel time to stop.
         g.frames(2);
         game::prepararMitadDeTurno(g.juego, 0);
         g.click(512, 252);
         g.frames(300);
       }},
      {"analysis",
       "the analysis of a 5-2 win lifting a level-2 club to level 3, after the fill",
       game::r_analisis,
       200,
       [](Game& g) {
         club(g);
         // Must follow club, whose 340 and 7 these two lines replace. The 5-2 result comes from gf
         // and gc in the PART section further down.
         g.writeNumber(cfg::exp.seccion, cfg::exp.nombre, 4800);
         g.writeNumber(cfg::nivel.seccion, cfg::nivel.nombre, 2);
         g.writeNumber("PART", "ataque", 3);
         g.writeNumber("PART", "defensa", 2);
         g.writeNumber("PART", "gf", 5);
         g.writeNumber("PART", "gc", 2);
       },
       {}},
      {"facebook",
       "the Facebook offer: the dialog, its warning and both answers",
       game::r_facebook,
       30,
       club,
       {}},
      {"squad",
       "the squad screen: a 4-4-2 lineup above, the bench below with its second card selected",
       game::r_gestionMazo, 20,
       [](Game& g) {
         club(g);
         g.http.reply("organizarMazo2", plantilla(true));
       },
       [](Game& g) {
         // The squad has to arrive before there is a card to press, hence the frames first. The
         // same holds for the lineup notice below.
         g.frames(3);
         g.press(352, 640);
       }},
      {"lineup_notice", "the lineup notice after leaving the squad with ten in the lineup",
       game::r_gestionMazo, 40,
       [](Game& g) {
         club(g);
         g.http.reply("organizarMazo2", plantilla(false));
       },
       [](Game& g) {
         g.frames(3);
         // The point comes from the squad screen's own layout constants, so the click follows the
         // exit button if it is moved.
         g.click(game::mazo::kSalirX, game::mazo::kSalirY);
       }},
      {"chests",
       "the chest shop: seven chests with their prices and level ranges",
       game::r_cofres,
       30,
       club,
       {}},
      {"chest_open",
       "a chest opened: the new card in the middle after its summon",
       game::r_abrirCofre,
       90,
       [](Game& g) {
         club(g);
         // The card in the reply has level 23, inside this range of 20 to 25; keep it there when
         // changing either.
         g.writeNumber("CARTA", "MIN", 20);
         g.writeNumber("CARTA", "MAX", 25);
         g.http.reply("cofre2", "23|90|Valdivieso|3|2|");
       },
       {}},
      {"shirt_editor",
       "the shirt editor with the club's shirt, colours and name loaded",
       game::r_camisetas,
       30,
       [](Game& g) {
         club(g);
         // The three numbers repeat the d1, c1 and c2 that club saves, so the downloaded shirt is
         // the same as the stored one.
         g.http.reply("descargarCamiseta", std::string(kClub) + "|1|2|0|");
       },
       {}},
      {"league",
       "the league table of ten clubs",
       game::r_clasificacion,
       30,
       [](Game& g) {
         club(g);
         g.http.reply("cartasClasificacion", clasificacion());
       },
       {}},
      {"home_results",
       "five home results: wins, a draw and losses",
       game::r_partidosCasa,
       30,
       [](Game& g) {
         club(g);
         g.http.reply("partidosCasa", partidosCasa());
       },
       {}},
  };
  return all;
}

// The name must match exactly, and the result is null when none does. The pointer leads into the
// static list, so the caller must not delete it.
const Scenario* findScenario(const std::string& name) {
  for (const auto& s : scenarios())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace headless
