// The wire's description (protocol/wire.h) against both ends of the wire: the
// real server takes exactly the queries it describes and answers in its
// layouts; the real client, walked through every screen that talks to that
// server, sends only queries it describes with values the server takes, and
// reads every reply by the layout's field names (a read off the layout throws).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "cartas/server/embedded.h"
#include "game/net/indice.h"
#include "game/shell/claves.h"
#include "game/shell/guardado.h"
#include "platform/curl/curl_http.h"
#include "protocol/chests.h"
#include "protocol/wire.h"
#include "tests/support/harness.h"

namespace {

constexpr const char* kAcceso = "wire1";

struct Carpeta {
  Carpeta() {
    ruta = (std::filesystem::temp_directory_path() / "cartasfc-wire-XXXXXX").string();
    ruta = mkdtemp(ruta.data());
  }
  ~Carpeta() { std::filesystem::remove_all(ruta); }
  std::string ruta;
};

struct Servidor {
  Carpeta datos;
  std::unique_ptr<server::Embedded> servidor = server::Embedded::start({datos.ruta, kAcceso});
  platform::CurlHttpClient curl{{servidor->certificatePem(), "", 10, 5}};
  std::string base = "127.0.0.1:" + std::to_string(servidor->port());

  // One GET; the status is 0 for a 2xx reply, else the HTTP status.
  std::pair<int, std::string> pedir(const std::string& endpoint, const std::string& consulta) {
    const int id = curl.get("https://" + base + "/resources/prueba/kalto/" + endpoint +
                            ".php?valid=" + kAcceso + consulta);
    std::vector<platform::HttpEvent> eventos;
    for (int i = 0; i < 5000; ++i) {
      curl.poll(eventos);
      for (const auto& e : eventos)
        if (e.id == id) return {e.status, e.body};
      eventos.clear();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {-1, ""};
  }
};

std::vector<std::string> campos(const std::string& cuerpo, std::string* resto) {
  std::vector<std::string> out;
  std::size_t inicio = 0;
  for (std::size_t bar; (bar = cuerpo.find('|', inicio)) != std::string::npos; inicio = bar + 1)
    out.push_back(cuerpo.substr(inicio, bar - inicio));
  *resto = cuerpo.substr(inicio);
  return out;
}

// Whether a reply is in the endpoint's layout: whole records, each field of its kind.
void enSuForma(const protocol::Endpoint& e, const std::string& cuerpo) {
  SCOPED_TRACE(std::string(e.name) + " answered " + cuerpo.substr(0, 200));
  std::string resto;
  auto f = campos(cuerpo, &resto);
  const std::size_t n = e.record.size();
  EXPECT_EQ(resto, e.form == protocol::Form::ListUntilFin ? "fin" : "");
  ASSERT_EQ(f.size() % n, 0u);
  if (e.form == protocol::Form::Fixed || e.form == protocol::Form::Ignored) {
    EXPECT_EQ(f.size(), n * static_cast<std::size_t>(e.records));
  }
  for (std::size_t i = 0; i < f.size(); ++i) {
    const protocol::Field& campo = e.record[i % n];
    if (campo.kind == protocol::Kind::Text) continue;
    const std::string& v = f[i];
    bool digitos = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
    EXPECT_TRUE(digitos) << campo.name << " = '" << v << "'";
  }
}

constexpr const char* kSinClave = "";  // from `valor`: leave the key out

// A query of the endpoint with each key set by `valor` (per-card keys for the given cards).
std::string consulta(
    const protocol::Endpoint& e,
    const std::function<std::string(const protocol::Key&, std::size_t carta)>& valor,
    std::size_t cartas) {
  std::string q;
  for (std::size_t i = 0; i < e.keys.size(); ++i) {
    const protocol::Key& k = e.keys[i];
    if (!k.perCard) {
      std::string v = valor(k, 0);
      if (v != kSinClave) q += "&" + std::string(k.name) + "=" + v;
      continue;
    }
    std::size_t fin = i;
    while (fin < e.keys.size() && e.keys[fin].perCard) ++fin;
    for (std::size_t c = 1; c <= cartas; ++c)
      for (std::size_t j = i; j < fin; ++j)
        q += "&" + std::string(e.keys[j].name) + std::to_string(c) + "=" + valor(e.keys[j], c);
    i = fin - 1;
  }
  return q;
}

TEST(Cable, TheServerTakesWhatTheWireDescribesAndAnswersInItsLayouts) {
  Servidor s;
  // Each endpoint meets a fresh account with an open match, so that what one
  // endpoint's requests store (a result, a purchase) leaves the next alone.
  std::string jugador, idPartido, resto;
  std::vector<std::pair<std::string, std::string>> cartas;
  long long siguiente = 4242000001;
  auto nuevaCuenta = [&] {
    jugador = std::to_string(siguiente++);
    ASSERT_EQ(s.pedir("crearIdentidad", "&idJugador=" + jugador).first, 0);
    idPartido = campos(s.pedir("crearPartido", "&idJugador=" + jugador).second, &resto).at(12);
    // The squad as it is, to save it unchanged.
    auto mazo = campos(s.pedir("organizarMazo2", "&idJugador=" + jugador).second, &resto);
    cartas.clear();
    for (std::size_t i = 0; i + 1 < mazo.size(); i += 8) cartas.emplace_back(mazo[i], mazo[i + 1]);
  };

  // A value the server takes for each key: the account's own ids and squad,
  // and for numbers their lowest or highest accepted value.
  auto valido = [&](bool alto) {
    return [&, alto](const protocol::Key& k, std::size_t carta) -> std::string {
      if (k.name == "idJugador") return jugador;
      if (k.name == "idJugadorFB") return "9" + jugador;
      if (k.name == "idPartido") return idPartido;
      if (k.name == "nombre") return "Los%20Tigres";
      if (k.name == "c") return cartas.at(carta - 1).first;
      if (k.name == "e") return cartas.at(carta - 1).second;
      if (k.name == "total") return std::to_string(cartas.size());
      // One of the shop's chests.
      if (k.name == "min") return std::to_string(protocol::kChests[0].minLevel);
      if (k.name == "max") return std::to_string(protocol::kChests[0].maxLevel);
      return std::to_string(alto ? k.max : k.min);
    };
  };
  for (const auto& e : protocol::kEndpoints) {
    SCOPED_TRACE(std::string(e.name));
    nuevaCuenta();
    for (bool alto : {false, true}) {
      auto r = s.pedir(std::string(e.name), consulta(e, valido(alto), cartas.size()));
      ASSERT_EQ(r.first, 0) << "with the " << (alto ? "highest" : "lowest") << " values";
      enSuForma(e, r.second);
    }
    // Each key missing, or beyond its range, is refused.
    for (const auto& k : e.keys) {
      if (k.perCard || k.name == e.countKey) continue;
      auto sin = [&](const protocol::Key& x, std::size_t c) {
        return x.name == k.name ? std::string(kSinClave) : valido(false)(x, c);
      };
      EXPECT_EQ(s.pedir(std::string(e.name), consulta(e, sin, cartas.size())).first, 400) << k.name;
      if (k.kind == protocol::Kind::Number) {
        auto fuera = [&](const protocol::Key& x, std::size_t c) {
          return x.name == k.name ? std::to_string(k.max + 1) : valido(false)(x, c);
        };
        EXPECT_EQ(s.pedir(std::string(e.name), consulta(e, fuera, cartas.size())).first, 400)
            << k.name;
      }
    }
  }
}

TEST(Cable, TheClientSendsOnlyWhatTheWireDescribesAndReadsItsLayouts) {
  Servidor s;
  testing_support::Harness h{7, game::Config{s.base, kAcceso}};
  h.server.forwardTo(&s.curl);
  auto esperar = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      h.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  // Every screen that talks to the server, in the order a player meets them,
  // so that each finds what the ones before stored.
  const game::Sala salas[] = {
      game::r_sinFacebook,   game::r_versus,       game::r_juegoCartas,   game::r_gestionMazo,
      game::r_guardarMazo,   game::r_abrirCofre,   game::r_camisetas,     game::r_guardarCamiseta,
      game::r_clasificacion, game::r_partidosCasa, game::r_partidosFuera, game::r_finalizarPartido,
      game::r_conFacebook};
  for (game::Sala sala : salas) {
    if (sala == game::r_conFacebook) {
      // As the social login leaves it.
      game::Guardado gd(h.ini());
      gd.escribir(game::claves::config::idJugadorFB, h.social.user);
    }
    h.start(sala);
    esperar(150);
  }
  std::map<std::string, int> vistos;
  for (const auto& r : h.server.requests()) {
    SCOPED_TRACE(r.url);
    const protocol::Endpoint* e = protocol::find(r.endpoint);
    ASSERT_NE(e, nullptr);
    ++vistos[r.endpoint];
    ASSERT_FALSE(r.query.empty());
    EXPECT_EQ(r.query[0].first, "valid");
    for (std::size_t i = 1; i < r.query.size(); ++i) {
      const auto& [clave, valor] = r.query[i];
      std::string nombre = clave;
      const protocol::Key* k = protocol::findKey(*e, nombre);
      if (!k) {  // a per-card key: its name and the card's number
        nombre = clave.substr(0, clave.find_first_of("0123456789"));
        k = protocol::findKey(*e, nombre);
        ASSERT_TRUE(k && k->perCard) << clave;
      }
      EXPECT_TRUE(protocol::acceptable(*k, valor)) << clave << " = " << valor;
    }
  }
  for (const auto& e : protocol::kEndpoints) EXPECT_GE(vistos[std::string(e.name)], 1) << e.name;
}

}  // namespace
