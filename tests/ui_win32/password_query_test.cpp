// The password dialog of the connect button: its layout by the font's character size, its
// masked upper-casing text box, and what confirming and cancelling do.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/maintenance_password.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/product_process.h"
#include "win32_driver/window_probe.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

// The average width of the letters A to Z and a to z, and the character height, of 宋体 12
// pixels in the GB2312 character set.
SIZE SongCharacterUnits() {
    // A height of -12 asks GDI for a 12-pixel character height rather than a 12-pixel cell.
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, expected::kSong);
    // The measurement needs a device context, so the screen's is used. The old font is selected
    // back before the DC is released and the font deleted.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE letters{};
    // All 52 letters are measured in one string. Their total width divided by 52 gives the
    // average, truncated: for instance, 320 pixels gives 6.
    GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    // cx is the average letter width and cy is tmHeight. The test turns them into dialog units:
    // across divides by 4 and down divides by 8.
    return SIZE{letters.cx / 52, metrics.tmHeight};
}

// The product on its fetch page, with the password dialog asked for by the connect button.
class PasswordQueryTest : public ::testing::Test {
  protected:
    // The connect button is on the fetch page, so SetUp moves there first. A failed ASSERT here
    // ends the test before its body.
    void SetUp() override {
        main = product.MainWindow();
        ASSERT_NE(main, nullptr);
        Click(Descendant(main, ids::bbtnNext));
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(Descendant(main, ids::kPageFetch)); }));
    }

    HWND AskPassword() {
        Click(Descendant(main, ids::bbtnConnectToServer));
        // Clicks connect and returns the window of the password class with the expected caption,
        // or nullptr if none appears.
        return product.WaitForWindow(ids::kPasswordQueryClass, expected::kPasswordCaption);
    }

    bool Gone(HWND dialog) {
        // Closed means the dialog is hidden and the main window is enabled again, because the main
        // window stays disabled while the dialog is up.
        return WaitUntil([&] { return !IsWindowVisible(dialog) && IsWindowEnabled(main); });
    }

    // folder is declared before product, so it is built first and can be handed to the product.
    // main is filled in by SetUp.
    ClientFolder folder{"password"};
    ProductProcess product{folder};
    HWND main = nullptr;
};

