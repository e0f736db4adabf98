/*
 * Makes a fresh Ed25519 key pair for each SigningKey and signs payloads with it, so the tests need
 * no stored key. The signature follows the payload in the same string.
 */
#include "UpdateFixtures.h"

#include "support/TestSupport.h"

#include <sodium.h>

SigningKey::SigningKey()
{
    if (sodium_init() < 0)
        return;
    publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(publicKey.data(), secretKey.data());
}

wxString SigningKey::publicHex() const
{
    // sodium_bin2hex() also writes a closing zero: 32 key bytes need 65 characters, and pop_back()
    // leaves 64.
    std::string hex(publicKey.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), publicKey.data(), publicKey.size());
    hex.pop_back();
    return wxString::FromUTF8(hex);
}

std::string SigningKey::sign(const std::string& payload) const
{
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                         secretKey.data());
    return payload + signature;
}

std::string fakeInstallerBytes()
{
    return mireltest::readBytes(FAKE_INSTALLER_PATH);
}
