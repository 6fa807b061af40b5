/*
 * Turns the typed FTP settings into a target, or into the message for the first setting found
 * wrong. CheckFtpSettings goes through host, port, folder and login in that order and fills the
 * target as each one passes. It splits the folder with DirectoryNames, so the names it checks are
 * cut by the same rules other callers get.
 */
#include "ftp/ftp_target.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "strings/string_table.h"

namespace vidlomar {
namespace {

// Replaces the first "%s" only; a text without one comes back unchanged.
std::string Filled(const char* key, const std::string& value) {
    std::string text = Str(key);
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// The cast matters where char is signed: bytes of UTF-8 letters would be negative there and count
// as below 0x20.
bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A name or address alone: letters (any script, for international names),
// digits, "-", "." and "_", or an IPv6 address in brackets.
bool IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253)
        return false;
    // Brackets need something between them, so "[]" fails; inside, only the characters are
    // checked, not the form of the address.
    if (host.front() == '[')
        return host.size() > 2 && host.back() == ']' &&
               std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
               });
    if (host.front() == '.' || host.front() == '-')
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || std::isalnum(byte) || c == '-' || c == '.' || c == '_';
    });
}

}  // namespace

// Leading, doubled and trailing slashes yield no names: "/a//b/" gives "a" and "b", with
// `absolute` set to true.
std::vector<std::string> DirectoryNames(const std::string& directory, bool* absolute) {
    std::string path = directory;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (absolute)
        *absolute = !path.empty() && path.front() == '/';
    std::vector<std::string> names;
    size_t start = 0;
    // With no slash left, the end of the path stands in for one, so the last name is still taken
    // and `start` moves past the size, which ends the loop.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start)
            names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

std::variant<TFtpTarget, std::string> CheckFtpSettings(const TFTPSettings& settings) {
    TFtpTarget target;
    target.Host = Trimmed(settings.Server);
    if (target.Host.find("://") != std::string::npos || !IsHostName(target.Host))
        return Filled("FtpHostInvalid", settings.Server);

    // An empty port means 21, but one of blanks only is trimmed to nothing and fails to parse.
    const std::string port = Trimmed(settings.Port.empty() ? std::string("21") : settings.Port);
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // The parse must use up the whole text, so "21x" is refused although 21 was read; a number too
    // big for int comes back as an error.
    if (error != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535)
        return Filled("FtpPortInvalid", settings.Port);
    target.Port = number;

    target.Directory = settings.Directory;
    std::replace(target.Directory.begin(), target.Directory.end(), '\\', '/');
    for (const std::string& name : DirectoryNames(target.Directory)) {
        // Blanks inside a name are fine; around it they are invisible typing slips.
        if (name == "." || name == ".." || HasControlCharacter(name) || Trimmed(name) != name)
            return Filled("FtpDirectoryInvalid", settings.Directory);
    }
    if (Trimmed(target.Directory).empty())
        target.Directory.clear();

    // An empty password is accepted, an empty user name is not. Both are kept untrimmed, as blanks
    // may belong to them.
    if (settings.Username.empty() || HasControlCharacter(settings.Username) ||
        HasControlCharacter(settings.Password))
        return Str("FtpLoginInvalid");
    target.Username = settings.Username;
    target.Password = settings.Password;
    target.RequireTls = settings.RequireTls;
    return target;
}

}  // namespace vidlomar
