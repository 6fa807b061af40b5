/*
 * Encodes bytes through libsodium as one unbroken line of base64; splitting it into lines is left
 * to the caller.
 */
#include "core/base64.h"

#include <sodium.h>

namespace vidlomar {

std::string Base64Encode(std::string_view bytes) {
    // This length counts the terminating zero: 3 bytes need 5.
    const size_t size = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string text(size, '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(size - 1);  // without the terminating zero
    return text;
}

}  // namespace vidlomar
