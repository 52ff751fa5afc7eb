/*
 * Drives the product's wizard through its main window: moving pages with Next, the connect button
 * and its password dialog, waiting for the status, and choosing options. Each control is looked up
 * again by identifier under Main on every use. Each action is posted and then followed by a
 * WaitUntil poll for its visible effect.
 */
#include "win32_driver/wizard.h"

#include "app/maintenance_password.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/expected_ui_texts.h"

namespace px3::uitest {

namespace ids = ui_ids;

// folder is declared before product, so it is built first and the process starts from the finished
// folder.
Wizard::Wizard(const std::string& folderName) : folder(folderName), product(folder) {}

int Wizard::ShownPage() {
    for (const int page :
         {ids::kPageWelcome, ids::kPageFetch, ids::kPageShortcut, ids::kPageFinish}) {
        if (IsWindowVisible(Control(page))) {
            return page;
        }
    }
    return 0;
}

bool Wizard::ShowPage(int page) {
    // The pages' identifiers follow their order, and Next moves on by one page.
    while (Main() != nullptr && ShownPage() < page) {
        const int before = ShownPage();
        Click(Control(ids::bbtnNext));
        // Fails when a click does not change the page within the default 30 seconds.
        if (!WaitUntil([&] { return ShownPage() != before; })) {
            return false;
        }
    }
    return ShownPage() == page;
}

HWND Wizard::ClickConnect(DWORD timeout_ms) {
    Click(Control(ids::bbtnConnectToServer));
    return product.WaitForWindow(ids::kPasswordQueryClass, expected::kPasswordCaption, timeout_ms);
}

bool Wizard::ConfirmPassword(HWND dialog, const std::string& text) {
    HWND edit = GetDlgItem(dialog, ids::kPasswordEdit);
    TypeText(edit, text);
    Click(GetDlgItem(dialog, ids::kPasswordOk));
    return DialogGone(dialog);
}

bool Wizard::CancelPassword(HWND dialog) {
    Click(GetDlgItem(dialog, ids::kPasswordCancel));
    return DialogGone(dialog);
}

bool Wizard::Connect() {
    if (!ShowPage(ids::kPageFetch)) {
        return false;
    }
    HWND dialog = ClickConnect();
    // Each step runs only if the one before it succeeded; the last one waits for the fetch button
    // to become enabled.
    return dialog != nullptr && ConfirmPassword(dialog, MaintenancePassword()) &&
           WaitForStatus(expected::kConnected) &&
           WaitUntil([&] { return IsWindowEnabled(Control(ids::btnGetRomoteFile)) != FALSE; });
}

bool Wizard::WaitForStatus(const std::string& status, DWORD timeout_ms) {
    return WaitUntil([&] { return TextOf(ids::lblConnectionStatus) == status; }, timeout_ms);
}

bool Wizard::ChooseOption(int option) {
    Click(Control(option));
    // BM_GETCHECK is sent, so each poll reads the button's current state.
    return WaitUntil(
        [&] { return SendMessageA(Control(option), BM_GETCHECK, 0, 0) == BST_CHECKED; });
}

bool Wizard::DialogGone(HWND dialog) {
    return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

}  // namespace px3::uitest
