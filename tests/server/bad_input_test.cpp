// Requests the server must refuse: each gets a 4xx and leaves every table as it was.

#include <gtest/gtest.h>

#include "support.h"

using namespace testing_server;

namespace {

// One request and the status it must get. The path and the query are kept apart because the query
// goes out exactly as written, apart from its placeholders, so a case can leave out, repeat or
// garble any field.
struct BadCase {
  const char* why;
  const char* endpoint;
  // "$C" stands for the id of a card in the prepared player's squad, so that squad cases fail for
  // the fault they name and not for an unknown card.
  std::string query;  // complete query; "$P" is the prepared player, "$A" the access value
  int status;
};

// Readable names in failure messages.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.why; }

// Fills the placeholders in one at a time, replacing every occurrence. Text right after a
// placeholder stays, which is how the suffix case works: "valid=$Ax" becomes the access value
// followed by an x, and "$A$A" becomes the value twice.
std::string expand(std::string q, const std::string& player, const std::string& card) {
  for (auto [key, value] :
       {std::pair<std::string, std::string>{"$P", player}, {"$A", kAccess}, {"$C", card}}) {
    // The search starts again from the front after each replacement, so a value must never contain
    // its own placeholder, or the loop would not end.
    for (std::size_t at; (at = q.find(key)) != std::string::npos;) q.replace(at, key.size(), value);
  }
  return q;
}

// A valid set of result fields to append after a player id, hence the leading "&". It has to stay
// above kCases, which uses it: globals of one source file are initialised in the order they are
// defined.
const std::string kFinish = "&g1=1&g2=0&exp=10&resul=0&nivel=1&dinero=100&aumento=0";

// The status separates the kinds of refusal: 403 for a missing or wrong access value, 400 for a
// malformed request, 404 for an unknown player or match, and 409 for a squad upload that is well
// formed but not acceptable, such as a lineup of one. A repeated access key is 400, not 403,
// because the duplicate itself is the fault. To test one rule, keep the other fields of a new row
// valid. Several rows sit just past a limit, such as a squad total of 301 or a price of
// 1000000000001.
const std::vector<BadCase> kCases = {
    // The access value.
    {"no access value", "crearIdentidad", "idJugador=123450000001", 403},
    {"wrong access value", "crearIdentidad", "valid=kAlt1&idJugador=123450000001", 403},
    {"empty access value", "cofre2", "valid=&idJugador=$P&max=15&min=10&precio=1", 403},
    {"access value with a suffix", "cofre2", "valid=$Ax&idJugador=$P&max=15&min=10&precio=1", 403},
    {"access value cut short", "crearIdentidad", "valid=kAlt&idJugador=123450000001", 403},
    {"access value given twice over", "cofre2", "valid=$A$A&idJugador=$P&max=15&min=10&precio=1",
     403},
    {"access value in other case", "cofre2", "valid=KALT0&idJugador=$P&max=15&min=10&precio=1",
     403},
    {"access value twice", "crearIdentidad", "valid=$A&valid=$A&idJugador=123450000001", 400},
    // Missing and duplicated keys.
    {"missing player id", "crearIdentidad", "valid=$A", 400},
    {"missing price", "cofre2", "valid=$A&idJugador=$P&max=15&min=10", 400},
    {"missing result field", "finalizarPartido",
     "valid=$A&idJugador=$P&g1=1&g2=0&exp=10&resul=0&nivel=1&dinero=100", 400},
    {"missing social id", "comprobarFacebook", "valid=$A&idJugador=$P", 400},
    {"missing name", "guardarCamiseta", "valid=$A&idJugador=$P&d1=1&c1=1&c2=1", 400},
    {"duplicated min", "cofre2", "valid=$A&idJugador=$P&max=15&min=10&min=10&precio=1", 400},
    {"duplicated player id", "guardarCamiseta",
     "valid=$A&idJugador=$P&idJugador=$P&d1=1&c1=1&c2=1&nombre=x", 400},
    {"duplicated card pair", "guardarMazo",
     "valid=$A&idJugador=$P&c1=$C&e1=1&c1=$C&e1=1&dinero=5&total=1", 400},
    {"unexpected key", "crearIdentidad", "valid=$A&idJugador=$P&extra=1", 400},
    {"empty pair", "crearIdentidad", "valid=$A&&idJugador=$P", 400},
    {"key without value sign", "crearIdentidad", "valid=$A&idJugador", 400},
    // "|" and line breaks.
    {"bar in a name", "guardarCamiseta", "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=Los%7CTigres",
     400},
    {"raw bar in a name", "guardarCamiseta", "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=a|b",
     400},
    {"line feed in a name", "guardarCamiseta", "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=a%0Ab",
     400},
    {"bidirectional override in a name", "guardarCamiseta",
     "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=Real%E2%80%AEoreiV", 400},
    {"zero-width space in a name", "guardarCamiseta",
     "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=Real%E2%80%8BNorte", 400},
    {"byte order mark in a name", "guardarCamiseta",
     "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=%EF%BB%BFReal", 400},
    {"carriage return in a name", "guardarCamiseta",
     "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=a%0Db", 400},
    {"line separator in a name", "guardarCamiseta",
     "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=a%E2%80%A8b", 400},
    {"bar in a number", "cofre2", "valid=$A&idJugador=$P&max=15&min=10&precio=100%7C", 400},
    {"line feed in an id", "crearIdentidad", "valid=$A&idJugador=$P%0A", 400},
    // Huge and out-of-range numbers.
    {"huge price", "cofre2", "valid=$A&idJugador=$P&max=15&min=10&precio=99999999999999999999999",
     400},
    {"price beyond the coin ceiling", "cofre2",
     "valid=$A&idJugador=$P&max=15&min=10&precio=1000000000001", 400},
    {"level range above the top", "cofre2", "valid=$A&idJugador=$P&max=100&min=10&precio=1", 400},
    {"level range upside down", "cofre2", "valid=$A&idJugador=$P&max=10&min=15&precio=1", 400},
    {"level zero", "cofre2", "valid=$A&idJugador=$P&max=0&min=0&precio=1", 400},
    {"a hundred goals", "finalizarPartido",
     "valid=$A&idJugador=$P&g1=100&g2=0&exp=10&resul=0&nivel=1&dinero=100&aumento=0", 400},
    {"result code 3", "finalizarPartido",
     "valid=$A&idJugador=$P&g1=1&g2=0&exp=10&resul=3&nivel=1&dinero=100&aumento=0", 400},
    {"design 27", "guardarCamiseta", "valid=$A&idJugador=$P&d1=27&c1=1&c2=1&nombre=x", 400},
    {"colour 25", "guardarCamiseta", "valid=$A&idJugador=$P&d1=1&c1=25&c2=1&nombre=x", 400},
    {"squad count above the limit", "guardarMazo", "valid=$A&idJugador=$P&dinero=5&total=301", 400},
    {"21-digit player id", "crearIdentidad", "valid=$A&idJugador=123456789012345678901", 400},
    {"huge match id", "descargarPartido2", "valid=$A&idPartido=99999999999999999999", 400},
    // Non-digits.
    {"letter in an id", "crearIdentidad", "valid=$A&idJugador=12a45", 400},
    {"negative id", "crearIdentidad", "valid=$A&idJugador=-12345", 400},
    {"id of zeros", "crearIdentidad", "valid=$A&idJugador=000", 400},
    {"empty id", "crearIdentidad", "valid=$A&idJugador=", 400},
    {"space before an id", "crearIdentidad", "valid=$A&idJugador=%20$P", 400},
    {"negative price", "cofre2", "valid=$A&idJugador=$P&max=15&min=10&precio=-1", 400},
    {"fractional price", "cofre2", "valid=$A&idJugador=$P&max=15&min=10&precio=1.5", 400},
    {"signed price", "cofre2", "valid=$A&idJugador=$P&max=15&min=10&precio=%2B5", 400},
    {"exponent coins", "finalizarPartido",
     "valid=$A&idJugador=$P&g1=1&g2=0&exp=10&resul=0&nivel=1&dinero=1e5&aumento=0", 400},
    {"flag 2 in a squad", "guardarMazo", "valid=$A&idJugador=$P&c1=$C&e1=2&dinero=5&total=1", 400},
    {"match id of letters", "descargarPartido2", "valid=$A&idPartido=abc", 400},
    // Bad percent-encoding and bad UTF-8.
    {"escape with non-hex digits", "guardarCamiseta",
     "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=%ZZ", 400},
    {"escape cut short", "guardarCamiseta", "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=ab%4",
     400},
    {"lone percent sign", "guardarCamiseta", "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=%", 400},
    {"escaped key", "crearIdentidad", "valid=$A&id%4Augador=$P", 200 /* decodes to idJugador */},
    {"truncated UTF-8", "guardarCamiseta", "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=a%C3", 400},
    {"overlong UTF-8", "guardarCamiseta", "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=%C0%AF",
     400},
    {"NUL in a name", "guardarCamiseta", "valid=$A&idJugador=$P&d1=1&c1=1&c2=1&nombre=a%00b", 400},
    // Structure of the squad upload.
    {"fewer pairs than the count", "guardarMazo",
     "valid=$A&idJugador=$P&c1=$C&e1=1&dinero=5&total=2", 400},
    {"more pairs than the count", "guardarMazo",
     "valid=$A&idJugador=$P&c1=$C&e1=1&c2=1&e2=0&dinero=5&total=1", 400},
    {"a card without its flag", "guardarMazo", "valid=$A&idJugador=$P&c1=$C&x1=1&dinero=5&total=1",
     400},
    {"a lineup of one", "guardarMazo", "valid=$A&idJugador=$P&c1=$C&e1=1&dinero=5&total=1", 409},
    {"an empty squad", "guardarMazo", "valid=$A&idJugador=$P&dinero=5&total=0", 409},
    // Unknown players and matches create nothing.
    {"squad of an unknown player", "organizarMazo2", "valid=$A&idJugador=777000000001", 404},
    {"chest for an unknown player", "cofre2",
     "valid=$A&idJugador=777000000001&max=15&min=10&precio=1", 404},
    {"match for an unknown player", "crearPartido", "valid=$A&idJugador=777000000001", 404},
    {"result of an unknown player", "finalizarPartido", "valid=$A&idJugador=777000000001" + kFinish,
     404},
    {"shirt of an unknown player", "guardarCamiseta",
     "valid=$A&idJugador=777000000001&d1=1&c1=1&c2=1&nombre=x", 404},
    {"table of an unknown player", "cartasClasificacion", "valid=$A&idJugador=777000000001", 404},
    {"unknown match", "descargarPartido2", "valid=$A&idPartido=987654321", 404},
};

// All cases share one server, one player and one card, prepared once for the suite. That works
// because every case must leave the tables unchanged, so none depends on which ran before it.
class BadInput : public ::testing::TestWithParam<BadCase> {
 protected:
  static void SetUpTestSuite() {
    server_ = new TestServer();
    player_ = newPlayerId();
    // The identity comes first because crearPartido answers 404 for a player the server does not
    // know.
    server_->call("crearIdentidad", "idJugador=" + player_);
    server_->call("crearPartido", "idJugador=" + player_);
    // Any card of the squad will do. front() needs the squad to have at least one.
    card_ = std::to_string(squadOf(*server_, player_).front().id);
  }
  static void TearDownTestSuite() {
    delete server_;
    // Cleared so that no stale pointer outlives the server.
    server_ = nullptr;
  }
  static TestServer* server_;
  static std::string player_, card_;
};
TestServer* BadInput::server_ = nullptr;
std::string BadInput::player_, BadInput::card_;

TEST_P(BadInput, IsRefusedAndChangesNothing) {
  const BadCase& c = GetParam();
  // Taken before every request and not once for the suite, so a case that does change something is
  // blamed itself and not the ones after it.
  std::string before = server_->snapshot();
  // raw() is given the whole query, access value included or left out as the case says, while the
  // setup's call() is passed none.
  Response r = server_->raw(c.endpoint, expand(c.query, player_, card_));
  EXPECT_EQ(r.status, c.status) << r.body;
  // An escaped key is still the key: the one well-formed case, an existing
  // player's identity, which changes nothing either.
  if (c.status != 200) {
    // A refusal must not contain a bar, even when the request did: a body echoing the name "a|b"
    // would fail here.
    EXPECT_EQ(r.body.find('|'), std::string::npos);
  }
  // The status alone is not enough, since a request could be refused after part of it had been
  // written.
  EXPECT_EQ(server_->snapshot(), before);
}

// Builds each test's name from its description, because gtest accepts only letters, digits and
// underscores there. Other characters are dropped and the next letter is capitalised: "21-digit
// player id" becomes 21DigitPlayerId. Names must be unique within the suite, so two descriptions
// may not differ only in punctuation.
INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                           std::string n;
                           bool up = true;
                           for (char ch : std::string(info.param.why)) {
                             if (std::isalnum(static_cast<unsigned char>(ch))) {
                               n += up ? static_cast<char>(std::toupper(ch)) : ch;
                               up = false;
                             } else {
                               up = true;
                             }
                           }
                           return n;
                         });

// Uses a server of its own and compares one snapshot after both requests, so neither may change
// anything.
TEST(BadRequestLine, OversizedRequestsAndUnknownEndpointsAreRefused) {
  TestServer s;
  std::string before = s.snapshot();
  // 20000 digits make the request line itself too long. The expected 431 shows that size is what
  // stops it, whereas the 21-digit id in the table gets 400.
  std::string huge(20000, '1');
  Response r = s.client().get(std::string(kGame) + "crearIdentidad.php?valid=" + kAccess +
                              "&idJugador=" + huge);
  EXPECT_EQ(r.status, 431);
  EXPECT_EQ(s.client().get("/resources/prueba/kalto/noExiste.php?valid=kAlt0").status, 404);
  EXPECT_EQ(s.snapshot(), before);
}

}  // namespace
