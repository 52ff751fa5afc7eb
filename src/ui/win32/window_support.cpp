/*
 * Implements the shared window helpers: a DPI reading taken once per DpiScale, class registration
 * that happens only once per name, children created from 96-DPI layouts, labels that size
 * themselves to their text in their own font, window-text reading, and centring by client size.
 * CreateLabel depends on CreateChild sending the font before SetLabelText measures, because the
 * measurement reads the label's font back.
 */
#include "ui/win32/window_support.h"

#include <vector>

namespace px3::ui {

DpiScale::DpiScale() {
    HDC screen = GetDC(nullptr);
    // The screen's vertical DPI, read once at construction, so a DpiScale does not follow later
    // DPI changes.
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Falls back to 96, which makes scaling the identity, e.g. scale(12) = 12.
    if (dpi_ <= 0) {
        dpi_ = 96;
    }
}

void RegisterWindowClass(const char* name, WNDPROC procedure, HBRUSH background, UINT style) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // Already registered in this module: the first registration's procedure, brush and style stay
    // in force, whatever this call passes.
    if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &existing)) {
        return;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    // The program's icon (resource 1) where the executable has one.
    windowClass.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    RegisterClassExA(&windowClass);
}

HWND CreateChild(HWND parent, const ChildLayout& layout, HFONT font, const DpiScale& scale) {
    // All four placement values are scaled, e.g. at 144 DPI a left of 14 becomes MulDiv(14, 144,
    // 96) = 21.
    HWND child = CreateWindowExA(layout.exStyle, layout.windowClass, layout.text,
                                 WS_CHILD | WS_VISIBLE | layout.style, scale(layout.left),
                                 scale(layout.top), scale(layout.width), scale(layout.height),
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)),
                                 GetModuleHandleA(nullptr), nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

namespace {

SIZE TextSize(HWND window, const std::string& text) {
    HDC dc = GetDC(window);
    // Measures in the window's own font as returned by WM_GETFONT, so the font must already have
    // been set.
    const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font);
    RECT bounds{0, 0, 0, 0};
    // An empty text is measured as a single space, so the height is still one line. The width is
    // then reported as 0.
    DrawTextA(dc, text.empty() ? " " : text.c_str(), -1, &bounds,
              DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return SIZE{text.empty() ? 0 : bounds.right, bounds.bottom};
}

}  // namespace

HWND CreateLabel(HWND parent, const char* text, int id, int left, int top, HFONT font,
                 const DpiScale& scale, DWORD extraStyle) {
    HWND label = CreateChild(
        parent,
        ChildLayout{"STATIC", text, SS_LEFT | SS_NOPREFIX | extraStyle, id, left, top, 0, 0}, font,
        scale);
    // The label was created 0 by 0 and gets its size here from its text.
    SetLabelText(label, text);
    return label;
}

void SetLabelText(HWND label, const std::string& text) {
    SetWindowTextA(label, text.c_str());
    const SIZE size = TextSize(label, text);
    // SWP_NOMOVE keeps the label's position and changes only its size.
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Repaints the parent, so any area the old, longer text covered is cleared.
    InvalidateRect(GetParent(label), nullptr, TRUE);
}

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    // length + 1 leaves room for the null. GetWindowTextLengthA can report more than is copied, so
    // only the copied count is kept.
    const int copied = GetWindowTextA(window, buffer.data(), length + 1);
    return std::string(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

void PlaceCentred(HWND window, int clientWidth, int clientHeight, const RECT& on) {
    RECT frame{0, 0, clientWidth, clientHeight};
    // Grows the client size by the frame, caption and borders implied by the window's own styles,
    // with no menu.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Example: on a 1920-wide area a 400-wide frame gets left (1920 - 400) / 2 = 760. A frame
    // wider than the area gets a negative offset and overhangs both sides.
    const int left = on.left + (on.right - on.left - width) / 2;
    const int top = on.top + (on.bottom - on.top - height) / 2;
    SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT WorkArea() {
    RECT area{};
    // Falls back to the whole primary screen.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return area;
}

RECT WindowRect(HWND window) {
    RECT rect{};
    // If GetWindowRect fails, the zero-initialised rectangle is returned.
    GetWindowRect(window, &rect);
    return rect;
}

}  // namespace px3::ui
