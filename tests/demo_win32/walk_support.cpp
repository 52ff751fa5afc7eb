/*
 * Holds the demo walk's helpers. Require throws a WalkFailure to end the walk, and AwaitBox waits
 * for the product's next message box and checks its text. Utf8FromGbk turns the product's GBK
 * texts into readable log lines, and DesktopFolder gives the folder where the shortcut is
 * expected.
 */
#include "demo_win32/walk_support.h"

#include <shlobj.h>

#include <vector>

#include "win32_driver/window_probe.h"

namespace px3::demo {

void Require(bool condition, const std::string& what) {
    if (!condition) {
        throw WalkFailure(what);
    }
}

std::string Utf8FromGbk(const std::string& gbk) {
    // Returns at once for an empty string, since a zero length would make the conversion calls
    // fail.
    if (gbk.empty()) {
        return {};
    }
    const int gbk_length = static_cast<int>(gbk.size());
    // Each conversion is called twice, first without a buffer to get the length and then to fill
    // the buffer; 936 is the GBK code page.
    const int wide_length = MultiByteToWideChar(936, 0, gbk.data(), gbk_length, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(wide_length));
    MultiByteToWideChar(936, 0, gbk.data(), gbk_length, wide.data(), wide_length);
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

HWND AwaitBox(uitest::ProductProcess& product, const std::string& expected, const char* step,
              DWORD timeout_ms) {
    // The timeout is reported in whole seconds, so the default of 30000 ms reads "30 s".
    HWND box = product.WaitForMessageBox(timeout_ms);
    Require(box != nullptr, std::string(step) + ": no message box within " +
                                std::to_string(timeout_ms / 1000) + " s");
    const uitest::MessageBoxContents contents = uitest::ReadMessageBox(box);
    Require(contents.text == expected, std::string(step) + ": the product says \"" +
                                           Utf8FromGbk(contents.text) + "\" (" +
                                           Utf8FromGbk(contents.caption) + ")");
    return box;
}

std::string DesktopFolder() {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path);
    return path;
}

}  // namespace px3::demo
