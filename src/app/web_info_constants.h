#pragma once

#include <string_view>

#include "web/web_constants.h"

namespace px3 {

// The key under which the web information constants are stored enciphered.
extern const std::string_view kWebConstantsCipherKey;

// The web information service's base address and the request signing secret of this
// deployment, as stored: enciphered with CipherText under kWebConstantsCipherKey.
extern const std::string_view kStoredServiceBaseAddress;
extern const std::string_view kStoredSigningSecret;

// The eight digits that, in reverse order after the server name, make the IP lookup password.
extern const std::string_view kLookupPasswordDigits;

// The plain web information constants: the stored texts deciphered, and the application key.
WebConstants DecipherWebConstants();

}  // namespace px3
