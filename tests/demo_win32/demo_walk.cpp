// Usage: demo_walk CLIENT_FOLDER SCREENSHOT_REQUESTS
// The demo's administrator, scripted: starts the maintenance tool in a client folder and walks
// through the whole wizard from another process (password, connect, whole-client fetch, one
// missing file fetched again through the chooser, the desktop shortcut, finish), asking for a
// screenshot of each page. Exits with 0 when every step went as it should, else prints the step
// that failed and exits with 1. Whether the fetched files equal the server's is the script's check.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "app/app_texts.h"
#include "app/maintenance_password.h"
#include "demo_win32/screenshot_requests.h"
#include "demo_win32/walk_support.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/product_process.h"
#include "win32_driver/window_probe.h"

namespace px3::demo {
namespace {

namespace ids = ui_ids;
using uitest::Click;
using uitest::Descendant;
using uitest::Text;
using uitest::WaitUntil;

// The file that the walk takes away after the whole-client fetch and fetches again singly:
// "Help\使用说明.txt" in GBK.
const char kMissingFolder[] = "Help";
// Compared byte for byte with the chooser's list entry, the local-name edit and the text of the
// fetched-file box, so it must stay in the product's GBK encoding.
const char kMissingName[] = "\xca\xb9\xd3\xc3\xcb\xb5\xc3\xf7.txt";
// The whole client set of the demo is about 20 MiB: generous for a slow machine.
constexpr DWORD kFetchTimeoutMs = 300000;

// Flushes each line so that the script reading the output sees it at once, even if a later failure
// ends the process.
void Say(const std::string& line) {
    std::printf("demo walk: %s\n", line.c_str());
    std::fflush(stdout);
}

class Walk {
  public:
    // folder_ is declared before product_, so it is built first; reordering the fields would hand
    // product_ an unbuilt folder.
    Walk(const std::string& client, const std::string& requests)
        : folder_(uitest::ClientFolder::Existing(client)), shots_(requests), product_(folder_) {}

    // Steps run in wizard order, and each one depends on the page the previous step left. Any
    // failing Require throws a WalkFailure, which ends the walk in main.
    void Run() {
        main_ = product_.MainWindow();
        Require(main_ != nullptr, "the main window did not show");
        shots_.Take("01-welcome", {main_});
        Next(ids::kPageFetch);
        shots_.Take("02-fetch", {main_});
        Connect();
        FetchWholeClient();
        FetchMissingFile();
        Next(ids::kPageShortcut);
        shots_.Take("10-shortcut", {main_});
        CreateShortcut();
        Finish();
    }

  private:
    // page is the control id of a page panel, and the failure message counts it from the welcome
    // page's id.
    void Next(int page) {
        Click(Descendant(main_, ids::bbtnNext));
        Require(WaitUntil([&] { return IsWindowVisible(Descendant(main_, page)) != FALSE; }),
                "Next did not show page " + std::to_string(page - ids::kPageWelcome));
    }

    void Connect() {
        Click(Descendant(main_, ids::bbtnConnectToServer));
        HWND dialog = product_.WaitForWindow(ids::kPasswordQueryClass, nullptr);
        Require(dialog != nullptr, "connect: no password dialog");
        HWND edit = GetDlgItem(dialog, ids::kPasswordEdit);
        uitest::TypeText(edit, MaintenancePassword());
        shots_.Take("03-password", {main_, dialog});
        uitest::PressKey(edit, VK_RETURN);
        // Connecting may take up to 60 s, and success is judged by the fetch button becoming
        // enabled.
        const bool connected = WaitUntil(
            [&] { return IsWindowEnabled(Descendant(main_, ids::btnGetRomoteFile)) != FALSE; },
            60000);
        // When connecting fails with a box on screen, awaiting a box with an empty expected text
        // fails the walk. The failure names the box's own text and caption, which say more than
        // the status label.
        if (!connected && product_.ShowsMessageBox()) {
            AwaitBox(product_, "", "connect");
        }
        Require(connected, "connect: the fetch controls were not enabled (status \"" +
                               Utf8FromGbk(Text(Descendant(main_, ids::lblConnectionStatus))) +
                               "\")");
        Say("connected: " + Utf8FromGbk(Text(Descendant(main_, ids::lblConnectionStatus))));
        shots_.Take("04-connected", {main_});
    }

    // Clicks 提取 and confirms; the box that follows is the outcome.
    HWND Fetch(const std::string& outcome, const char* step, const char* confirmShot) {
        Click(Descendant(main_, ids::btnGetRomoteFile));
        // The first box must be the fetch confirmation. Its screenshot is optional because the
        // single-file fetch takes none.
        HWND box = AwaitBox(product_, texts::kConfirmFetch, step);
        if (confirmShot != nullptr) {
            shots_.Take(confirmShot, {main_, box});
        }
        uitest::AnswerMessageBox(box, IDYES);
        // Waiting for the confirmation to close first keeps the next wait from taking that same
        // box as the outcome.
        Require(WaitUntil([&] { return !IsWindow(box); }), std::string(step) + ": box stays");
        // The outcome may take up to kFetchTimeoutMs, five minutes, while the files arrive.
        return AwaitBox(product_, outcome, step, kFetchTimeoutMs);
    }

