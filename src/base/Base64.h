#pragma once

#include <string>
#include <string_view>

namespace base {

// The standard base64 alphabet with '=' padding, as SASL exchanges carry their payloads.
std::string Base64Encode(std::string_view bytes);

} // namespace base
