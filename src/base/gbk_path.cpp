/*
 * Scans GBK paths byte by byte, skipping the byte after every lead byte. This way a trailing byte
 * that equals a slash or backslash is never taken as a separator.
 */
#include "base/gbk_path.h"

namespace px3 {

namespace {

bool IsLeadByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}

bool IsSeparator(char byte) {
    return byte == '\\' || byte == '/';
}

}  // namespace

std::size_t LastPathSeparator(std::string_view path) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsLeadByte(path[i])) {
            // For example, in the bytes 0x81 0x5C the 0x5C is consumed here and not counted as
            // "\". A lead byte at the very end simply ends the loop.
            ++i;
        } else if (IsSeparator(path[i])) {
            last = i;
        }
    }
    return last;
}

std::string_view FolderPartOf(std::string_view path) {
    const std::size_t separator = LastPathSeparator(path);
    // For example, "dir\file" gives "dir\", and "file" gives an empty view.
    return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1);
}

std::string WithForwardSlashes(std::string_view path) {
    std::string result(path);
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (IsLeadByte(result[i])) {
            ++i;
        } else if (result[i] == '\\') {
            result[i] = '/';
        }
    }
    return result;
}

}  // namespace px3
