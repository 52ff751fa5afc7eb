/*
 * Builds and runs the whole program. It first initialises the common controls, then creates the
 * event loop, a hidden window that carries the title, the main form owned by that window, and the
 * chooser owned by the form, in that order, so each owner exists before the windows it owns. The
 * controller lives in an inner block, and the loop runs inside that block.
 */
#include "ui/win32/maintenance_application.h"

#include <commctrl.h>

#include "app/app_texts.h"
#include "app/maintenance_controller.h"
#include "platform/event_loop.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/main_form.h"
#include "ui/win32/select_client_file_form.h"
#include "ui/win32/window_support.h"

namespace px3::ui {

namespace {

// The hidden top-level window that carries the application's title and owns the program's
// windows.
class ApplicationWindow {
  public:
    ApplicationWindow() {
        RegisterWindowClass(ui_ids::kApplicationClass, DefWindowProcA, nullptr);
        window_ = CreateWindowExA(0, ui_ids::kApplicationClass, texts::kAppTitle,
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    }
    ~ApplicationWindow() { DestroyWindow(window_); }
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND Handle() const { return window_; }

  private:
    HWND window_;
};

}  // namespace

int RunMaintenanceApplication(int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    EventLoop loop;
    ApplicationWindow application;
    TMainForm form(loop, application.Handle());
    TSelectClientFileForm chooser(loop, form.Handle());
    {
        MaintenanceController controller(
            loop, form,
            MaintenanceServices{SystemFileSystem(), SystemDesktopShell(), SystemManagementService(),
                                SystemProfileReader(), SystemProfileWriter()});
        form.Attach(&controller, &chooser);
        form.Show(showCommand);
        loop.Run();
        // Detaching before the block ends means the form holds no pointer to the controller or
        // chooser while the controller is being destroyed.
        form.Attach(nullptr, nullptr);
    }
    return 0;
}

}  // namespace px3::ui
