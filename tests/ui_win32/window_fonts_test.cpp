// The windows' fonts, read in the process that made the windows: a font handle means nothing to
// another process. The windows are made here without a program around them.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/main_form.h"
#include "ui/win32/password_query.h"
#include "ui/win32/select_client_file_form.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/window_probe.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

// EnumChildWindows callback: appends each window it is handed to the vector whose address arrives
// in lparam, and returns TRUE so the enumeration goes on to the end.
BOOL CALLBACK Collect(HWND window, LPARAM lparam) {
    reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
    return TRUE;
}

// EnumChildWindows also walks the children's children, so this yields every level below root, but
// not root itself.
std::vector<HWND> Descendants(HWND root) {
    std::vector<HWND> found;
    EnumChildWindows(root, Collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A negative lfHeight gives the character height rather than the cell height, so -12 means
// twelve-pixel glyphs.
void ExpectSong(const FontInfo& font, LONG weight) {
    EXPECT_EQ(font.face, expected::kSong);
    EXPECT_EQ(font.height, -12);
    EXPECT_EQ(font.weight, weight);
    EXPECT_EQ(font.charset, GB2312_CHARSET);
}

TEST(WindowFonts, SongTwelvePixelsGb2312ThroughoutBoldWhereBoldAndTheHeadersInHei) {
    EventLoop loop;
    // The chooser is owned by the main form, so the controls of both exist at once in this process
    // and are checked together.
    ui::TMainForm form(loop, nullptr);
    ui::TSelectClientFileForm chooser(loop, form.Handle());

    // Page containers and images show no text, so their font is not checked.
    const std::set<int> withoutText = {ids::kPageWelcome, ids::kPageFetch, ids::kPageShortcut,
                                       ids::kPageFinish,  ids::imgWelcome, ids::imgFinish};
    const std::set<int> bold = {ids::lblWelcome, ids::lblWelcomeSecond, ids::lblFetchTitle,
                                ids::lblShortcutTitle, ids::lblConnectionStatus};
    const std::set<int> headers = {ids::lblFetchHeader, ids::lblShortcutHeader};
    std::vector<HWND> windows = Descendants(form.Handle());
    const std::vector<HWND> chooserControls = Descendants(chooser.Handle());
    windows.insert(windows.end(), chooserControls.begin(), chooserControls.end());
    // Keeps the loop from passing while checking next to nothing if the enumeration finds too few
    // windows.
    ASSERT_GT(windows.size(), 50u);
    for (HWND window : windows) {
        const int id = GetDlgCtrlID(window);
        // Tags each failure with the control id, since the expectations below name only font
        // fields.
        SCOPED_TRACE(::testing::Message() << "control " << id);
        if (withoutText.count(id) != 0) {
            continue;
        }
        const FontInfo font = FontOf(window);
        // The two header labels take expected::kHei at height -48 in bold; every other control
        // with text gets the Song check, bold only when its id is in the bold set.
        if (headers.count(id) != 0) {
            EXPECT_EQ(font.face, expected::kHei);
            EXPECT_EQ(font.height, -48);
            EXPECT_EQ(font.weight, FW_BOLD);
        } else {
            ExpectSong(font, bold.count(id) != 0 ? FW_BOLD : FW_NORMAL);
        }
    }
}

// The dialog is answered from a timer of the loop that its modal run dispatches.
TEST(WindowFonts, PasswordQueryInSongUpperCasingWhatIsTypedOverTheSelectedValue) {
    EventLoop loop;
    bool seen = false;
    // The timer keeps firing while the modal dialog runs; it acts only once the dialog class is
    // found and visible, and seen keeps it from acting twice.
    Timer answer(loop, [&] {
        HWND dialog = FindWindowA(ids::kPasswordQueryClass, nullptr);
        if (dialog == nullptr || !IsWindowVisible(dialog) || seen) {
            return;
        }
        seen = true;
        EXPECT_EQ(Text(dialog), expected::kAppTitle);
        for (const int id :
             {ids::kPasswordPrompt, ids::kPasswordEdit, ids::kPasswordOk, ids::kPasswordCancel}) {
            ExpectSong(FontOf(GetDlgItem(dialog, id)), FW_NORMAL);
        }
        HWND edit = GetDlgItem(dialog, ids::kPasswordEdit);
        // Each character is sent rather than posted, so the edit already holds it when Text reads
        // it back.
        for (const char c : std::string("abc1")) {
            SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
        }
        EXPECT_EQ(Text(edit), "ABC1");
        // Posted, so the dialog's own modal loop handles the OK press after this callback has
        // returned.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(ids::kPasswordOk, BN_CLICKED), 0);
    });
    answer.Start(20);
    // Starts as "old" and must end as "ABC1", so the typed text replaces the value instead of
    // being added to it.
    std::string value = "old";
    EXPECT_TRUE(ui::PasswordQuery(loop, nullptr, "", expected::kPasswordPrompt, value));
    EXPECT_TRUE(seen);
    EXPECT_EQ(value, "ABC1");
}

}  // namespace
}  // namespace px3::uitest
