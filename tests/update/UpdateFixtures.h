// Signing keys of the tests' own (the program holds only public keys) and
// a signed installer made from the stand-in program.
#pragma once

#include <string>
#include <vector>
#include <wx/string.h>

struct SigningKey {
    std::vector<unsigned char> publicKey;
    std::vector<unsigned char> secretKey;

    SigningKey();
    wxString publicHex() const;
    // The payload followed by its detached signature, as the server sends it.
    std::string sign(const std::string& payload) const;
};

// The bytes of the stand-in installer program.
std::string fakeInstallerBytes();
