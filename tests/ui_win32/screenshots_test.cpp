// The pictures of the windows that scripts/screenshots takes: this walk through the wizard asks
// the script for each picture (a request file naming the screen's rectangle) and waits until the
// script has taken it. Without the script (PX3_SCREENSHOT_DIR unset) it is skipped.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "app/maintenance_password.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/product_process.h"
#include "win32_driver/window_probe.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

class Screenshots : public ::testing::Test {
  protected:
    // Skips every test unless PX3_SCREENSHOT_DIR is set. Otherwise the request folder is that
    // value with "Z:" put in front.
    void SetUp() override {
        const char* folder = std::getenv("PX3_SCREENSHOT_DIR");
        if (folder == nullptr) {
            GTEST_SKIP() << "scripts/screenshots runs this";
        }
        requests_ = std::string("Z:") + folder;
    }

    // The picture of the rectangle around the windows, taken once they have had settle_ms to
    // paint.
    void Take(const std::string& name, std::initializer_list<HWND> windows, DWORD settle_ms = 700) {
        // Waits before measuring, so the windows have painted when the script captures them.
        Sleep(settle_ms);
        // around starts empty, and UnionRect with an empty rectangle yields the other one. So one
        // window gives its own rectangle and several give the box around all of them.
        RECT around{};
        for (HWND window : windows) {
            RECT rect{};
            GetWindowRect(window, &rect);
            UnionRect(&around, &around, &rect);
        }
        const std::filesystem::path request = requests_ / (name + ".request");
        // Writes left, top, width and height: a window from 100,50 to 566,449 gives "100 50 466
        // 399". The stream is a temporary, so the file is closed at the end of the statement,
        // before the wait.
        std::ofstream(request) << around.left << ' ' << around.top << ' '
                               << around.right - around.left << ' ' << around.bottom - around.top
                               << '\n';
        const std::filesystem::path done = requests_ / (name + ".done");
        // The script signals that the picture is taken by creating name.done next to the request.
        EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(done); })) << name;
    }

    // The port of one of the launcher's central servers.
    static int Port(const char* name) {
        const char* port = std::getenv((std::string("PX3_CENTRAL_SERVER_") + name).c_str());
        // An unset variable gives port 0, and a non-numeric value also gives 0 through atoi.
        return port == nullptr ? 0 : std::atoi(port);
    }

    // Clicks the connect button and gives the password.
    static void Connect(ProductProcess& product, HWND main) {
        // The fetch button becoming enabled is the sign that the connection succeeded.
        Click(Descendant(main, ids::bbtnConnectToServer));
        HWND dialog = product.WaitForWindow(ids::kPasswordQueryClass, nullptr);
        ASSERT_NE(dialog, nullptr);
        TypeText(GetDlgItem(dialog, ids::kPasswordEdit), MaintenancePassword());
        PressKey(GetDlgItem(dialog, ids::kPasswordEdit), VK_RETURN);
        ASSERT_TRUE(
            WaitUntil([&] { return IsWindowEnabled(Descendant(main, ids::btnGetRomoteFile)); }));
    }

    static void Next(HWND main, int page) {
        Click(Descendant(main, ids::bbtnNext));
        // Waits until the given page is visible before the next step.
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(Descendant(main, page)) != FALSE; }));
    }

    std::filesystem::path requests_;
};

// Walks the wizard against the CLIENT server, taking ten pictures of the pages, the password
// dialog, the chooser and three kinds of message box.
TEST_F(Screenshots, PagesDialogsAndBoxes) {
    ClientFolder folder("screenshots");
    folder.WriteConnectionSettings(Port("CLIENT"));
    ProductProcess product(folder);
    HWND main = product.MainWindow();
    ASSERT_NE(main, nullptr);
    Take("01-welcome", {main});

    Next(main, ids::kPageFetch);
    Take("02-fetch", {main});
    Click(Descendant(main, ids::bbtnConnectToServer));
    HWND password = product.WaitForWindow(ids::kPasswordQueryClass, nullptr);
    ASSERT_NE(password, nullptr);
    TypeText(GetDlgItem(password, ids::kPasswordEdit), MaintenancePassword());
    Take("03-password-query", {main, password});
    PressKey(GetDlgItem(password, ids::kPasswordEdit), VK_RETURN);
    ASSERT_TRUE(
        WaitUntil([&] { return IsWindowEnabled(Descendant(main, ids::btnGetRomoteFile)); }));

    // The folder button with the whole client chosen: the error display.
    Click(Descendant(main, ids::beRemoteFileNameButton));
    HWND box = product.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    Take("04-error-box", {main, box});
    // Dismisses the error box before the single file option is chosen.
    AnswerMessageBox(box, IDOK);

    Click(Descendant(main, ids::rgChooseSingleFile));
    Click(Descendant(main, ids::beRemoteFileNameButton));
    HWND chooser = product.WaitForWindow(ids::kChooserClass, nullptr);
    ASSERT_NE(chooser, nullptr);
    HWND list = GetDlgItem(chooser, ids::lbClientFiles);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification is posted by hand to make the
    // chooser react as it would to a user's pick.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(ids::lbClientFiles, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    Take("05-chooser", {main, chooser});
    Click(GetDlgItem(chooser, ids::btnOk));
    // The main window is enabled again once the chooser has closed.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }));
    Take("06-fetch-connected", {main});

    Click(Descendant(main, ids::btnGetRomoteFile));
    box = product.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    Take("07-question-box", {main, box});
    AnswerMessageBox(box, IDYES);
    // Waits for the question box to be destroyed, so the next wait finds the information box
    // rather than this one.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    box = product.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    Take("08-information-box", {main, box});
    AnswerMessageBox(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));

    Next(main, ids::kPageShortcut);
    Take("09-shortcut", {main});
    Next(main, ids::kPageFinish);
    Take("10-finish", {main});
}

// The progress bar in the middle of a slow reply.
TEST_F(Screenshots, ProgressInTheMiddleOfASlowReply) {
    // Uses the SLOW server, so the reply arrives slowly enough to catch the progress bar partway.
    ClientFolder folder("screenshots_progress");
    folder.WriteConnectionSettings(Port("SLOW"));
    ProductProcess product(folder);
    HWND main = product.MainWindow();
    ASSERT_NE(main, nullptr);
    Next(main, ids::kPageFetch);
    ASSERT_NO_FATAL_FAILURE(Connect(product, main));
    Click(Descendant(main, ids::btnGetRomoteFile));
    HWND box = product.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    AnswerMessageBox(box, IDYES);
    HWND bar = Descendant(main, ids::Progress);
    ASSERT_TRUE(WaitUntil([&] {
        const auto total = SendMessageA(bar, PBM_GETRANGE, FALSE, 0);
        // PBM_GETRANGE with FALSE returns the upper limit. The wait ends once the position passes
        // two fifths of it in integer arithmetic: with 100, once it exceeds 40.
        return SendMessageA(bar, PBM_GETPOS, 0, 0) > total * 2 / 5;
    }));
    // Taken at once: the reply goes on arriving.
    Take("11-progress", {main}, 0);
    // Once the reply completes, a message box shows and is answered with OK.
    box = product.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    AnswerMessageBox(box, IDOK);
}

}  // namespace
}  // namespace px3::uitest
