#pragma once

#include <windows.h>

namespace px3::ui {

// Gives a top-level window the keyboard of a dialog: Tab and the arrow keys move the focus, Enter
// answers the default button (DM_GETDEFID), Esc sends IDCANCEL, Alt with an "&" letter clicks
// that control. The event loop dispatches messages without the dialog manager, so a message hook
// of the thread hands the window's keyboard messages to it first.
void EnableDialogKeys(HWND window);

}  // namespace px3::ui
