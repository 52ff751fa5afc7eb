#include "ui/win32/dialog_keys.h"

namespace px3::ui {

namespace {

constexpr char kDialogKeysProperty[] = "Px3DialogKeys";

LRESULT CALLBACK KeyboardToDialogManager(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION && wparam == PM_REMOVE) {
        auto* message = reinterpret_cast<MSG*>(lparam);
        if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST &&
            message->hwnd != nullptr) {
            HWND root = GetAncestor(message->hwnd, GA_ROOT);
            if (root != nullptr && GetPropA(root, kDialogKeysProperty) != nullptr &&
                IsDialogMessageA(root, message)) {
                // Handled: the loop's dispatch of this message does nothing.
                message->message = WM_NULL;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

void EnableDialogKeys(HWND window) {
    // One hook for the thread, for as long as the program runs.
    static const HHOOK hook =
        SetWindowsHookExA(WH_GETMESSAGE, KeyboardToDialogManager, nullptr, GetCurrentThreadId());
    static_cast<void>(hook);
    SetPropA(window, kDialogKeysProperty, reinterpret_cast<HANDLE>(1));
}

}  // namespace px3::ui
