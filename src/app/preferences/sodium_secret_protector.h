#pragma once
// Protects secrets with a secret-box key that only this user can read: the
// key is 32 random bytes in a 0600 file, the stored form is the base64 of
// nonce and box.

#include <string>

#include "preferences/secret_protector.h"

namespace vidlomar {

class TSodiumSecretProtector : public TSecretProtector {
  public:
    // `keyPath` is created on the first Protect when missing.
    explicit TSodiumSecretProtector(std::string keyPath);
    // The key file in the user's config folder.
    static std::string DefaultKeyPath();

    std::string Protect(const std::string& secret) override;
    std::optional<std::string> Unprotect(const std::string& stored) override;

  private:
    bool LoadKey(bool createWhenMissing);
    std::string keyPath_;
    std::string key_;
};

}  // namespace vidlomar