TEST_F(PasswordQueryTest, LaysItsControlsOutByTheFontsCharacterSize) {
    HWND dialog = AskPassword();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowEnabled(main));

    const SIZE unit = SongCharacterUnits();
    // Converts dialog units to pixels, with MulDiv rounding. For instance, with cx 6, across(8) is
    // 12. With cy 16, down(14) is 28.
    const auto across = [&](int n) { return MulDiv(n, unit.cx, 4); };
    const auto down = [&](int n) { return MulDiv(n, unit.cy, 8); };

    HWND prompt = GetDlgItem(dialog, ids::kPasswordPrompt);
    HWND edit = GetDlgItem(dialog, ids::kPasswordEdit);
    HWND ok = GetDlgItem(dialog, ids::kPasswordOk);
    HWND cancel = GetDlgItem(dialog, ids::kPasswordCancel);
    const RECT promptRect = RectIn(prompt, dialog);
    const RECT editRect = RectIn(edit, dialog);
    const RECT okRect = RectIn(ok, dialog);
    const RECT cancelRect = RectIn(cancel, dialog);

    EXPECT_EQ(Text(prompt), expected::kPasswordPrompt);
    EXPECT_EQ(promptRect.left, across(8));
    EXPECT_EQ(promptRect.top, down(8));
    // Only an upper bound is set for the prompt, since its width may follow its text.
    EXPECT_LE(promptRect.right - promptRect.left, across(164));
    EXPECT_EQ(editRect.left, across(8));
    // The gaps between rows are plain pixels, not dialog units: 5 under the prompt, 15 under the
    // edit, 13 under the buttons.
    EXPECT_EQ(editRect.top, promptRect.bottom + 5);
    EXPECT_EQ(editRect.right - editRect.left, across(164));
    for (const RECT& button : {okRect, cancelRect}) {
        EXPECT_EQ(button.top, editRect.bottom + 15);
        EXPECT_EQ(button.right - button.left, across(50));
        EXPECT_EQ(button.bottom - button.top, down(14));
    }
    EXPECT_EQ(okRect.left, across(38));
    EXPECT_EQ(cancelRect.left, across(92));
    EXPECT_EQ(ClientSize(dialog).cx, across(180));
    EXPECT_EQ(ClientSize(dialog).cy, okRect.bottom + 13);
    EXPECT_EQ(Text(ok), expected::kOk);
    EXPECT_EQ(Text(cancel), expected::kCancel);
    EXPECT_TRUE(GetWindowLongPtrA(ok, GWL_STYLE) & BS_DEFPUSHBUTTON);

    const auto editStyle = static_cast<DWORD>(GetWindowLongPtrA(edit, GWL_STYLE));
    EXPECT_TRUE(editStyle & ES_PASSWORD);
    EXPECT_TRUE(editStyle & ES_UPPERCASE);
    // Along with ES_PASSWORD and ES_UPPERCASE, the edit masks each character with '*'.
    EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '*');

    // Centred on the main window.
    RECT frame{};
    RECT owner{};
    GetWindowRect(dialog, &frame);
    GetWindowRect(main, &owner);
    // Centred on the main window's frame, with each pair of margins differing by at most 1 pixel.
    EXPECT_LE(std::abs((frame.left - owner.left) - (owner.right - frame.right)), 1);
    EXPECT_LE(std::abs((frame.top - owner.top) - (owner.bottom - frame.bottom)), 1);

    // Esc cancels: nothing is shown, and the next click asks again.
    PressKey(edit, VK_ESCAPE);
    EXPECT_TRUE(Gone(dialog));
    // Gives the product time to show a message box, if it were going to, before the check that
    // none shows.
    Sleep(300);
    EXPECT_FALSE(product.ShowsMessageBox());
    // Cancelling must not stop a later click from asking for the password again.
    EXPECT_NE(AskPassword(), nullptr);
}

TEST_F(PasswordQueryTest, TheLowerCasePasswordIsTakenAndAWrongOneEndsTheClickSilently) {
    HWND dialog = AskPassword();
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, ids::kPasswordEdit);
    // A wrong password confirmed with Enter closes the dialog without any message box.
    TypeText(edit, "wrong");
    PressKey(edit, VK_RETURN);
    EXPECT_TRUE(Gone(dialog));
    Sleep(300);
    EXPECT_FALSE(product.ShowsMessageBox());

    dialog = AskPassword();
    ASSERT_NE(dialog, nullptr);
    edit = GetDlgItem(dialog, ids::kPasswordEdit);
    // The password is typed in lower case. The ES_UPPERCASE edit turns it to upper case as it is
    // typed, so it must still be accepted.
    std::string lower = MaintenancePassword();
    for (char& c : lower) {
        // The cast to unsigned char keeps std::tolower defined for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    TypeText(edit, lower);
    Click(GetDlgItem(dialog, ids::kPasswordOk));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));

    // Verified: the click goes on to the connection settings, which this folder lacks; later
    // clicks do not ask again.
    for (int click = 0; click < 2; ++click) {
        // The first pass uses the box already raised by the OK click. Later passes click connect
        // again.
        if (click > 0) {
            Click(Descendant(main, ids::bbtnConnectToServer));
        }
        HWND box = product.WaitForMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(ReadMessageBox(box).caption, expected::kAppTitle);
        EXPECT_EQ(ReadMessageBox(box).icon, MessageIcon::Stop);
        // No password dialog may appear on these clicks once the password has been accepted.
        EXPECT_EQ(product.WaitForWindow(ids::kPasswordQueryClass, nullptr, 0), nullptr);
        // The box is answered and its disappearance awaited before the next click, so the next
        // wait cannot find the same box.
        AnswerMessageBox(box, IDOK);
        EXPECT_TRUE(WaitUntil([&] { return !product.ShowsMessageBox(); }));
    }
}

}  // namespace
}  // namespace px3::uitest
