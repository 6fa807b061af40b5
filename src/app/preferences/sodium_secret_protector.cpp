/*
 * Encrypts short texts with libsodium's secretbox under a key kept in a file, and decrypts them
 * again. Both directions go through LoadKey, which reads the key on first use and keeps it in
 * memory for later calls. Only Protect may create a key, since a new one could not open anything
 * sealed before. Failures are reported by an empty text or an empty optional, not by libsodium
 * error codes.
 */
#include "preferences/sodium_secret_protector.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "paths/home_folder.h"

namespace vidlomar {
namespace {

// One read may return fewer bytes than asked for, hence the loop. End of file before `size` bytes
// counts as failure, so a key file that is too short is refused.
bool ReadExactly(int fd, unsigned char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

TSodiumSecretProtector::TSodiumSecretProtector(std::string keyPath)
    : keyPath_(std::move(keyPath)) {}

// The folder text must already end with a separator.
std::string TSodiumSecretProtector::DefaultKeyPath() {
    return UserConfigFolder() + "secret.key";
}

// An empty key_ means "not loaded yet". It is set only at the very end, so a failed call leaves
// the object able to try again.
bool TSodiumSecretProtector::LoadKey(bool createWhenMissing) {
    if (!key_.empty())
        return true;
    if (sodium_init() < 0)
        return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    int fd = ::open(keyPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info {};
        // A key others can read protects nothing; refuse it.
        const bool privateFile =
            ::fstat(fd, &info) == 0 && (info.st_mode & 077) == 0 && info.st_uid == ::geteuid();
        const bool ok = privateFile && ReadExactly(fd, key, sizeof key);
        ::close(fd);
        // An existing key file that is refused is not replaced: a fresh key would make everything
        // sealed with the old one unreadable.
        if (!ok)
            return false;
    } else {
        if (!createWhenMissing)
            return false;
        EnsureFolder(std::filesystem::path(keyPath_).parent_path().string());
        // O_EXCL makes this fail if the file exists after all, for example when the first open was
        // denied, so an existing key is never overwritten.
        fd = ::open(keyPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        crypto_secretbox_keygen(key);
        const bool ok = ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key);
        ::close(fd);
        // A partly written key would be refused as too short on every later load, so it is removed
        // and the next Protect can start again.
        if (!ok) {
            ::unlink(keyPath_.c_str());
            return false;
        }
    }
    key_.assign(reinterpret_cast<const char*>(key), sizeof key);
    sodium_memzero(key, sizeof key);
    return true;
}

// The sealed bytes are nonce, authentication tag and ciphertext in that order. A secret of 8 bytes
// gives 24 + 16 + 8 = 48 bytes, or 64 base64 characters.
std::string TSodiumSecretProtector::Protect(const std::string& secret) {
    if (!LoadKey(true))
        return {};
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      secret.size());
    unsigned char* nonce = sealed.data();
    // Each call draws a new nonce, which secretbox needs under a repeated key. The same secret
    // therefore gives a different text each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                          nonce, reinterpret_cast<const unsigned char*>(key_.data()));
    std::string text(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts a terminating zero, which is cut off here.
    text.resize(text.find('\0'));
    return text;
}

std::optional<std::string> TSodiumSecretProtector::Unprotect(const std::string& stored) {
    std::vector<unsigned char> sealed(stored.size());
    size_t length = 0;
    // The length test keeps the subtractions below from wrapping. It also turns away plain texts
    // that happen to be valid base64: "password" decodes to 6 bytes, fewer than the 40 needed. The
    // key is loaded last, only for a text that could be a sealed one.
    if (stored.empty() ||
        sodium_base642bin(sealed.data(), sealed.size(), stored.data(), stored.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES || !LoadKey(false)) {
        return std::nullopt;
    }
    const size_t boxLength = length - crypto_secretbox_NONCEBYTES;
    std::string secret(boxLength - crypto_secretbox_MACBYTES, '\0');
    // The tag is checked as well, so a wrong key or a changed text gives nothing rather than
    // garbage.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                   sealed.data() + crypto_secretbox_NONCEBYTES, boxLength,
                                   sealed.data(),
                                   reinterpret_cast<const unsigned char*>(key_.data())) != 0) {
        return std::nullopt;
    }
    return secret;
}

}  // namespace vidlomar
