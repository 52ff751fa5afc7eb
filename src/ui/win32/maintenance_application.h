#pragma once

#include <windows.h>

namespace px3::ui {

// The program: the application's hidden window titled "维护工具", the event loop, the main
// window with its controller, the hidden remote file chooser; Run shows the main window and
// dispatches until it closes, then everything is destroyed in order, the controller (and with it
// the session) before the windows.
int RunMaintenanceApplication(int showCommand);

}  // namespace px3::ui
