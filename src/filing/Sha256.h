#pragma once

#include <string>
#include <string_view>

namespace rmnra {

// The SHA-256 digest of the bytes, as 64 lowercase hexadecimal digits (OpenSSL's libcrypto).
std::string sha256Hex(std::string_view bytes);

} // namespace rmnra
