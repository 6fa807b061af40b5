#pragma once
// Where an upload goes, checked from the FTP settings as the user typed them:
// a host name alone (no scheme, folder or blanks), a port from 1 to 65535, a
// folder whose names are neither "." nor "..", and no line breaks anywhere a
// command to the server carries them. Plain C++.

#include <string>
#include <variant>
#include <vector>

#include "records.h"

namespace vidlomar {

struct TFtpTarget {
    std::string Host;
    int Port = 21;
    // The folder as typed, with "/" between its names; empty: the login folder.
    std::string Directory;
    std::string Username;
    std::string Password;
    // The transfer stops unless the server speaks TLS.
    bool RequireTls = false;
    // A PEM file of certificates trusted besides the system's, or empty.
    std::string TrustedCertificates;
};

// The target of `settings`, or the message that says which setting is wrong
// (it never shows the password).
std::variant<TFtpTarget, std::string> CheckFtpSettings(const TFTPSettings& settings);

// The names of `directory` ("/" and "\" between them), without empty ones;
// `absolute` tells whether it began at the server's root.
std::vector<std::string> DirectoryNames(const std::string& directory, bool* absolute = nullptr);

}  // namespace vidlomar
