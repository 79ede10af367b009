/*
 * Provides the server's self-signed certificate and private key as PEM text.
 * loadOrCreateSelfSigned() returns the pair stored in a folder if usable() accepts it, and
 * otherwise makes a new pair with makeSelfSignedCertificate() and stores it through writeFile().
 * Keys, certificates and BIOs are held in unique_ptr wrappers, so an exception from fail() still
 * releases them.
 */
#include "cartas/server/tls.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace server {
namespace {

// The free function is a template argument, so the deleter has no state and the smart pointer
// needs no room for it.
template <class T, void (*F)(T*)>
struct Deleter {
  void operator()(T* p) const { F(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
// BIO_free returns an int and so does not fit Deleter's void signature; this wrapper drops the
// result.
void bioFree(BIO* b) { BIO_free(b); }
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, bioFree>>;

[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string("tls: ") + what); }

void addExt(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Issuer and subject are the same certificate because it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) fail("extension");
  // X509_add_ext stores a copy, so the original is still ours to free; -1 appends it at the end.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

std::string bioText(BIO* bio) {
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, which has no closing zero, so the text is copied
  // by length while the BIO is alive.
  long len = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(len));
}

bool usable(const std::string& certPem, const std::string& keyPem) {
  BioPtr cb(BIO_new_mem_buf(certPem.data(), static_cast<int>(certPem.size())));
  BioPtr kb(BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size())));
  X509Ptr cert(PEM_read_bio_X509(cb.get(), nullptr, nullptr, nullptr));
  PkeyPtr key(PEM_read_bio_PrivateKey(kb.get(), nullptr, nullptr, nullptr));
  if (!cert || !key) return false;
  if (X509_check_private_key(cert.get(), key.get()) != 1) return false;
  // Renew a month before the end so a running client never meets an expired pin.
  time_t soon = time(nullptr) + 30L * 24 * 3600;
  // X509_cmp_time gives 1 only for a later time and 0 on error, so an unreadable date is refused
  // too. A certificate with 31 days left is kept, one with 29 is replaced.
  return X509_cmp_time(X509_get0_notAfter(cert.get()), &soon) > 0;
}

// The file gets its mode when it is created, so a key is never readable by
// others, not even for a moment between writing it and a chmod.
void writeFile(const std::filesystem::path& path, const std::string& text, mode_t mode) {
  std::filesystem::path tmp = path;
  // The temporary file sits beside its target, so the rename stays within one file system and
  // swaps the whole file in one step.
  tmp += ".tmp";
  ::unlink(tmp.c_str());
  // O_EXCL refuses a name that already exists; opening an existing file would leave its old mode
  // in place.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) fail("cannot write certificate files");
  std::string_view rest = text;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      fail("cannot write certificate files");
    }
    // write() may take only part of the text, so the loop goes on with what is left.
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  // The data is flushed before the rename, so that the final name does not come to stand for
  // contents still waiting to reach the disk.
  if (::fsync(fd) != 0 || ::close(fd) != 0) fail("cannot write certificate files");
  std::filesystem::rename(tmp, path);
}

}  // namespace

std::string readTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

CertificatePair makeSelfSignedCertificate() {
  PkeyPtr key(EVP_EC_gen("P-256"));
  if (!key) fail("key generation");
  X509Ptr cert(X509_new());
  if (!cert) fail("certificate");
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) fail("random");
  // With the top bit clear the serial fits 16 bytes in DER; otherwise a zero byte would be put in
  // front to keep it positive.
  serial[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Valid from an hour ago, so a client whose clock runs a little slow does not find it not yet
  // valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 10L * 365 * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Cartas FC"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  // The certificate is its own trust anchor for the pinning client, so it
  // carries the CA marks OpenSSL's chain check expects of an anchor.
  addExt(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  addExt(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
  addExt(cert.get(), NID_ext_key_usage, "serverAuth");
  // "hash" is computed from the certificate's public key, so the key must have been set before
  // this.
  addExt(cert.get(), NID_subject_key_identifier, "hash");
  addExt(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  // The signature covers all the fields above, so it comes last; a change after it would make the
  // certificate invalid.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) fail("signing");

  BioPtr cb(BIO_new(BIO_s_mem())), kb(BIO_new(BIO_s_mem()));
  if (!PEM_write_bio_X509(cb.get(), cert.get())) fail("certificate output");
  // No cipher is passed, so the key's PEM text is not encrypted.
  if (!PEM_write_bio_PrivateKey(kb.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
    fail("key output");
  return {bioText(cb.get()), bioText(kb.get())};
}

CertificatePair loadOrCreateSelfSigned(const std::string& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  fs::path certPath = fs::path(dir) / "server-cert.pem";
  fs::path keyPath = fs::path(dir) / "server-key.pem";
  if (fs::exists(certPath) && fs::exists(keyPath)) {
    try {
      CertificatePair p{readTextFile(certPath), readTextFile(keyPath)};
      // A pair that is refused here, or a read that throws, falls through to making a new one.
      if (usable(p.certificatePem, p.privateKeyPem)) return p;
    } catch (const std::exception&) {
    }
  }
  CertificatePair p = makeSelfSignedCertificate();
  // If the run stops between the two writes, a new key lies beside an old certificate or none; the
  // next start notices that and makes a fresh pair.
  writeFile(keyPath, p.privateKeyPem, 0600);
  writeFile(certPath, p.certificatePem, 0644);
  return p;
}

}  // namespace server
