// Request framing as RFC 9112 has it: a message whose end two parsers could
// place differently is refused, and nothing after it on the connection is
// served. Behind a proxy (plain HTTP) anything else is request smuggling.

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <string>

#include "support.h"

using namespace testing_server;

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Sends `bytes` and returns everything the server sends until it closes.
std::string exchangeRaw(std::uint16_t port, const std::string& bytes) {
  asio::io_context ioc;
  tcp::socket sock(ioc);
  sock.connect({asio::ip::make_address("127.0.0.1"), port});
  timeval limit{5, 0};
  setsockopt(sock.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  // Everything goes out in one piece, so the server may already hold the second request while it
  // judges the first.
  asio::write(sock, asio::buffer(bytes));
  std::string out;
  char buf[4096];
  boost::system::error_code ec;
  // End of file and errors both end the loop, and the caller gets whatever arrived until then.
  for (std::size_t n; (n = sock.read_some(asio::buffer(buf), ec)) > 0 && !ec;) out.append(buf, n);
  return out;
}

// The space after the version matters: a status line has one there, whereas a request line ends
// with the version, so an echoed request would not be counted.
int statusLines(const std::string& s) {
  int n = 0;
  for (std::size_t at = 0; (at = s.find("HTTP/1.1 ", at)) != std::string::npos; ++at) ++n;
  return n;
}

// Each header line must bring its own line ending, since the tests add only the blank line. `what`
// labels failures.
struct Framing {
  const char* what;
  const char* headers;  // between the request line and the blank line
  const char* body;
};

// A complete and valid request, so a server that wrongly read on would answer it and add a second
// status line.
const std::string kSmuggled = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

TEST(Framing, AmbiguousFramingIsRefusedAndNothingAfterItIsServed) {
  TestServer s(true);
  // Two different lengths show the danger: read with length 0, the next request starts at "GET";
  // read with length 5, "GET /" is swallowed as the body. With length 5 and chunked, both readings
  // end after the five bytes of "0\r\n\r\n", yet the message must still be refused.
  const Framing cases[] = {
      {"an unknown coding", "Transfer-Encoding: xchunked\r\n", ""},
      {"chunked not last", "Transfer-Encoding: chunked, identity\r\n", ""},
      {"identity", "Transfer-Encoding: identity\r\n", ""},
      {"an empty coding", "Transfer-Encoding: \r\n", ""},
      {"chunked twice", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n",
       "0\r\n\r\n"},
      {"length and chunked", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"},
      {"chunked and length 0", "Transfer-Encoding: chunked\r\nContent-Length: 0\r\n", "0\r\n\r\n"},
      {"two different lengths", "Content-Length: 0\r\nContent-Length: 5\r\n", ""},
      {"a signed length", "Content-Length: +0\r\n", ""},
      {"space before the colon", "Transfer-Encoding : chunked\r\n", "0\r\n\r\n"},
      {"a folded coding", "Transfer-Encoding: identity\r\n chunked\r\n", "0\r\n\r\n"},
  };
  for (const Framing& c : cases) {
    std::string req = std::string("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n") + c.headers +
                      "\r\n" + c.body + kSmuggled;
    std::string out = exchangeRaw(s.port(), req);
    // rfind with position 0 matches only at the very start, so the refusal has to be the first
    // thing sent.
    EXPECT_EQ(out.rfind("HTTP/1.1 400 ", 0), 0u) << c.what << ":\n" << out;
    EXPECT_EQ(statusLines(out), 1) << c.what << ":\n" << out;
    EXPECT_NE(out.find("Connection: close"), std::string::npos) << c.what << ":\n" << out;
  }
  // The log is checked as well, because a request could be served without its answer reaching the
  // client.
  auto lines = s.logLines();
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("status=200") != std::string::npos; }),
      0);
}

TEST(Framing, ClearFramingKeepsTheConnectionGoing) {
  TestServer s(true);
  const Framing cases[] = {
      {"no body", "", ""},
      {"length 0", "Content-Length: 0\r\n", ""},
      {"an empty chunked body", "Transfer-Encoding: chunked\r\n", "0\r\n\r\n"},
      {"chunked in capitals", "Transfer-Encoding: CHUNKED\r\n", "0\r\n\r\n"},
  };
  for (const Framing& c : cases) {
    // The second request asks for the close, which ends the read in exchangeRaw. Two status lines
    // therefore show that the first request left the connection open and its end was found
    // correctly.
    std::string req = std::string("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n") + c.headers +
                      "\r\n" + c.body +
                      "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    std::string out = exchangeRaw(s.port(), req);
    EXPECT_EQ(statusLines(out), 2) << c.what << ":\n" << out;
    EXPECT_EQ(out.find("HTTP/1.1 400"), std::string::npos) << c.what << ":\n" << out;
  }
}

}  // namespace
