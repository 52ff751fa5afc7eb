#include "ui/win32/modal_run.h"

namespace px3::ui {

void RunModal(EventLoop& loop, HWND window, HWND owner, const bool& done, HWND focus) {
    const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
    if (ownerWasEnabled) {
        EnableWindow(owner, FALSE);
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    if (focus != nullptr) {
        SetFocus(focus);
    }
    while (!done && IsWindow(window) && !loop.QuitRequested()) {
        loop.WaitAndProcess(1000);
    }
    // The owner is enabled before the window goes, so that it becomes the active window again.
    if (ownerWasEnabled && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
    }
    if (IsWindow(window)) {
        ShowWindow(window, SW_HIDE);
    }
    if (owner != nullptr && IsWindow(owner)) {
        SetActiveWindow(owner);
    }
}

}  // namespace px3::ui
