#pragma once

#include <windows.h>

#include "platform/event_loop.h"

namespace px3::ui {

// Shows a window modally: its owner is disabled, and the event loop runs (dispatching
// everything, the session's events too) until the window says it is done, is destroyed, or the
// program is quitting. focus, when given, takes the keyboard focus first. The window is hidden
// afterwards and the owner active again.
void RunModal(EventLoop& loop, HWND window, HWND owner, const bool& done, HWND focus = nullptr);

}  // namespace px3::ui
