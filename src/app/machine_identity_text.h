#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace px3 {

// The text processing of the machine identity, from the boot disk's model and serial as the
// management service gives them to the device serial.

// A serial written as hexadecimal pairs decoded: each pair one byte (an odd last character
// dropped), then the two bytes of every pair swapped (an odd last byte dropped). A serial with a
// pair that is not hexadecimal is given back as it is.
std::string DecodeDriveSerial(std::string_view serial);

// The model without a leading "ATA" (this case exactly), then cut before the first "ATA DEVICE" and
// after that before the first "SCSI DISK DEVICE", both looked for in any letter case.
std::string NormaliseDriveModel(std::string_view model);

// The hash of the normalised model followed by the serial, blanks removed: the sum of
// (byte mod 40) * i^4 over the bytes at positions i = 1, 2, ..., wrapping in 32 bits.
int32_t DeviceNumberOf(std::string_view model, std::string_view serial);

// The decimal text of the device number, 1000000000 added when it is below that.
std::string DeviceSerialOf(int32_t deviceNumber);

}  // namespace px3
