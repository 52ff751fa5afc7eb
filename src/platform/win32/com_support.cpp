/*
 * Converts text between the ANSI code page and UTF-16 in two calls: the first asks for the length,
 * the second converts into a buffer of that size.
 */
#include "platform/win32/com_support.h"

namespace px3 {

Bstr::Bstr(std::string_view text) : value_(nullptr) {
    const int size = static_cast<int>(text.size());
    // An empty text gives a length of 0, and then an empty BSTR is allocated.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    value_ = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (value_ != nullptr && length > 0) {
        MultiByteToWideChar(CP_ACP, 0, text.data(), size, value_, length);
    }
}

std::string NarrowText(const wchar_t* text, int length) {
    if (text == nullptr || length <= 0) {
        return std::string();
    }
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

}  // namespace px3
