// The fetch page against our central servers: the connection, the remote file chooser, the
// retrieval of one file and of the whole client, with the boxes they show and the progress bar.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/maintenance_password.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/central_servers.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/product_process.h"
#include "win32_driver/window_probe.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

// Each server gets its own client folder named "fetch_" plus the server name, with connection
// settings pointing at that central server's port. The port is 0 when its environment variable is
// unset, a case that SetUp reports.
ClientFolder FolderForServer(const std::string& name) {
    ClientFolder folder("fetch_" + name);
    folder.WriteConnectionSettings(CentralServerPort(name));
    return folder;
}

// Entries are collected in index order from LB_GETCOUNT, so a position in the vector is the
// entry's index in the list box, which LB_SETCURSEL needs.
std::vector<std::string> ListEntries(HWND list) {
    std::vector<std::string> entries;
    const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        entries.push_back(ListEntry(list, i));
    }
    return entries;
}

// The product on its fetch page, connected to one of the launcher's central servers after the
// password was given.
class ConnectedFetchPage : public ::testing::Test {
  protected:
    // The members are built in their declaration order: server_, then folder, then product. folder
    // must read server_ (not the moved-from parameter), and product takes the finished folder, so
    // reordering the fields would break construction.
    explicit ConnectedFetchPage(std::string server)
        : server_(std::move(server)), folder(FolderForServer(server_)), product(folder) {}

    // Moves the product from the welcome page to the fetch page, asks to connect and answers the
    // password dialog. It returns only once the page shows the connected state.
    void SetUp() override {
        // This check names the missing variable, rather than letting the test fail later on a
        // connection that was never possible.
        ASSERT_NE(CentralServerPort(server_), 0)
            << "PX3_CENTRAL_SERVER_" << server_ << " is not set";
        main = product.MainWindow();
        ASSERT_NE(main, nullptr);
        Click(Descendant(main, ids::bbtnNext));
        Click(Descendant(main, ids::bbtnConnectToServer));
        HWND dialog = product.WaitForWindow(ids::kPasswordQueryClass, nullptr);
        ASSERT_NE(dialog, nullptr);
        TypeText(GetDlgItem(dialog, ids::kPasswordEdit), MaintenancePassword());
        PressKey(GetDlgItem(dialog, ids::kPasswordEdit), VK_RETURN);
        // The wait is for both the status text and the fetch button's enabled state, so each test
        // starts from the fully connected page.
        ASSERT_TRUE(WaitUntil([&] {
            return Text(Descendant(main, ids::lblConnectionStatus)) == expected::kConnected &&
                   IsWindowEnabled(Descendant(main, ids::btnGetRomoteFile));
        })) << "not connected";
    }

    // IsWindowEnabled returns a BOOL, and comparing it with FALSE gives a true bool that the test
    // assertions can print.
    bool Enabled(int id) { return IsWindowEnabled(Descendant(main, id)) != FALSE; }

    // Answers the next message box after checking its text, caption, icon and buttons.
    void Answer(const std::string& text, const char* caption, MessageIcon icon, int button) {
        HWND box = product.WaitForMessageBox();
        ASSERT_NE(box, nullptr);
        const MessageBoxContents contents = ReadMessageBox(box);
        EXPECT_EQ(contents.text, text);
        EXPECT_EQ(contents.caption, caption);
        EXPECT_EQ(contents.icon, icon);
        // For IDOK the box must offer OK; for any other answer it must offer both Yes and No.
        EXPECT_TRUE(button == IDOK ? contents.hasOk : contents.hasYes && contents.hasNo);
        AnswerMessageBox(box, button);
        // Waits until the box is destroyed or hidden, so the caller's next step does not meet the
        // same box again.
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
    }

    std::string server_;
    ClientFolder folder;
    ProductProcess product;
    HWND main = nullptr;
};

// The server of the small client file set.
class FetchPageTest : public ConnectedFetchPage {
  protected:
    // "CLIENT" selects the server whose port comes from PX3_CENTRAL_SERVER_CLIENT.
    FetchPageTest() : ConnectedFetchPage("CLIENT") {}
};

// A server that trickles its replies: 150 KB in pieces of 8192 bytes every 100 ms.
class SlowReplyTest : public ConnectedFetchPage {
  protected:
    // "SLOW" selects the server whose port comes from PX3_CENTRAL_SERVER_SLOW.
    SlowReplyTest() : ConnectedFetchPage("SLOW") {}
};

