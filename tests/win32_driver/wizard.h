#pragma once

#include <windows.h>

#include <string>

#include "win32_driver/product_process.h"
#include "win32_driver/window_probe.h"

namespace px3::uitest {

// The product started from a client folder of its own and driven through its wizard the way an
// administrator does: pages, the connect button with its password, the fetch options.
class Wizard {
  public:
    explicit Wizard(const std::string& folderName);

    ClientFolder folder;
    ProductProcess product;

    // The main window once its first-show steps have run; nullptr when it did not come.
    HWND Main() { return product.MainWindow(); }
    HWND Control(int id) { return Descendant(Main(), id); }
    std::string TextOf(int id) { return Text(Control(id)); }
    // The identifier of the page shown (ui_ids::kPageWelcome...), 0 when none is.
    int ShownPage();
    // Clicks Next until the page with this identifier shows; whether it did.
    bool ShowPage(int page);
    // Clicks the connect button and waits for the password dialog; nullptr when none came.
    HWND ClickConnect(DWORD timeout_ms = 30000);
    // Types the text into the password dialog and confirms it, or cancels the dialog; whether the
    // dialog went.
    bool ConfirmPassword(HWND dialog, const std::string& text);
    bool CancelPassword(HWND dialog);
    // The fetch page, the password given and the connection standing.
    bool Connect();
    // Waits until the status label shows this text.
    bool WaitForStatus(const std::string& status, DWORD timeout_ms = 30000);
    // Chooses the option of the fetch page with this identifier.
    bool ChooseOption(int option);

  private:
    bool DialogGone(HWND dialog);
};

}  // namespace px3::uitest
