/*
 * Registers one window class whose procedure handles only painting and destruction, creates a
 * single overlapped window of it, and pumps messages until the quit message arrives. The class
 * name and the paint colour must stay equal to the ones the start-up benchmark looks for, or its
 * measurement waits until its timeout.
 */
#include <windows.h>

// The least Windows program with a window: one window that paints its client area in one colour,
// the yardstick for the product's start-up.

namespace {

constexpr COLORREF kPaint = RGB(12, 40, 110);

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            HBRUSH brush = CreateSolidBrush(kPaint);
            // Only the invalid rectangle is filled, with a brush made for this paint and deleted
            // before EndPaint.
            FillRect(dc, &paint.rcPaint, brush);
            DeleteObject(brush);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DESTROY:
            // The quit message makes GetMessageA return 0, which ends the loop in WinMain.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "Px3MinimalWindow";
    RegisterClassA(&windowClass);
    HWND window =
        CreateWindowExA(0, "Px3MinimalWindow", "Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 460, 370, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, showCommand);
    MSG message;
    // The loop needs a positive result, so it ends both on the quit message (0) and on an error
    // (-1).
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
