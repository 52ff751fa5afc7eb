/*
 * Drives the product into the middle of a slow whole-client fetch. It writes the SLOW server's
 * port into the settings, connects, and confirms the fetch. It then polls the progress bar until
 * its position lies strictly between a quarter and three quarters of its range.
 */
#include "e2e_win32/slow_reply.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "e2e_win32/expected_boxes.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/central_servers.h"

namespace px3::uitest {

bool FetchUntilHalfWay(Wizard& wizard) {
    wizard.folder.WriteConnectionSettings(CentralServerPort("SLOW"));
    // The port is tested after it was written, so a zero port still ends in false before any
    // connect is tried.
    if (CentralServerPort("SLOW") == 0 || !wizard.Connect()) {
        return false;
    }
    Click(wizard.Control(ui_ids::btnGetRomoteFile));
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDYES), ConfirmFetchBox());
    HWND bar = wizard.Control(ui_ids::Progress);
    return WaitUntil([&] {
        // PBM_GETRANGE with FALSE returns the high limit. With a range of 150000, the wait ends
        // once the position is between 37500 and 112500.
        const auto total = SendMessageA(bar, PBM_GETRANGE, FALSE, 0);
        const auto position = SendMessageA(bar, PBM_GETPOS, 0, 0);
        return position > total / 4 && position < total * 3 / 4;
    });
}

}  // namespace px3::uitest
