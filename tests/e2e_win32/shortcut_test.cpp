// The desktop shortcut to the client executable: created from the shortcut page, which moves the
// wizard to its finish page, and refused when made a second time. A copy of the shortcut is left
// with a manifest for Debian's lnkinfo (check_shell_links, a ctest entry after this program).
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_win32/expected_boxes.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/wizard.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

std::string DesktopFolder() {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path);
    return path;
}

// The shortcut copied as shortcut.lnk into ui_clients/e2e_shortcut_links, with what it must hold.
void LeaveForLnkinfo(const std::string& shortcut, const std::string& toolFolder) {
    const std::filesystem::path links =
        std::filesystem::absolute("ui_clients") / "e2e_shortcut_links";
    std::filesystem::remove_all(links);
    std::filesystem::create_directories(links);
    ASSERT_TRUE(CopyFileA(shortcut.c_str(), (links / "shortcut.lnk").string().c_str(), FALSE));
    std::ofstream(links / "manifest.txt", std::ios::binary)
        << "file=shortcut.lnk\ntarget=" << toolFolder << "\\PX3.EXE\nworking=" << toolFolder
        << "\\\narguments=\ndescription=\n";
}

TEST(Shortcut, CreatedOnTheDesktopShownOnTheFinishPageAndRefusedTheSecondTime) {
    Wizard wizard("e2e_shortcut");
    ASSERT_TRUE(wizard.ShowPage(ids::kPageShortcut));
    EXPECT_EQ(wizard.TextOf(ids::edtTitle), expected::kClientProductName);

    // The product's own title with this run's number, so that the desktop holds no such shortcut.
    const std::string title =
        std::string(expected::kClientProductName) + " e2e " + std::to_string(wizard.product.Id());
    // Its name is GBK: it goes through the ANSI functions only.
    const std::string shortcut = DesktopFolder() + "\\" + title + ".lnk";
    DeleteFileA(shortcut.c_str());
    SendMessageA(wizard.Control(ids::edtTitle), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(title.c_str()));

    Click(wizard.Control(ids::bbtnCreateShortcut));
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDOK),
              OkBox(expected::kInformation, expected::kShortcutCreated, MessageIcon::Information));
    EXPECT_EQ(wizard.ShownPage(), ids::kPageFinish);
    EXPECT_EQ(wizard.TextOf(ids::bbtnNext), expected::kFinish);
    EXPECT_EQ(wizard.TextOf(ids::mmFinished), std::string(expected::kTaskShortcut) + "\r\n\r\n");
    const std::string made = ReadBytes(shortcut);
    ASSERT_FALSE(made.empty()) << "no shortcut " << shortcut;
    LeaveForLnkinfo(shortcut, wizard.folder.Path());

    // Back on the shortcut page, the same title is refused and the shortcut left as it was.
    Click(wizard.Control(ids::bbtnPrior));
    ASSERT_TRUE(WaitUntil([&] { return wizard.ShownPage() == ids::kPageShortcut; }));
    EXPECT_EQ(wizard.TextOf(ids::bbtnNext), expected::kNext);
    Click(wizard.Control(ids::bbtnCreateShortcut));
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDOK), ErrorBox(expected::kShortcutExists));
    EXPECT_EQ(wizard.ShownPage(), ids::kPageShortcut);
    EXPECT_TRUE(ReadBytes(shortcut) == made);
    EXPECT_EQ(wizard.TextOf(ids::mmFinished), std::string(expected::kTaskShortcut) + "\r\n\r\n");
    DeleteFileA(shortcut.c_str());
}

}  // namespace
}  // namespace px3::uitest
