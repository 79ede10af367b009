#pragma once

#include <string>

namespace server {

struct CertificatePair {
  std::string certificatePem;
  std::string privateKeyPem;
};

// A fresh self-signed certificate for loopback use: EC P-256 key,
// subjectAltName IP:127.0.0.1 and DNS:localhost, valid for ten years.
CertificatePair makeSelfSignedCertificate();

// Reuses dir/server-cert.pem and dir/server-key.pem when both are present,
// readable and unexpired; otherwise makes a new pair and stores it there
// (the key readable by the owner only).
CertificatePair loadOrCreateSelfSigned(const std::string& dir);

std::string readTextFile(const std::string& path);  // throws std::runtime_error

}  // namespace server