TEST_F(FetchPageTest, ConnectedControlsChooserAndTheFetchOfOneFile) {
    for (const int id : {ids::rgChoose, ids::rgChooseWholeClient, ids::rgChooseSingleFile,
                         ids::gbFile, ids::beRemoteFileName, ids::beRemoteFileNameButton,
                         ids::edtLocalFileName, ids::btnGetRomoteFile}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    // Both path fields are read-only targets that only the chooser fills.
    EXPECT_FALSE(Enabled(ids::edtRemotePath));
    EXPECT_FALSE(Enabled(ids::edtLocalPath));

    // The folder button with the whole client chosen fails before anything is asked.
    Click(Descendant(main, ids::beRemoteFileNameButton));
    Answer(std::string(expected::kWholeClientNeedsNoFile) + ".", expected::kAppTitle,
           MessageIcon::Stop, IDOK);

    Click(Descendant(main, ids::rgChooseSingleFile));
    // The folder button acts on the option that is chosen, so the chooser is opened only after the
    // radio button reports checked.
    ASSERT_TRUE(WaitUntil([&] {
        return SendMessageA(Descendant(main, ids::rgChooseSingleFile), BM_GETCHECK, 0, 0) ==
               BST_CHECKED;
    }));
    Click(Descendant(main, ids::beRemoteFileNameButton));
    HWND chooser = product.WaitForWindow(ids::kChooserClass, expected::kChooserCaption);
    ASSERT_NE(chooser, nullptr);
    // The main window is disabled while the chooser shows, so the chooser behaves as a modal
    // window.
    EXPECT_FALSE(IsWindowEnabled(main));

    // Its layout, centred on the screen.
    EXPECT_EQ(ClientSize(chooser).cx, 252);
    EXPECT_EQ(ClientSize(chooser).cy, 301);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{};
    GetWindowRect(chooser, &frame);
    // The left and right margins inside the work area may differ by at most one pixel; for
    // example, margins of 830 and 831 pass.
    EXPECT_LE(std::abs((frame.left - work.left) - (work.right - frame.right)), 1);
    // A width of 0 skips the size check, and a null text skips the text check.
    struct Placed {
        int id;
        int left, top, width, height;
        const char* text;
        bool enabled;
    };
    // OK starts disabled until an entry is chosen.
    const Placed layout[] = {
        {ids::Label1, 21, 10, 0, 0, expected::kChooserHeading, true},
        {ids::lbClientFiles, 14, 32, 225, 217, nullptr, true},
        {ids::btnOk, 55, 262, 75, 25, expected::kOk, false},
        {ids::Button2, 162, 262, 75, 25, expected::kCancel, true},
    };
    for (const Placed& control : layout) {
        SCOPED_TRACE(::testing::Message() << "control " << control.id);
        HWND window = GetDlgItem(chooser, control.id);
        ASSERT_NE(window, nullptr);
        const RECT rect = RectIn(window, chooser);
        EXPECT_EQ(rect.left, control.left);
        EXPECT_EQ(rect.top, control.top);
        if (control.width != 0) {
            EXPECT_EQ(rect.right - rect.left, control.width);
            EXPECT_EQ(rect.bottom - rect.top, control.height);
        }
        if (control.text != nullptr) {
            EXPECT_EQ(Text(window), control.text);
        }
        EXPECT_EQ(IsWindowEnabled(window) != FALSE, control.enabled);
    }
    HWND list = GetDlgItem(chooser, ids::lbClientFiles);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 18);
    const std::vector<std::string> entries = ListEntries(list);
    // Entries name the remote folder and file joined by a backslash; choosing one splits them into
    // "Bin" and "A.dll" in the fields.
    const auto chosen = std::find(entries.begin(), entries.end(), "Bin\\A.dll");
    ASSERT_NE(chosen, entries.end()) << ::testing::PrintToString(entries);

    // Choosing an entry enables OK, which closes the chooser and fills the four fields.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(chosen - entries.begin()), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE notification, so the test posts that notification to the
    // chooser itself.
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(ids::lbClientFiles, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(chooser, ids::btnOk)); }));
    Click(GetDlgItem(chooser, ids::btnOk));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(chooser) && IsWindowEnabled(main); }));
    // The chooser is hidden rather than destroyed, and it disables OK again for its next showing.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(chooser, ids::btnOk)));
    EXPECT_EQ(Text(Descendant(main, ids::edtRemotePath)), "Bin");
    EXPECT_EQ(Text(Descendant(main, ids::beRemoteFileName)), "A.dll");
    EXPECT_EQ(Text(Descendant(main, ids::edtLocalPath)), "Bin");
    EXPECT_EQ(Text(Descendant(main, ids::edtLocalFileName)), "A.dll");

    Click(Descendant(main, ids::btnGetRomoteFile));
    Answer(expected::kConfirmFetch, expected::kSystemNotice, MessageIcon::Question, IDYES);
    Answer(std::string(expected::kFileFetchedAs) + "A.dll", expected::kInformation,
           MessageIcon::Information, IDOK);
    // The fetched file lands under the client folder at the remote file's relative path.
    std::ifstream fetched(std::filesystem::path(folder.Path()) / "Bin" / "A.dll", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(fetched)),
                              std::istreambuf_iterator<char>());
    // The CLIENT server serves A.dll as 5000 'A' bytes.
    EXPECT_EQ(content, std::string(5000, 'A'));

    // Closing the window ends the program with its session.
    Click(Descendant(main, ids::bbtnCancel));
    EXPECT_TRUE(product.WaitForExit());
}

