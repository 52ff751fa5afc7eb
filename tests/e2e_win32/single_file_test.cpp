// One file fetched through the remote file chooser: an entry of a folder, a subfolder and a file
// name, the overwrite question answered No and then Yes, and a file that the server lacks.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_win32/expected_boxes.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/central_servers.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/wizard.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

const char kLocalCopy[] = "the local copy of x.dll";

// Picks the chooser's entry with this text and closes the chooser with OK.
void ChooseEntry(Wizard& wizard, const std::string& entry) {
    // Opens the chooser with the button beside the remote name field and waits for the window with
    // the chooser's class and caption.
    Click(wizard.Control(ids::beRemoteFileNameButton));
    HWND chooser = wizard.product.WaitForWindow(ids::kChooserClass, expected::kChooserCaption);
    ASSERT_NE(chooser, nullptr);
    HWND list = GetDlgItem(chooser, ids::lbClientFiles);
    // Keeps the last entry whose text matches. It stays -1 when none does, and the assertion below
    // then ends this helper, though not the calling test.
    int index = -1;
    const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (ListEntry(list, i) == entry) {
            index = i;
        }
    }
    ASSERT_NE(index, -1) << "no entry " << entry;
    // Setting the selection by message sends no LBN_SELCHANGE to the owner, so the notification is
    // posted by hand, as a user's click would cause.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(ids::lbClientFiles, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    // The post is handled later on the product's thread, so OK is waited for rather than clicked
    // at once.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(chooser, ids::btnOk)); }));
    Click(GetDlgItem(chooser, ids::btnOk));
    // The fields below are read only after the chooser has closed.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(chooser); }));
}

// The local x.dll exists before the fetch, so the overwrite question is asked; No must keep it and
// Yes must replace it with the served bytes.
TEST(SingleFile, SubfolderEntryOverwriteNoThenYesAndAFileTheServerLacks) {
    ASSERT_NE(CentralServerPort("CLIENT"), 0) << "PX3_CENTRAL_SERVER_CLIENT is not set";
    Wizard wizard("e2e_single_file");
    wizard.folder.WriteConnectionSettings(CentralServerPort("CLIENT"));
    // The subfolder must be there: the fetch of one file creates one folder level only.
    std::filesystem::create_directories(std::filesystem::path(wizard.folder.Path()) / "Bin" /
                                        "Sub");
    std::ofstream(std::filesystem::path(wizard.folder.Path()) / "Bin" / "Sub" / "x.dll",
                  std::ios::binary)
        << kLocalCopy;
    ASSERT_TRUE(wizard.Connect());
    ASSERT_TRUE(wizard.ChooseOption(ids::rgChooseSingleFile));

    // The entry is split at its first backslash: "Bin" goes to both path fields and "Sub\x.dll" to
    // both name fields.
    ChooseEntry(wizard, "Bin\\Sub\\x.dll");
    EXPECT_EQ(wizard.TextOf(ids::edtRemotePath), "Bin");
    EXPECT_EQ(wizard.TextOf(ids::beRemoteFileName), "Sub\\x.dll");
    EXPECT_EQ(wizard.TextOf(ids::edtLocalPath), "Bin");
    EXPECT_EQ(wizard.TextOf(ids::edtLocalFileName), "Sub\\x.dll");

    // The same box is expected for both fetches below.
    const MessageBoxContents overwrite =
        YesNoBox(expected::kAttention, expected::kOverwriteLocal, MessageIcon::Exclamation);
    Click(wizard.Control(ids::btnGetRomoteFile));
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDYES), ConfirmFetchBox());
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDNO), overwrite);
    // After No, no further box may follow, the local bytes stay, and the task list stays empty.
    Sleep(500);
    EXPECT_FALSE(wizard.product.ShowsMessageBox());
    EXPECT_EQ(wizard.folder.FileBytes("Bin\\Sub\\x.dll"), kLocalCopy);
    EXPECT_EQ(wizard.TextOf(ids::mmFinished), "");

    Click(wizard.Control(ids::btnGetRomoteFile));
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDYES), ConfirmFetchBox());
    // Yes to the overwrite is followed by the success box, which names the local name field's
    // text.
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDYES), overwrite);
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDOK),
              OkBox(expected::kInformation, std::string(expected::kFileFetchedAs) + "Sub\\x.dll",
                    MessageIcon::Information));
    // An empty read means the served copy could not be read; the test stops before comparing.
    const std::string served = ReadBytes(ServedFile("client", "Bin/Sub/x.dll"));
    ASSERT_FALSE(served.empty()) << "cannot read the served x.dll";
    EXPECT_TRUE(wizard.folder.FileBytes("Bin\\Sub\\x.dll") == served);
    // Only a finished fetch adds its task line.
    EXPECT_EQ(wizard.TextOf(ids::mmFinished), std::string(expected::kTaskFetched) + "\r\n\r\n");

    // A name that the server does not hold, as a list taken before the file went would give.
    SendMessageA(wizard.Control(ids::beRemoteFileName), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("Sub\\gone.dll"));
    // Both name fields are set directly, without the chooser, so the server is asked for a name it
    // does not list.
    SendMessageA(wizard.Control(ids::edtLocalFileName), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("Sub\\gone.dll"));
    Click(wizard.Control(ids::btnGetRomoteFile));
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDYES), ConfirmFetchBox());
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDOK),
              ErrorBox(std::string(expected::kRemoteFileMissing) + "."));
    // No gone.dll was created; the folder lists the same four files as before.
    const std::vector<std::string> files = {"Bin\\Sub\\x.dll", "Connection.ini", "PX3.EXE",
                                            "PX3Maintain.exe"};
    EXPECT_EQ(wizard.folder.Files(), files);
    // The missing file leaves the connection open.
    EXPECT_EQ(wizard.TextOf(ids::lblConnectionStatus), expected::kConnected);
}

}  // namespace
}  // namespace px3::uitest