    void Dismiss(HWND box) {
        uitest::AnswerMessageBox(box, IDOK);
        Require(WaitUntil([&] { return !IsWindow(box); }), "a message box stays");
    }

    void FetchWholeClient() {
        // Tick counts are in milliseconds, so their difference gives the fetch's duration for the
        // log.
        const ULONGLONG start = GetTickCount64();
        HWND box = Fetch(texts::kWholeClientFetched, "whole-client fetch", "05-confirm-fetch");
        Say("whole client fetched in " + std::to_string(GetTickCount64() - start) + " ms");
        shots_.Take("06-whole-client-fetched", {main_, box});
        Dismiss(box);
    }

    void FetchMissingFile() {
        // The name is GBK bytes: the ANSI functions take it as it is.
        const std::string missing = folder_.Path() + "\\" + kMissingFolder + "\\" + kMissingName;
        // The delete must succeed, which also shows that the whole-client fetch wrote the file.
        Require(DeleteFileA(missing.c_str()) != FALSE, "cannot take away the file to fetch again");
        Say(std::string("took away ") + kMissingFolder + "\\" + Utf8FromGbk(kMissingName) +
            ", fetching it singly");

        Click(Descendant(main_, ids::rgChooseSingleFile));
        Click(Descendant(main_, ids::beRemoteFileNameButton));
        HWND chooser = product_.WaitForWindow(ids::kChooserClass, nullptr);
        Require(chooser != nullptr, "single file: no chooser");
        HWND list = GetDlgItem(chooser, ids::lbClientFiles);
        const std::string entry = std::string(kMissingFolder) + "\\" + kMissingName;
        // A start index of -1 searches the whole list for an entry equal to the folder, a
        // backslash and the name, ignoring case.
        const auto index = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(entry.c_str()));
        Require(index != LB_ERR, "single file: the chooser does not list the file");
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // LB_SETCURSEL does not notify the parent, so the walk posts the selection-change
        // notification that a user's click would send.
        PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(ids::lbClientFiles, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        shots_.Take("07-chooser", {main_, chooser});
        Click(GetDlgItem(chooser, ids::btnOk));
        // The main window becomes enabled again only once the modal chooser has closed.
        Require(WaitUntil([&] { return IsWindowEnabled(main_) != FALSE; }),
                "single file: the chooser stays");
        // The local name takes the file name alone, without its folder.
        Require(Text(Descendant(main_, ids::edtLocalFileName)) == kMissingName,
                "single file: the local name is not the chosen file's");
        shots_.Take("08-single-file-chosen", {main_});

        HWND box =
            Fetch(std::string(texts::kFileFetchedAs) + kMissingName, "single-file fetch", nullptr);
        shots_.Take("09-single-file-fetched", {main_, box});
        Dismiss(box);
        Require(GetFileAttributesA(missing.c_str()) != INVALID_FILE_ATTRIBUTES,
                "single file: not written");
    }

    void CreateShortcut() {
        // A shortcut of the same title left by an earlier demo would be refused.
        const std::string title = Text(Descendant(main_, ids::edtTitle));
        const std::string shortcut = DesktopFolder() + "\\" + title + ".lnk";
        // The delete's result is not checked, because when no earlier shortcut exists there is
        // nothing to remove.
        DeleteFileA(shortcut.c_str());
        Click(Descendant(main_, ids::bbtnCreateShortcut));
        HWND box = AwaitBox(product_, texts::kShortcutCreated, "shortcut");
        shots_.Take("11-shortcut-created", {main_, box});
        Dismiss(box);
        // The shortcut file is named after the title field as it was read before the click.
        Require(GetFileAttributesA(shortcut.c_str()) != INVALID_FILE_ATTRIBUTES,
                "shortcut: no file on the desktop");
        Say("shortcut " + Utf8FromGbk(shortcut) + " created");
    }

    void Finish() {
        // Creating the shortcut must have moved the wizard to the finish page, whose memo must
        // list both the fetch task and the shortcut task.
        Require(IsWindowVisible(Descendant(main_, ids::kPageFinish)) != FALSE,
                "the shortcut did not lead to the finish page");
        const std::string tasks = Text(Descendant(main_, ids::mmFinished));
        Require(tasks.find(texts::kTaskFetched) != std::string::npos &&
                    tasks.find(texts::kTaskShortcut) != std::string::npos,
                "finish: the completed tasks are \"" + Utf8FromGbk(tasks) + "\"");
        shots_.Take("12-finish", {main_});
        // Next on the finish page closes the tool, so the walk ends by waiting for the process to
        // exit.
        Click(Descendant(main_, ids::bbtnNext));
        Require(product_.WaitForExit(), "finish: the tool did not end");
        Say("finished; the tool has ended");
    }

    uitest::ClientFolder folder_;
    ScreenshotRequests shots_;
    uitest::ProductProcess product_;
    HWND main_ = nullptr;
};

}  // namespace
}  // namespace px3::demo

// Exits with 2 for wrong arguments, with 1 for any std::exception (a WalkFailure included), and
// otherwise with 0.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: demo_walk CLIENT_FOLDER SCREENSHOT_REQUESTS\n");
        return 2;
    }
    try {
        px3::demo::Walk(argv[1], argv[2]).Run();
    } catch (const std::exception& failure) {
        std::printf("demo walk FAILED: %s\n", failure.what());
        return 1;
    }
    return 0;
}
