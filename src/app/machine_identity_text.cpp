/*
 * Turns a boot disk's model and serial texts into a machine number. The serial is unpacked from
 * hexadecimal pairs, the model loses its "ATA" markers, and the two are joined and hashed. The
 * hash is then written as a decimal serial, ten digits long for every non-negative number.
 */
#include "app/machine_identity_text.h"

#include "base/text.h"

namespace px3 {

namespace {

// Either letter case counts, so 'B' and 'b' both give 11. -1 marks a character that is not
// hexadecimal, such as 'g'.
int HexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return -1;
}

// upperCaseMarker must already be upper case, because the search runs on an upper-cased copy while
// the cut is made on the original text.
void CutBefore(std::string& text, std::string_view upperCaseMarker) {
    const std::size_t at = UpperCaseAscii(text).find(upperCaseMarker);
    if (at != std::string::npos) {
        text.resize(at);
    }
}

}  // namespace

std::string DecodeDriveSerial(std::string_view serial) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < serial.size(); i += 2) {
        const int high = HexDigitValue(serial[i]);
        const int low = HexDigitValue(serial[i + 1]);
        if (high < 0 || low < 0) {
            return std::string(serial);
        }
        // For example, "4A" gives high 4 and low 10, which make the single byte 0x4A.
        bytes += static_cast<char>(high * 16 + low);
    }
    std::string swapped;
    // For example, the bytes 0x41 0x42 0x43 come out as 0x42 0x41, and the odd 0x43 is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        swapped += bytes[i + 1];
        swapped += bytes[i];
    }
    return swapped;
}

std::string NormaliseDriveModel(std::string_view model) {
    std::string normalised(model.starts_with("ATA") ? model.substr(3) : model);
    CutBefore(normalised, "ATA DEVICE");
    CutBefore(normalised, "SCSI DISK DEVICE");
    return normalised;
}

int32_t DeviceNumberOf(std::string_view model, std::string_view serial) {
    const std::string text = NormaliseDriveModel(model) + std::string(serial);
    uint32_t sum = 0;
    uint32_t position = 0;
    for (const char byte : text) {
        // Blanks neither count nor advance the position, so "A B" and "AB" hash the same. 'A' is
        // 65, and 65 mod 40 = 25 at position 1 gives 25. 'B' is 66, 26 at position 2 gives 26*16 =
        // 416, for a sum of 441.
        if (byte == ' ') {
            continue;
        }
        ++position;
        // The unsigned char cast makes bytes from 0x80 up count as 128 to 255 before mod 40. The
        // sum wraps modulo 2^32, and the int32_t cast reads the result back.
        sum += static_cast<uint32_t>(static_cast<unsigned char>(byte) % 40) * position * position *
               position * position;
    }
    return static_cast<int32_t>(sum);
}

std::string DeviceSerialOf(int32_t deviceNumber) {
    constexpr int32_t kSerialBase = 1000000000;
    // For example, 42 becomes "1000000042" and -5 becomes "999999995".
    return IntToStr(deviceNumber >= kSerialBase ? deviceNumber : deviceNumber + kSerialBase);
}

}  // namespace px3
