// The shortcut page through the windows: the typed title becomes a shortcut on the desktop, the
// wizard moves on to its finish page by itself and the notice shows over it.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ui/win32/control_ids.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/product_process.h"
#include "win32_driver/window_probe.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

std::filesystem::path DesktopFolder() {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path);
    return path;
}

TEST(ShortcutPage, TheCreatedShortcutMovesTheWizardToItsFinishPage) {
    ClientFolder folder("shortcut");
    ProductProcess product(folder);
    HWND main = product.MainWindow();
    ASSERT_NE(main, nullptr);
    for (const int page : {ids::kPageFetch, ids::kPageShortcut}) {
        Click(Descendant(main, ids::bbtnNext));
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(Descendant(main, page)) != FALSE; }));
    }

    // A title of this run's own, so that the desktop holds no shortcut of that name.
    const std::string title = "PX3 window test " + std::to_string(product.Id());
    const std::filesystem::path shortcut = DesktopFolder() / (title + ".lnk");
    std::filesystem::remove(shortcut);
    SendMessageA(Descendant(main, ids::edtTitle), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(title.c_str()));
    Click(Descendant(main, ids::bbtnCreateShortcut));

    HWND box = product.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    const MessageBoxContents contents = ReadMessageBox(box);
    EXPECT_EQ(contents.text, expected::kShortcutCreated);
    EXPECT_EQ(contents.caption, expected::kInformation);
    EXPECT_EQ(contents.icon, MessageIcon::Information);
    EXPECT_TRUE(IsWindowVisible(Descendant(main, ids::kPageFinish)));
    EXPECT_EQ(Text(Descendant(main, ids::bbtnNext)), expected::kFinish);
    AnswerMessageBox(box, IDOK);

    EXPECT_TRUE(std::filesystem::exists(shortcut));
    EXPECT_EQ(Text(Descendant(main, ids::mmFinished)),
              std::string(expected::kTaskShortcut) + "\r\n\r\n");
    std::filesystem::remove(shortcut);
}

}  // namespace
}  // namespace px3::uitest
