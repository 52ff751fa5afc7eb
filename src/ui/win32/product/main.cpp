/*
 * Entry point: passes the show command on and returns the application's exit code.
 */
#include <windows.h>

#include "ui/win32/maintenance_application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    return px3::ui::RunMaintenanceApplication(showCommand);
}
