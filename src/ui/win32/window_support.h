#pragma once

#include <windows.h>

#include <string>

// Small helpers that every window of the tool uses: DPI scaling of the 96-DPI layout, window
// classes, child controls, texts as GBK bytes, centring.
namespace px3::ui {

// Scales lengths of the 96-DPI layout to the system's DPI (the process is DPI-aware).
class DpiScale {
  public:
    DpiScale();
    int operator()(int length96) const { return MulDiv(length96, dpi_, 96); }
    int Dpi() const { return dpi_; }

  private:
    int dpi_;
};

// Registers a window class of this module once; later calls with the same name do nothing.
void RegisterWindowClass(const char* name, WNDPROC procedure, HBRUSH background, UINT style = 0);

// A child control at a place of the 96-DPI layout, with the given font.
struct ChildLayout {
    const char* windowClass;
    const char* text;
    DWORD style;
    int id;
    int left, top, width, height;
    DWORD exStyle = 0;
};
HWND CreateChild(HWND parent, const ChildLayout& layout, HFONT font, const DpiScale& scale);

// A label sized to its text in its font, at a place of the 96-DPI layout.
HWND CreateLabel(HWND parent, const char* text, int id, int left, int top, HFONT font,
                 const DpiScale& scale, DWORD extraStyle = 0);
// Sets a label's text and sizes it to fit, keeping its place.
void SetLabelText(HWND label, const std::string& text);

std::string WindowText(HWND window);

// Resizes a top-level window so that its client area has the given size, and centres it on
// the rectangle.
void PlaceCentred(HWND window, int clientWidth, int clientHeight, const RECT& on);
RECT WorkArea();
RECT WindowRect(HWND window);

// The window procedure's object: stored at creation (lpCreateParams), read back later.
template <typename T>
T* WindowObject(HWND window, UINT message, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        return self;
    }
    return reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

}  // namespace px3::ui
