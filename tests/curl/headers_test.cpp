/*
 * Shows which headers the curl client really sends, by having a small TLS listener return the
 * request head as the reply body. The listener serves one connection on its own thread while the
 * test polls the client on the main one. The client pins the listener's self-signed certificate,
 * without which the handshake would fail and there would be no body to look at.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "cartas/server/tls.h"
#include "platform/curl/curl_http.h"

namespace {

// A one-request HTTPS listener on loopback that answers with the request's
// own head, so a test sees every header the client sent.
class Espejo {
 public:
  // The port is left at zero, so the system picks a free one and getsockname reads it back.
  // Listening starts before the thread does, so a client that connects early waits in the queue
  // until accept.
  Espejo() : par_(server::makeSelfSignedCertificate()) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    puerto_ = ntohs(a.sin_port);
    hilo_ = std::thread([this] { servir(); });
  }
  // On Linux the shutdown wakes an accept still waiting for a client, so the join ends even if
  // nobody connected. The join must finish before the members go, since the thread uses them.
  ~Espejo() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    hilo_.join();
  }
  int puerto() const { return puerto_; }
  const std::string& certificado() const { return par_.certificatePem; }

 private:
  void servir() {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // The BIO reads straight from par_'s string without copying it, so that string must stay
    // unchanged while the thread runs.
    BIO* bc =
        BIO_new_mem_buf(par_.certificatePem.data(), static_cast<int>(par_.certificatePem.size()));
    BIO* bk =
        BIO_new_mem_buf(par_.privateKeyPem.data(), static_cast<int>(par_.privateKeyPem.size()));
    X509* cert = PEM_read_bio_X509(bc, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bk, nullptr, nullptr, nullptr);
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    const int c = ::accept(fd_, nullptr, nullptr);
    if (c >= 0) {
      SSL* ssl = SSL_new(ctx);
      SSL_set_fd(ssl, c);
      if (SSL_accept(ssl) == 1) {
        std::string cabeza;
        char buf[1024];
        // The head may arrive over several reads; the blank line ends it, and a GET has no body to
        // wait for.
        while (cabeza.find("\r\n\r\n") == std::string::npos) {
          const int n = SSL_read(ssl, buf, sizeof buf);
          if (n <= 0) break;
          cabeza.append(buf, static_cast<std::size_t>(n));
        }
        const std::string resp =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(cabeza.size()) +
            "\r\nConnection: close\r\n\r\n" + cabeza;
        SSL_write(ssl, resp.data(), static_cast<int>(resp.size()));
        SSL_shutdown(ssl);
      }
      SSL_free(ssl);
      ::close(c);
    }
    // The context holds its own references to the certificate and key, so these are released
    // separately.
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(bc);
    BIO_free(bk);
    SSL_CTX_free(ctx);
  }

  server::CertificatePair par_;
  int fd_ = -1;
  int puerto_ = 0;
  std::thread hilo_;
};

}  // namespace

TEST(CurlHttp, ARequestCarriesNoHeaderOfTheClientsOwn) {
  Espejo espejo;
  platform::CurlHttpClient http({espejo.certificado(), "", 10, 5});
  const int id =
      http.get("https://127.0.0.1:" + std::to_string(espejo.puerto()) +
               "/resources/prueba/kalto/crearIdentidad.php?valid=abcde&idJugador=5753202697");
  // -999 means no event yet; the loop ends once the copied event replaces it, or after 1200 polls.
  platform::HttpEvent e{id, -999, {}};
  std::vector<platform::HttpEvent> eventos;
  for (int i = 0; i < 60 * 20 && e.status == -999; ++i) {
    http.poll(eventos);
    for (auto& ev : eventos)
      if (ev.id == id) e = ev;
    eventos.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  ASSERT_EQ(e.status, 0);
  // rfind from position 0 matches only at the start, and the space closing the target shows that
  // nothing was added to the query.
  EXPECT_EQ(
      e.body.rfind(
          "GET /resources/prueba/kalto/crearIdentidad.php?valid=abcde&idJugador=5753202697 ", 0),
      0u)
      << e.body;
  // Only what HTTP itself needs: the host, and what curl sends to say what it
  // accepts. No User-Agent.
  EXPECT_EQ(e.body.find("User-Agent"), std::string::npos) << e.body;
  // Finding the host proves the body holds real headers, so the missing User-Agent is not just an
  // empty echo.
  EXPECT_NE(e.body.find("Host: 127.0.0.1:"), std::string::npos) << e.body;
}
