/*
 * Builds the client executable's path under ToolFolder and creates a desktop link named by the
 * title field, reporting the result in a message box. A missing target or an existing link of that
 * name throws instead, so the failure box appears only when CreateShellLink itself returns false.
 * On success the task is recorded and the wizard moves to its next page.
 */
#include "app/app_texts.h"
#include "app/maintenance_controller.h"
#include "base/exception.h"

// The desktop shortcut to the client executable, on the shortcut page.

namespace px3 {

void MaintenanceController::bbtnCreateShortcutClick() {
    const std::string target = ToolFolder() + texts::kClientExeName;
    if (CreateDesktopShortcut(view_.Text(Control::edtTitle), target)) {
        view_.ShowMessageBox(texts::kShortcutCreated, texts::kCaptionInformation,
                             MessageIcon::Information, MessageButtons::Ok);
    } else {
        view_.ShowMessageBox(texts::kShortcutFailed, texts::kCaptionError, MessageIcon::Stop,
                             MessageButtons::Ok);
    }
}

bool MaintenanceController::CreateDesktopShortcut(const std::string& title,
                                                  const std::string& target) {
    if (!services_.files.FileExists(target)) {
        throw Exception(texts::kTargetMissingBefore + target + texts::kTargetMissingAfter);
    }
    const std::string desktop = services_.shell.GetSpecialFolderPath(kDesktopFolderNumber);
    if (services_.files.FileExists(desktop + "\\" + title + ".lnk")) {
        throw Exception(texts::kShortcutExists);
    }
    const bool created = services_.shell.CreateShellLink(title, desktop, target, "", "");
    if (created) {
        AddFinishedTask(texts::kTaskShortcut);
        bbtnNextClick();
    }
    return created;
}

}  // namespace px3
