#include "app/client_file_names.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/text.h"

namespace px3 {

namespace {

// A GBK lead byte: the byte after it belongs to the same character, even when it is a "\".
bool IsLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// Positions of the "\" separators, skipping the second bytes of double-byte characters.
std::vector<std::size_t> SeparatorPositions(std::string_view text) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(byte) && i + 1 < text.size()) {
            ++i;
        } else if (byte == '\\') {
            positions.push_back(i);
        }
    }
    return positions;
}

bool IsForbiddenSingleByte(unsigned char byte) {
    constexpr std::string_view kForbidden = "<>:\"/|?*";
    return byte < 0x20 || byte == 0x7F ||
           kForbidden.find(static_cast<char>(byte)) != std::string_view::npos;
}

bool HoldsForbiddenCharacter(std::string_view part) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        const auto byte = static_cast<unsigned char>(part[i]);
        if (IsLeadByte(byte)) {
            if (i + 1 == part.size()) {
                return true;  // a double-byte character cut in half
            }
            ++i;
        } else if (IsForbiddenSingleByte(byte)) {
            return true;
        }
    }
    return false;
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 name devices, with any extension too.
bool IsReservedDeviceName(std::string_view part) {
    std::string base = UpperCaseAscii(part.substr(0, part.find('.')));
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end()) {
        return true;
    }
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

// Windows drops the dots and blanks at the end of a name, so "..", ". ." or ".. " would all lead
// to the parent folder.
bool IsOnlyDotsAndBlanks(std::string_view part) {
    return part.find_first_not_of(". ") == std::string_view::npos;
}

bool IsSafePart(std::string_view part) {
    return !IsOnlyDotsAndBlanks(part) && !HoldsForbiddenCharacter(part) &&
           !IsReservedDeviceName(part);
}

}  // namespace

bool IsSafeClientFileName(std::string_view name) {
    std::size_t start = 0;
    for (const std::size_t separator : SeparatorPositions(name)) {
        if (!IsSafePart(name.substr(start, separator - start))) {
            return false;
        }
        start = separator + 1;
    }
    return IsSafePart(name.substr(start));
}

ChosenFile SplitChosenEntry(std::string_view entry) {
    const std::vector<std::size_t> separators = SeparatorPositions(entry);
    if (separators.empty()) {
        return ChosenFile{{}, std::string(entry)};
    }
    return ChosenFile{std::string(entry.substr(0, separators.front())),
                      std::string(entry.substr(separators.front() + 1))};
}

}  // namespace px3
