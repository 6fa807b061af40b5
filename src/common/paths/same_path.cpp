#include "paths/same_path.h"

#include <filesystem>
#include <system_error>

namespace vidlomar {

bool IsSamePath(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    const auto normal = [](const std::string& path) {
        std::error_code error;
        auto resolved = std::filesystem::weakly_canonical(path, error);
        return (error ? std::filesystem::path(path) : resolved).lexically_normal();
    };
    return normal(a) == normal(b);
}

}  // namespace vidlomar
