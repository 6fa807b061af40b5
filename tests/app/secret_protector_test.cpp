/*
 * Runs the secret protector against real key files in a temporary folder. Protect makes the key
 * file on first use and returns printable text; Unprotect gives back the secret, or an empty
 * optional for whatever it cannot accept.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "preferences/sodium_secret_protector.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

TEST(SodiumSecretProtector, RoundTripsWithAPrivateKeyFile) {
    testing::TempFolder folder;
    const std::string keyPath = folder.File("config/secret.key");
    TSodiumSecretProtector protector(keyPath);
    EXPECT_FALSE(protector.Unprotect("anything").has_value());  // no key yet

    const std::string stored = protector.Protect("pass word");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("pass"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(keyPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second instance on the same key file, as on the next start.
    TSodiumSecretProtector again(keyPath);
    EXPECT_EQ(again.Unprotect(stored), "pass word");
}

TEST(SodiumSecretProtector, RejectsPlainTextTamperingAndOtherKeys) {
    testing::TempFolder folder;
    TSodiumSecretProtector protector(folder.File("a.key"));
    std::string stored = protector.Protect("secret");
    EXPECT_FALSE(protector.Unprotect("old-plain").has_value());
    EXPECT_FALSE(protector.Unprotect("QUJDRA==").has_value());  // base64, too short
    std::string tampered = stored;
    // Takes whichever of the two letters is not there already, so the text surely changes and
    // still consists of base64 characters.
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(protector.Unprotect(tampered).has_value());

    TSodiumSecretProtector other(folder.File("b.key"));
    // Called for its side effect: it creates b.key, so the refusal below comes from a different
    // key and not from a missing one.
    other.Protect("x");
    EXPECT_FALSE(other.Unprotect(stored).has_value());

    // A key file others can read is not used.
    ::chmod(folder.File("b.key").c_str(), 0644);
    TSodiumSecretProtector exposed(folder.File("b.key"));
    EXPECT_FALSE(exposed.Unprotect(other.Protect("y")).has_value());
}

}  // namespace
}  // namespace vidlomar
