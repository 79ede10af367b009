/*
 * Checks the request handling shared by the screens' controllers, using a probe controller that
 * salaConSonda puts alone in a room. The tests hold back the server's answer with silence, then
 * complete requests by id and step frames, watching the probe's contador, descarga and atendidas
 * along with the room entries. They cover the time limit and restart, which completions count as a
 * reply, and the waiting spinner. A last test checks the endpoint index itself against the
 * protocol's endpoint list.
 */
#include <gtest/gtest.h>

#include "game/net/indice.h"
#include "tests/net/sonda.h"

using game::Espera;
using net_test::salaConSonda;
using net_test::sondaControlador;
using testing_support::Harness;

namespace {

// The endpoint index rows whose limits the probe borrows, one for each limit.
struct CasoLimite {
  // The row name and the endpoint on the wire can differ: descargarCofre asks cofre2. The row is
  // looked up by the first and requests are counted by the second.
  const char* controlador;
  game::Sala sala;
  const char* endpoint;
  int limite;
};
const CasoLimite kLimites[] = {
    {"descargarCofre", game::r_abrirCofre, "cofre2", 1000},
    {"guardarMazo", game::r_guardarMazo, "guardarMazo", 1500},
};

TEST(Controlador, WithoutAReplyTheScreenRestartsInTheFrameAfterItsLimitAndAgainAsLate) {
  for (const auto& c : kLimites) {
    Harness h;
    // The room builder keeps a reference to this row and uses it again on each entry, so the row
    // has to outlive the test's frames; a local copy made in a narrower scope would not.
    const auto& fila = *game::entradaIndice(c.controlador);
    ASSERT_EQ(fila.limite, c.limite) << c.controlador;
    h.server.silence(c.endpoint);
    salaConSonda(h, c.sala, fila);
    h.start(c.sala);
    const long entrada = h.entries();
    // With a limit of 1000, the first round waits through frame 1000 and re-enters in frame 1001,
    // making two requests. The second round repeats this from the restart and makes three, which
    // shows that the counter began again at zero.
    for (int vuelta = 1; vuelta <= 2; ++vuelta) {
      h.frames(c.limite);
      EXPECT_EQ(h.entries(), entrada + vuelta - 1) << c.controlador << " waited " << c.limite;
      h.frames(1);
      EXPECT_EQ(h.entries(), entrada + vuelta) << c.controlador << " frame " << c.limite + 1;
      EXPECT_EQ(h.room(), c.sala);
      EXPECT_EQ(h.server.requestsTo(c.endpoint).size(), static_cast<std::size_t>(vuelta + 1));
    }
  }
}

TEST(Controlador, ALateCompletionOfTheRestartedScreensRequestIsIgnored) {
  Harness h;
  h.server.silence("cofre2");
  salaConSonda(h, game::r_abrirCofre, game::fila("descargarCofre"));
  h.start(game::r_abrirCofre);
  // Ids are copied as plain numbers, since the restart in frame 1001 makes a newer request the
  // last one.
  const int vieja = h.server.last("cofre2")->id;
  h.frames(1001);
  const int nueva = h.server.last("cofre2")->id;
  ASSERT_NE(vieja, nueva);

  h.server.complete(vieja, 0, "old|");
  h.frames(3);
  // The probe is looked up after the restart, because entering the room again builds a new one. It
  // must show no trace of the old request's reply and keep its spinner.
  auto* sonda = h.find<sondaControlador>();
  EXPECT_EQ(sonda->atendidas, 0);
  EXPECT_EQ(sonda->descarga, 0);
  EXPECT_FALSE(h.sprites("Spr_wait").empty());

  h.server.complete(nueva, 0, "new|");
  h.frames(1);
  EXPECT_EQ(sonda->atendidas, 1);
  EXPECT_EQ(sonda->leido, "new|");
}

TEST(Controlador, FailedCompletionsAndOtherRequestsAreIgnoredAndTheLimitStillDecides) {
  Harness h;
  h.server.silence("cofre2");
  salaConSonda(h, game::r_abrirCofre, game::fila("descargarCofre"));
  h.start(game::r_abrirCofre);
  const long entrada = h.entries();
  const int id = h.server.last("cofre2")->id;
  // A non-zero result is ignored even when a full body comes with it, and the third completion
  // carries an id this screen did not send. None of them may stop or reset the counter, so it
  // reaches 1000 and the restart comes on time.
  h.server.complete(id, 1, "1|2|3|4|5|");
  h.server.complete(id, -28, "");
  h.server.complete(id + 1000, 0, "1|2|3|4|5|");
  h.frames(1000);
  auto* sonda = h.find<sondaControlador>();
  EXPECT_EQ(sonda->atendidas, 0);
  EXPECT_EQ(sonda->contador, 1000);
  EXPECT_EQ(h.entries(), entrada);
  EXPECT_TRUE(h.texts().empty());  // no error text, only the spinner
  h.frames(1);
  EXPECT_EQ(h.entries(), entrada + 1);
}

TEST(Controlador, AReplyBeforeTheLimitIsHandledOnceInTheNextFrameAndTheCounterStops) {
  Harness h;
  h.server.silence("cofre2");
  salaConSonda(h, game::r_abrirCofre, game::fila("descargarCofre"));
  h.start(game::r_abrirCofre);
  const long entrada = h.entries();
  // One frame short of the limit of 1000, the latest moment at which this test can answer with a
  // frame to spare.
  h.frames(999);
  auto* sonda = h.find<sondaControlador>();
  const int id = h.server.last("cofre2")->id;
  h.server.complete(id, 0, "");  // an empty body still counts as a reply
  h.server.complete(id, 0, "second|");
  // Completing a request does not run the handler: descarga stays 0 until the next frame, which
  // handles the reply and leaves it at 2. The empty text in leido later shows that the first
  // completion won over "second|".
  EXPECT_EQ(sonda->descarga, 0);
  h.frames(1);
  EXPECT_EQ(sonda->atendidas, 1);
  EXPECT_EQ(sonda->descarga, 2);
  // The frame that handles the reply no longer counts, so contador stays at 999. The 3000 frames
  // that follow would otherwise cross the limit and restart the room.
  EXPECT_EQ(sonda->contador, 999);
  EXPECT_TRUE(h.sprites("Spr_wait").empty());
  h.frames(3000);
  EXPECT_EQ(sonda->atendidas, 1);
  EXPECT_EQ(sonda->leido, "");
  EXPECT_EQ(sonda->contador, 999);
  EXPECT_EQ(h.entries(), entrada);
  EXPECT_EQ(h.server.requestsTo("cofre2").size(), 1u);
}

struct CasoEspera {
  Espera espera;
  bool spinner;
  float y;
  bool velo;
};

TEST(Controlador, TheSpinnerTurnsOneImageEveryFiveFramesWhereItsPlacementSays) {
  const CasoEspera casos[] = {
      {Espera::Centro, true, 384, false},
      {Espera::AlturaPropia, true, 200, false},  // the probe stands at y 200
      {Espera::VeloNegro, true, 384, true},
      {Espera::Ninguna, false, 0, false},
  };
  for (const auto& c : casos) {
    Harness h;
    h.server.silence("descargarCamiseta");
    salaConSonda(h, game::r_camisetas, game::fila("descargarCamiseta"), c.espera);
    h.start(game::r_camisetas);
    // The expected image wraps around the sprite's own frame count; the check for zero below
    // avoids a division by zero when the sprite reports no frames.
    const int imagenes = h.canvas.sprite("Spr_wait").frames;
    int pasos = 0;
    // These are total frames since the start, so each pass runs only the difference. From 10 to 33
    // it runs 23, and 33 / 5 gives image 6; the pairs 4 and 5, 9 and 10, 59 and 60 sit on either
    // side of a change.
    for (int n : {0, 4, 5, 9, 10, 33, 59, 60, 61}) {
      h.frames(n - pasos);
      pasos = n;
      const auto spin = h.sprites("Spr_wait");
      if (!c.spinner) {
        EXPECT_TRUE(spin.empty());
        continue;
      }
      ASSERT_EQ(spin.size(), 1u);
      EXPECT_EQ(spin[0].x, 512);
      EXPECT_EQ(spin[0].y, c.y);
      EXPECT_EQ(spin[0].frame, imagenes > 0 ? (n / 5) % imagenes : n / 5) << "after " << n;
    }
    const auto velo = h.sprites("Spr_bloqueNegro");
    if (!c.velo) {
      EXPECT_TRUE(velo.empty());
      continue;
    }
    ASSERT_EQ(velo.size(), 1u);
    const auto& info = h.canvas.sprite("Spr_bloqueNegro");
    EXPECT_FLOAT_EQ(velo[0].alpha, 0.8f);
    // Scale times the sprite's own size gives the drawn size, so the veil must cover the full 1024
    // by 768 screen whatever size its art has.
    EXPECT_FLOAT_EQ(velo[0].xscale * info.width, 1024);
    EXPECT_FLOAT_EQ(velo[0].yscale * info.height, 768);
    EXPECT_EQ(velo[0].x, 512);
    EXPECT_EQ(velo[0].y, 384);
    // The veil lies under the spinner.
    const auto& d = h.drawn();
    // A sprite that was not drawn gets the list's size, past every real position, so a missing
    // veil fails the comparison.
    auto pos = [&](const char* s) {
      for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i].sprite == s) return i;
      return d.size();
    };
    EXPECT_LT(pos("Spr_bloqueNegro"), pos("Spr_wait"));
  }
}

TEST(IndiceExtremos, EveryEndpointOfTheServerHasItsRowWithOneOfTheTwoLimits) {
  // An endpoint may have several rows but needs at least one, and each of its rows is checked for
  // its limit.
  for (const auto& w : protocol::kEndpoints) {
    const std::string_view e = w.name;
    int filas = 0;
    for (const auto& f : game::kIndice)
      if (f.nombre == e) {
        ++filas;
        EXPECT_TRUE(f.limite == 1000 || f.limite == 1500) << e;
      }
    EXPECT_GE(filas, 1) << e;
  }
  EXPECT_EQ(game::fila("verificarIdentidadSF").sala, game::r_sinFacebook);
}

}  // namespace
