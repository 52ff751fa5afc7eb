/*
 * Helpers that let UI tests find, read and drive windows through window messages alone. Searches
 * run EnumChildWindows with a small callback, which gets a struct or vector through the LPARAM.
 * Reads such as texts, list entries and fonts use SendMessage, so they wait for the window's own
 * answer. Clicks, keys, characters and message-box answers are posted instead, so they take effect
 * only once the target's message loop runs them.
 */
#include "ui_win32/window_probe.h"

#include <vector>

namespace px3::uitest {

namespace {

// Carries the wanted id in and the first matching window out; found stays null when nothing
// matches.
struct IdSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchId(HWND window, LPARAM lparam) {
    auto* search = reinterpret_cast<IdSearch*>(lparam);
    if (GetDlgCtrlID(window) == search->id) {
        search->found = window;
        // FALSE stops the enumeration at the first match, so a later control with the same id is
        // never returned.
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectChildren(HWND window, LPARAM lparam) {
    reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
    return TRUE;
}

std::string ClassOf(HWND window) {
    // Class names longer than 63 characters come back truncated.
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace

// Searches every level below root, not only the direct children; yields null when no control has
// the id.
HWND Descendant(HWND root, int id) {
    IdSearch search{id, nullptr};
    EnumChildWindows(root, MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The control's own text: GetWindowTextA would read another process's window only as far as the
// system keeps its text, which an edit control does not.
std::string Text(HWND window) {
    // Longer texts are cut to what fits the 4096-byte buffer; a zero or negative reply gives an
    // empty string because the length is clamped to zero.
    char buffer[4096] = {};
    const LRESULT length =
        SendMessageA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::string ListEntry(HWND list, int index) {
    // Wine hands the entry of another process's list back in UTF-16 whichever function asks, so
    // it is asked for in UTF-16 and turned into the ANSI code page here.
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) {
        return {};
    }
    // The extra element leaves room for the terminator that LB_GETTEXT writes after length
    // characters; the resize then drops it.
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(static_cast<std::size_t>(length));
    // Called first with a null buffer to measure the converted size, then again to fill a string
    // of exactly that size.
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
    // MapWindowPoints treats the RECT as two POINTs, turning both screen corners into coordinates
    // in reference's client area.
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // A client rect's top-left is 0,0, so right and bottom are the width and height.
    return SIZE{client.right, client.bottom};
}

FontInfo FontOf(HWND window) {
    const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    LOGFONTA description{};
    // A control drawn in the system font answers WM_GETFONT with null; that case and a failed
    // GetObjectA both give a default FontInfo.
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
    // lParam holds a repeat count of 1 and the scan code from bit 16; the key-up also sets bits 30
    // and 31, marking the key as previously down and being released.
    PostMessageA(window, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageA(window, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
}

void TypeText(HWND window, const std::string& text) {
    for (const char c : text) {
        // Posted one at a time, so they reach the window only when its loop runs, unlike the sent
        // WM_CHAR that a test reads back at once.
        PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
}

MessageBoxContents ReadMessageBox(HWND box) {
    MessageBoxContents contents;
    contents.caption = Text(box);
    std::vector<HWND> children;
    EnumChildWindows(box, CollectChildren, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
        // Of the non-empty Static children that are not icons, the last one found is taken as the
        // message text.
        if (ClassOf(child) == "Static" && (style & SS_TYPEMASK) != SS_ICON &&
            !Text(child).empty()) {
            contents.text = Text(child);
        }
    }
    // A button counts only if it both exists and is visible.
    contents.hasOk = GetDlgItem(box, IDOK) != nullptr && IsWindowVisible(GetDlgItem(box, IDOK));
    contents.hasYes = GetDlgItem(box, IDYES) != nullptr && IsWindowVisible(GetDlgItem(box, IDYES));
    contents.hasNo = GetDlgItem(box, IDNO) != nullptr && IsWindowVisible(GetDlgItem(box, IDNO));
    return contents;
}

void AnswerMessageBox(HWND box, int id) {
    // Passes the button's own handle as lParam, as a real click notification would.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

}  // namespace px3::uitest
