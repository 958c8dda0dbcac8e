/*
 * Loads the configured certificate and key from disk and hands both to the driver in one call.
 * Nothing is offered without sasl.cert_file or without TLS, and a file that fails comes back as a
 * line to show.
 */
#include "app/ClientCertificate.h"

#include "irc/ClientConfig.h"
#include "platform/SecretFile.h"

#include <fstream>
#include <iterator>

namespace app {
namespace {

// Far above a certificate with its chain and key.
constexpr std::size_t MaxPemBytes = std::size_t{64} * 1024;

// A certificate is public: it is read whatever its mode.
platform::SecretRead ReadPublicFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {false, {}, path + ": cannot be read"};
    std::string text;
    text.assign(std::istreambuf_iterator<char>(in), {});
    if (text.size() > MaxPemBytes)
        return {false, {}, path + ": longer than " + std::to_string(MaxPemBytes) + " bytes"};
    return {true, std::move(text), {}};
}

} // namespace

std::vector<std::string> OfferClientCertificate(net::SocketDriver& driver, bool tls) {
    const irc::ClientConfig& c = irc::Config;
    if (c.saslCertFile.empty())
        return {};
    if (!tls) {
        if (c.saslMechanism != irc::SaslMechanism::External)
            return {};
        return {"-- SASL EXTERNAL needs a TLS connection, so no certificate is shown: write a + "
                "before the port (host:+6697)"};
    }
    const bool keyApart = !c.saslKeyFile.empty();
    // Without a separate key file the certificate file holds the key too, so it is read as a
    // private file.
    platform::SecretRead cert = keyApart ? ReadPublicFile(c.saslCertFile)
                                         : platform::ReadPrivateFile(c.saslCertFile, MaxPemBytes);
    // Starts as ok with no text, so a single combined file passes the check below and the driver
    // gets an empty key.
    platform::SecretRead key{true, {}, {}};
    if (cert.ok && keyApart)
        key = platform::ReadPrivateFile(c.saslKeyFile, MaxPemBytes);
    if (!cert.ok || !key.ok) {
        // This text may include the private key, so it is wiped when it will not be handed over.
        platform::WipeSecret(cert.secret);
        return {"-- Client certificate not used: " + (cert.ok ? key.error : cert.error)};
    }
    driver.OfferClientCertificate(std::move(cert.secret), std::move(key.secret));
    return {};
}

} // namespace app