TEST_F(FetchPageTest, TheChooserCancelsByCloseBoxAndEscAndTakesADoubleClick) {
    Click(Descendant(main, ids::rgChooseSingleFile));
    Click(Descendant(main, ids::beRemoteFileNameButton));
    HWND chooser = product.WaitForWindow(ids::kChooserClass, expected::kChooserCaption);
    ASSERT_NE(chooser, nullptr);
    HWND list = GetDlgItem(chooser, ids::lbClientFiles);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(ids::lbClientFiles, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(chooser, ids::btnOk)); }));
    // Posting SC_CLOSE does what a click on the close box does.
    PostMessageA(chooser, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(chooser) && IsWindowEnabled(main); }));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(chooser, ids::btnOk)));
    EXPECT_EQ(Text(Descendant(main, ids::beRemoteFileName)), "");

    // The next showing starts with OK disabled, and Esc cancels it too.
    Click(Descendant(main, ids::beRemoteFileNameButton));
    // The same chooser window is shown again rather than created anew.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(chooser) != FALSE; }));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(chooser, ids::btnOk)));
    PressKey(list, VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(chooser) && IsWindowEnabled(main); }));
    EXPECT_EQ(Text(Descendant(main, ids::beRemoteFileName)), "");

    // Enter before an entry is chosen does nothing; a double-click on an entry chooses it.
    Click(Descendant(main, ids::beRemoteFileNameButton));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(chooser) != FALSE; }));
    PressKey(list, VK_RETURN);
    // Gives the chooser time to act on Enter before checking that it is still open.
    Sleep(500);
    EXPECT_TRUE(IsWindowVisible(chooser));
    // With an item height of 18, client point (20, 9) lies inside the first entry, whose rows run
    // from 0 to 17.
    const LPARAM firstEntry = MAKELPARAM(20, 9);
    // This is the message order of a real double-click; the down and double-click messages carry
    // MK_LBUTTON, the up messages carry no key state.
    for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
        PostMessageA(list, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, firstEntry);
    }
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(chooser) && IsWindowEnabled(main); }));
    // The first entry of the CLIENT server's list is Bin\A.dll.
    EXPECT_EQ(Text(Descendant(main, ids::edtRemotePath)), "Bin");
    EXPECT_EQ(Text(Descendant(main, ids::beRemoteFileName)), "A.dll");
}

// The colour on the screen at a point of a window.
COLORREF ScreenPixel(HWND window, int x, int y) {
    // Reads the pixel from the screen's device context after converting client coordinates to
    // screen coordinates, so the result is what is actually painted, not the bar's stored state.
    POINT point{x, y};
    ClientToScreen(window, &point);
    HDC screen = GetDC(nullptr);
    const COLORREF color = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return color;
}

// The session's reply wait dispatches only the session's messages, so the bar must paint itself
// when a progress report sets it: in the middle of the reply its left end shows on the screen in
// another colour than its right end.
TEST_F(SlowReplyTest, TheProgressBarPaintsItselfWhileTheReplyArrives) {
    // No single file is chosen, so the fetch takes the whole client.
    HWND bar = Descendant(main, ids::Progress);
    Click(Descendant(main, ids::btnGetRomoteFile));
    Answer(expected::kConfirmFetch, expected::kSystemNotice, MessageIcon::Question, IDYES);

    RECT client{};
    GetClientRect(bar, &client);
    bool sawPartlyFilled = false;
    ASSERT_TRUE(WaitUntil([&] {
        // PBM_GETRANGE with FALSE returns the range's upper limit.
        const auto total = SendMessageA(bar, PBM_GETRANGE, FALSE, 0);
        const auto position = SendMessageA(bar, PBM_GETPOS, 0, 0);
        // Pixels are compared only between a quarter and three quarters of the way; with a range
        // of 100, positions 26 to 74 qualify.
        if (position > total / 4 && position < total * 3 / 4) {
            sawPartlyFilled = true;
            // Samples 4 pixels inside each end at mid-height; a painted bar shows its filled left
            // end in a different colour.
            return ScreenPixel(bar, 4, client.bottom / 2) !=
                   ScreenPixel(bar, client.right - 4, client.bottom / 2);
        }
        // Returning false keeps WaitUntil polling.
        return false;
    })) << (sawPartlyFilled ? "the bar was set but not painted" : "no report halfway");

    Answer(expected::kWholeClientFetched, expected::kSystemNotice, MessageIcon::Information, IDOK);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder.Path()) / "big.bin"));
    // The finished-tasks memo lists the fetch task followed by two line breaks.
    EXPECT_EQ(Text(Descendant(main, ids::mmFinished)),
              std::string(expected::kTaskFetched) + "\r\n\r\n");
}

}  // namespace
}  // namespace px3::uitest
