#pragma once
// Base64 in the standard alphabet with "=" padding, as MIME bodies carry it.

#include <string>
#include <string_view>

namespace vidlomar {

std::string Base64Encode(std::string_view bytes);

}  // namespace vidlomar
