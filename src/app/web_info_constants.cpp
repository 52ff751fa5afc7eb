/*
 * Holds the deployment's stored web texts and deciphers two of them when asked.
 * DecipherWebConstants deciphers the base address and the signing secret under the one key, while
 * the lookup digits stay as stored.
 */
#include "app/web_info_constants.h"

#include "app/text_cipher.h"
#include "deployment/deployment_constants.h"

namespace px3 {

const std::string_view kWebConstantsCipherKey = PX3_WEB_CONSTANTS_KEY;
const std::string_view kStoredServiceBaseAddress = PX3_STORED_SERVICE_BASE_ADDRESS;
const std::string_view kStoredSigningSecret = PX3_STORED_SIGNING_SECRET;
const std::string_view kLookupPasswordDigits = PX3_LOOKUP_PASSWORD_DIGITS;

WebConstants DecipherWebConstants() {
    WebConstants constants;
    constants.ServiceBaseAddress = CipherText(kStoredServiceBaseAddress, kWebConstantsCipherKey, 0);
    constants.SigningSecret = CipherText(kStoredSigningSecret, kWebConstantsCipherKey, 0);
    return constants;
}

}  // namespace px3
