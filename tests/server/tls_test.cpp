// What the TLS front offers, as `openssl s_client` sees it: protocols, suite
// families, the server's order and renegotiation.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support.h"

using namespace testing_server;

namespace {

// Runs `openssl s_client` against the local port and returns its whole report. The 2>&1 matters
// because handshake alerts go to stderr. `input` passes through the shell's printf inside single
// quotes, so it can't hold a quote, and a percent sign would be read as a format. Empty input ends
// stdin at once, so the client quits after the handshake; `timeout 10` bounds one that hangs.
std::string sClient(std::uint16_t port, const std::string& args, const char* input = "") {
  std::string cmd = std::string("printf '") + input +
                    "' | timeout 10 openssl s_client -connect 127.0.0.1:" + std::to_string(port) +
                    " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  // An empty report contains none of the expected texts, so a failed start shows up as a failed
  // check.
  if (!p) return out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

// `expect` is matched as a substring, so "TLS_AES_" accepts either AES key size in TLS 1.3.
struct Offer {
  const char* what;
  const char* args;
  const char* expect;  // in the client's report
};

TEST(Tls, OffersOnlyModernProtocolsAndForwardSecretAeadSuites) {
  TestServer s;
  const Offer offers[] = {
      // Old protocols: the server answers with a protocol_version alert (the
      // client is allowed its weak suites, so the refusal is the server's).
      {"TLS 1.0", "-tls1 -cipher DEFAULT@SECLEVEL=0", "alert protocol version"},
      {"TLS 1.1", "-tls1_1 -cipher DEFAULT@SECLEVEL=0", "alert protocol version"},
      {"TLS 1.2 CBC with SHA-1", "-tls1_2 -cipher ECDHE-ECDSA-AES128-SHA",
       "alert handshake failure"},
      {"TLS 1.2 CBC with SHA-384", "-tls1_2 -cipher ECDHE-ECDSA-AES256-SHA384",
       "alert handshake failure"},
      {"TLS 1.2 AEAD without GCM or ChaCha", "-tls1_2 -cipher ECDHE-ECDSA-AES128-CCM",
       "alert handshake failure"},
      {"TLS 1.2 default offer", "-tls1_2", "New, TLSv1.2, Cipher is ECDHE-ECDSA-AES128-GCM-SHA256"},
      {"TLS 1.2 AES-256-GCM", "-tls1_2 -cipher ECDHE-ECDSA-AES256-GCM-SHA384",
       "New, TLSv1.2, Cipher is ECDHE-ECDSA-AES256-GCM-SHA384"},
      {"TLS 1.2 ChaCha20-Poly1305", "-tls1_2 -cipher ECDHE-ECDSA-CHACHA20-POLY1305",
       "New, TLSv1.2, Cipher is ECDHE-ECDSA-CHACHA20-POLY1305"},
      {"TLS 1.2 server's order wins",
       "-tls1_2 -cipher ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-ECDSA-AES128-GCM-SHA256",
       "Cipher is ECDHE-ECDSA-AES128-GCM-SHA256"},
      {"TLS 1.3", "-tls1_3", "New, TLSv1.3, Cipher is TLS_AES_"},
      {"an ECDSA P-256 key", "-tls1_3", "Server public key is 256 bit"},
  };
  for (const Offer& o : offers) {
    std::string out = sClient(s.port(), o.args);
    EXPECT_NE(out.find(o.expect), std::string::npos) << o.what << ":\n" << out;
  }
  // The alert alone doesn't show that no suite was agreed, so the report must also name none.
  std::string refused = sClient(s.port(), "-tls1_2 -cipher ECDHE-ECDSA-AES128-SHA");
  EXPECT_NE(refused.find("Cipher is (NONE)"), std::string::npos) << refused;
}

// TLS 1.2 is forced because 1.3 has no renegotiation. The C++ literal reaches printf as R\n, which
// becomes the line that tells s_client to renegotiate.
TEST(Tls, RenegotiationIsRefused) {
  TestServer s;
  std::string out = sClient(s.port(), "-tls1_2", "R\\n");
  // Shows that the client really asked; without it the next check could fail for an unrelated
  // reason.
  ASSERT_NE(out.find("RENEGOTIATING"), std::string::npos) << out;
  EXPECT_NE(out.find("no renegotiation"), std::string::npos) << out;
}

}  // namespace
