#pragma once
// Turns a secret into text that is safe to store in a settings file and back.

#include <optional>
#include <string>

namespace vidlomar {

class TSecretProtector {
  public:
    virtual ~TSecretProtector() = default;
    // The stored form of `secret`; empty when it cannot be protected (the
    // secret is then not stored at all).
    virtual std::string Protect(const std::string& secret) = 0;
    // The secret of a stored form, or nothing when `stored` is not one.
    virtual std::optional<std::string> Unprotect(const std::string& stored) = 0;
};

}  // namespace vidlomar
