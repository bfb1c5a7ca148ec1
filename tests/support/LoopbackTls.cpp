/*
 * Makes certificates with OpenSSL in memory and serves https with them. An authority signs its own
 * certificate with a new key; a server makes another key, has the authority's key sign a
 * certificate for it, and hands both to an httplib TLS server run by LoopbackHttpServer. Both
 * kinds of certificate come from newCertificate(), where a null issuer selects the self-signed CA
 * form. A failed step checked by require() throws, so construction stops there.
 */
#include "support/LoopbackTls.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

#include "support/Loopback.h"

namespace engine::test {
namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Certificate = std::unique_ptr<X509, CertificateDeleter>;

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("cannot make a test certificate: ") + what);
}

Key newKey() {
    Key key(EVP_EC_gen("P-256"));
    require(key != nullptr, "no EC key");
    return key;
}

// The context tells OpenSSL which certificates to read for values such as "hash" (the subject's
// public key) and "keyid" (the issuer's key identifier). X509_add_ext() stores a copy, so the
// extension made here is freed afterwards.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for `subject` valid from an hour ago for a day, signed by
// the issuer's key (its own for a self-signed one).
Certificate newCertificate(const std::string& subject, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    Certificate certificate(X509_new());
    require(certificate != nullptr, "no certificate");
    X509* c = certificate.get();
    // The field counts from zero, so 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
    // Must come before the extensions, as the subject key identifier is a hash of this key.
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(subject.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : c;
    addExtension(c, signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        // Reads the identifier that the issuer got from the line above when its own certificate
        // was made.
        addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
        addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(c, signer, NID_ext_key_usage, "serverAuth");
        // Clients that verify an address look for it among these IP entries, so the subject name
        // alone would not do.
        addExtension(c, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    } else {
        addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers all the fields and extensions set before.
    // X509_sign() returns the signature's size, or 0 on failure.
    require(X509_sign(c, issuerKey, EVP_sha256()) > 0, "signing failed");
    return certificate;
}

}  // namespace

struct ThrowawayAuthority::Keys {
    Key key;
    Certificate certificate;
};

ThrowawayAuthority::ThrowawayAuthority(const std::string& name) : keys_(std::make_unique<Keys>()) {
    keys_->key = newKey();
    keys_->certificate = newCertificate(name, keys_->key.get(), nullptr, keys_->key.get(), 1);
}

ThrowawayAuthority::~ThrowawayAuthority() = default;

std::string ThrowawayAuthority::certificatePem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), BIO_free);
    require(out && PEM_write_bio_X509(out.get(), keys_->certificate.get()) == 1, "no PEM");
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the bytes are copied into the string before
    // the BIO is freed.
    const long size = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

std::string ThrowawayAuthority::writeBundle(const std::string& path) const {
    std::ofstream(path, std::ios::binary) << certificatePem();
    return path;
}

struct LoopbackHttpsServer::Keys {
    Key key;
    Certificate certificate;
};

// The signer is needed only during construction; the finished certificate holds copies of its name
// and key identifier.
LoopbackHttpsServer::LoopbackHttpsServer(const ThrowawayAuthority& signer,
                                         const std::function<void(httplib::Server&)>& routes)
    : keys_(std::make_unique<Keys>()) {
    keys_->key = newKey();
    keys_->certificate =
        newCertificate("127.0.0.1", keys_->key.get(), signer.keys_->certificate.get(), signer.keys_->key.get(), 2);
    auto server = std::make_unique<httplib::SSLServer>(keys_->certificate.get(), keys_->key.get());
    require(server->is_valid(), "the server refuses its certificate");
    // From here the server is listening. Being declared after keys_, server_ is destroyed first,
    // so the key and certificate outlast its thread.
    server_ = std::make_unique<LoopbackHttpServer>(std::move(server), routes, "https");
}

LoopbackHttpsServer::~LoopbackHttpsServer() = default;

std::string LoopbackHttpsServer::url(const std::string& path) const {
    return server_->url(path);
}

}  // namespace engine::test
