// The sharing server's key and self-signed certificate, made with OpenSSL. Qt can use a
// certificate but not make one; this library is opened only at the first share.
#include "platform/storage/storage_net.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// Makes an OpenSSL free function part of the pointer's type, so every early return below releases
// what was made so far.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

QByteArray BioText(BIO* bio)
{
    // The pointer leads into memory the BIO still owns. The QByteArray constructor copies it, so
    // the text outlives the BIO.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, size) : QByteArray();
}

}  // namespace

// Both results are PEM text, written only after every OpenSSL step that is checked has succeeded;
// an earlier false leaves the caller's arrays as they were.
extern "C" __attribute__((visibility("default"))) bool ZymMakeNetCertificate(QByteArray* keyPem,
                                                                             QByteArray* certPem)
{
    Key key(EVP_EC_gen("P-256"));
    Cert cert(X509_new());
    if (!key || !cert)
        return false;
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return false;
    serial[0] &= 0x7F;  // a positive serial number
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    // Writes into the certificate's own serial field. The temporary number is freed on either
    // outcome, and BN_free accepts null.
    const bool serialSet = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // X.509 counts versions from zero, so 2 means version 3.
    if (!serialSet || X509_set_version(cert.get(), 2) != 1)
        return false;
    // Valid from a day ago, so a peer whose clock runs some hours behind does not see a
    // certificate from the future.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 20L * 365 * 24 * 3600);
    // The name belongs to the certificate: the entry is added in place and nothing is freed here.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("zym share"),
                               -1, -1, 0);
    // Issuer equal to subject, signed with the certificate's own key, makes it self-signed.
    // Signing comes last because the signature covers the fields set before it.
    if (X509_set_issuer_name(cert.get(), name) != 1 || X509_set_pubkey(cert.get(), key.get()) != 1 ||
        X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        return false;
    Bio keyBio(BIO_new(BIO_s_mem()));
    Bio certBio(BIO_new(BIO_s_mem()));
    if (!keyBio || !certBio ||
        PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
        PEM_write_bio_X509(certBio.get(), cert.get()) != 1)
        return false;
    *keyPem = BioText(keyBio.get());
    *certPem = BioText(certBio.get());
    return !keyPem->isEmpty() && !certPem->isEmpty();
}
