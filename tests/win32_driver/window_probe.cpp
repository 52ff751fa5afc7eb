/*
 * Reads and drives windows, mostly those of another process, through window messages, enumeration
 * and screen pixels. Controls are found by identifier under a root, and texts come back as ANSI
 * bytes through WM_GETTEXT. List entries are fetched in UTF-16 and then converted. Message boxes
 * are read by walking their Static children. The icon is identified by capturing its on-screen
 * pixels and comparing them with each system icon drawn locally over the same background. Input is
 * posted rather than sent, so Click, PressKey, TypeText and AnswerMessageBox return before the
 * target handles it.
 */
#include "win32_driver/window_probe.h"

#include <gtest/gtest.h>

#include <vector>

namespace px3::uitest {

namespace {

// Search state for MatchId; found stays nullptr when no descendant has the identifier.
struct IdSearch {
    int id;
    HWND found;
};

// Stops the enumeration at the first window whose control identifier matches.
BOOL CALLBACK MatchId(HWND window, LPARAM lparam) {
    auto* search = reinterpret_cast<IdSearch*>(lparam);
    if (GetDlgCtrlID(window) == search->id) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Keeps every child so that ReadMessageBox can examine them after the enumeration ends.
BOOL CALLBACK CollectChildren(HWND window, LPARAM lparam) {
    reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
    return TRUE;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The pixels of a screen rectangle, 32 bits each.
std::vector<DWORD> Pixels(HDC source, int x, int y, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so the vector's first row is the rectangle's top
    // row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(source);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    // Makes sure BitBlt has finished writing the DIB's memory before the bits are copied out.
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    // width × height values in row order, e.g. 32 × 32 gives 1024. Each holds blue in its low
    // byte, then green, then red, with the top byte unused.
    std::vector<DWORD> pixels(first, first + static_cast<std::size_t>(width) * height);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return pixels;
}

// The system icon drawn here over a background of the given colour.
std::vector<DWORD> DrawnIcon(LPCSTR name, int width, int height, DWORD background) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Drawn into a screen-compatible bitmap, then read back through Pixels in the same 32-bit
    // format as a screen capture.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // background is a pixel as Pixels returns it, with red in bits 16–23, so it is split back into
    // RGB's order; e.g. 0x00FF8000 gives red 0xFF, green 0x80 and blue 0x00.
    HBRUSH brush = CreateSolidBrush(
        RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
    RECT all{0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    // Zero sizes with DI_NORMAL draw the icon at its own size at the top-left corner; anything it
    // leaves uncovered keeps the background.
    DrawIconEx(memory, 0, 0, LoadIconA(nullptr, name), 0, 0, 0, nullptr, DI_NORMAL);
    std::vector<DWORD> pixels = Pixels(memory, 0, 0, width, height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Which system icon a message box's icon control shows on the screen: the one that, drawn here
// over the control's background, gives the same pixels.
MessageIcon PaintedIcon(HWND iconControl) {
    RECT rect{};
    GetWindowRect(iconControl, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    std::vector<DWORD> shown = Pixels(screen, rect.left, rect.top, width, height);
    ReleaseDC(nullptr, screen);
    // Only the low 24 bits are colour, so the top byte is cleared before comparing.
    for (DWORD& pixel : shown) {
        pixel &= 0xFFFFFF;
    }
    const struct {
        LPCSTR name;
        MessageIcon icon;
    } candidates[] = {{MAKEINTRESOURCEA(32516), MessageIcon::Information},  // IDI_ASTERISK
                      {MAKEINTRESOURCEA(32514), MessageIcon::Question},     // IDI_QUESTION
                      {MAKEINTRESOURCEA(32515), MessageIcon::Exclamation},  // IDI_EXCLAMATION
                      {MAKEINTRESOURCEA(32513), MessageIcon::Stop}};        // IDI_HAND
    for (const auto& candidate : candidates) {
        // The top-left captured pixel serves as the background for each candidate; a candidate
        // matches only if every pixel agrees.
        std::vector<DWORD> drawn = DrawnIcon(candidate.name, width, height, shown.front());
        for (DWORD& pixel : drawn) {
            pixel &= 0xFFFFFF;
        }
        if (drawn == shown) {
            return candidate.icon;
        }
    }
    // No candidate matched, for instance while the icon is not yet painted; ShownIcon then looks
    // again.
    return MessageIcon::None;
}

MessageIcon ShownIcon(HWND iconControl) {
    // A missing or hidden icon control means the box shows no icon.
    if (iconControl == nullptr || !IsWindowVisible(iconControl)) {
        return MessageIcon::None;
    }
    // Looked at until the icon has been painted, at most two seconds.
    for (int look = 0; look < 100; ++look) {
        const MessageIcon icon = PaintedIcon(iconControl);
        if (icon != MessageIcon::None) {
            return icon;
        }
        Sleep(20);
    }
    return MessageIcon::None;
}

}  // namespace

// EnumChildWindows also visits grandchildren and deeper descendants, so the match may lie at any
// depth.
HWND Descendant(HWND root, int id) {
    IdSearch search{id, nullptr};
    EnumChildWindows(root, MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The control's own text: GetWindowTextA would read another process's window only as far as the
// system keeps its text, which an edit control does not.
std::string Text(HWND window) {
    // WM_GETTEXT copies at most 4095 characters plus a terminator and returns the copied length; a
    // failed or empty read gives an empty string.
    char buffer[4096] = {};
    const LRESULT length =
        SendMessageA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::string ListEntry(HWND list, int index) {
    // Wine hands the entry of another process's list back in UTF-16 whichever function asks, so
    // it is asked for in UTF-16 and turned into the ANSI code page here.
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // LB_ERR for an out-of-range index is negative, so a bad index gives an empty string, just as
    // an empty entry does.
    if (length <= 0) {
        return {};
    }
    // One extra character leaves room for the terminator that LB_GETTEXT writes; it is cut off
    // again afterwards.
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(static_cast<std::size_t>(length));
    // The first call only measures the ANSI length; the second converts into a string of exactly
    // that size.
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

RECT RectIn(HWND window, HWND reference) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // The two points are the rectangle's corners, mapped from screen coordinates (nullptr) into
    // reference's client area.
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    return SIZE{client.right, client.bottom};
}

FontInfo FontOf(HWND window) {
    // WM_GETFONT gives nullptr for a control using the system font; that case and a failed
    // GetObjectA both yield an empty FontInfo.
    const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    LOGFONTA description{};
    if (font == nullptr || GetObjectA(font, sizeof description, &description) == 0) {
        return {};
    }
    return FontInfo{description.lfFaceName, description.lfHeight, description.lfWeight,
                    description.lfCharSet};
}

void Click(HWND button) {
    PostMessageA(button, BM_CLICK, 0, 0);
}

void PressKey(HWND window, WORD key) {
    const UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    // lParam carries a repeat count of 1 and the scan code in bits 16–23; the key-up also sets
    // bits 30 and 31, marking the key as previously down and being released.
    PostMessageA(window, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageA(window, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
}

void TypeText(HWND window, const std::string& text) {
    for (const char c : text) {
        // Each byte goes as its own WM_CHAR, so a two-byte ANSI character arrives as two messages;
        // the unsigned char cast keeps bytes from 0x80 up from turning negative.
        PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
}

// gtest finds this overload by argument-dependent lookup when it prints MessageBoxContents in
// failure messages.
void PrintTo(const MessageBoxContents& contents, std::ostream* out) {
    *out << "{caption " << ::testing::PrintToString(contents.caption) << ", text "
         << ::testing::PrintToString(contents.text) << ", icon " << static_cast<int>(contents.icon)
         << ", buttons" << (contents.hasOk ? " OK" : "") << (contents.hasYes ? " Yes" : "")
         << (contents.hasNo ? " No" : "") << "}";
}

// The caption is the box's own text. Among its Static children, the icon control gives the icon,
// and each non-empty one overwrites the text, so the last in window order wins.
MessageBoxContents ReadMessageBox(HWND box) {
    MessageBoxContents contents;
    contents.caption = Text(box);
    std::vector<HWND> children;
    EnumChildWindows(box, CollectChildren, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
        if (ClassOf(child) != "Static") {
            continue;
        }
        if ((style & SS_TYPEMASK) == SS_ICON) {
            contents.icon = ShownIcon(child);
        } else if (!Text(child).empty()) {
            contents.text = Text(child);
        }
    }
    // A button counts only when it exists and is visible.
    contents.hasOk = GetDlgItem(box, IDOK) != nullptr && IsWindowVisible(GetDlgItem(box, IDOK));
    contents.hasYes = GetDlgItem(box, IDYES) != nullptr && IsWindowVisible(GetDlgItem(box, IDYES));
    contents.hasNo = GetDlgItem(box, IDNO) != nullptr && IsWindowVisible(GetDlgItem(box, IDNO));
    return contents;
}

void AnswerMessageBox(HWND box, int id) {
    // Mimics the button's own click notification, with the button's handle as lParam (nullptr if
    // the box has no such button).
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

}  // namespace px3::uitest
