// The main window as another process sees it: its frame, every control's place, text and state, the
// pages the buttons lead to, and the ways of closing it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/win32/control_ids.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/product_process.h"
#include "win32_driver/window_probe.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

// Where a control stands: relative to the main window's client area, to its page, or to the
// group gbFile. A width or height of 0 is the text's own size and is not checked.
enum class In { Main, Page, FileGroup };

// One expected control: its id, the frame its rectangle is measured in, the rectangle, its text
// and whether it is enabled. Because of the checks in the loop below, left and top are compared
// unless left, top and width are all 0, and width and height are compared only when they are not
// 0. An entry of 0, 0, 0, 0 therefore checks only text and state.
struct Placed {
    int id;
    In in;
    int left, top, width, height;
    const char* text;  // nullptr: not checked here
    bool enabled;
};

// Each entry is checked in turn by the first test. For instance, edtRemotePath (66, 16, 79, 0) has
// its left, top and width compared but not its height. The pages (0, 0, 460, 309) still have left
// and top compared because their width is not 0. An empty text "" is compared, so those edits must
// start empty.
const std::vector<Placed> kLayout = {
    {ids::bbtnPrior, In::Main, 193, 318, 77, 25, expected::kPrior, false},
    {ids::bbtnNext, In::Main, 271, 318, 77, 25, expected::kNext, true},
    {ids::bbtnCancel, In::Main, 380, 318, 57, 25, expected::kExit, true},
    {ids::spVersion, In::Main, 0, 351, 89, 19, "Version 3.8C", true},
    {ids::spPath, In::Main, 89, 351, 371, 19, nullptr, true},
    {ids::kPageWelcome, In::Main, 0, 0, 460, 309, nullptr, true},
    {ids::kPageFetch, In::Main, 0, 0, 460, 309, nullptr, true},
    {ids::kPageShortcut, In::Main, 0, 0, 460, 309, nullptr, true},
    {ids::kPageFinish, In::Main, 0, 0, 460, 309, nullptr, true},
    // The welcome page.
    {ids::imgWelcome, In::Page, 0, 0, 131, 309, nullptr, true},
    {ids::lblWelcome, In::Page, 179, 64, 0, 0, expected::kWelcomeLine, true},
    {ids::lblWelcomeSecond, In::Page, 154, 93, 0, 0, expected::kWelcomeSecondLine, true},
    {ids::lblTaskOneNumber, In::Page, 179, 127, 0, 0, "1\xa1\xa2", true},
    {ids::lblTaskTwoNumber, In::Page, 179, 157, 0, 0, "2\xa1\xa2", true},
    {ids::lblWelcomeFiles, In::Page, 0, 0, 0, 0, expected::kWelcomeFilesTask, true},
    {ids::lblWelcomeShortcut, In::Page, 0, 0, 0, 0, expected::kWelcomeShortcutTask, true},
    // The fetch page.
    {ids::lblFetchTitle, In::Page, 16, 10, 0, 0, expected::kFetchTitle, true},
    {ids::lblFetchDescription, In::Page, 43, 31, 0, 0, expected::kFetchDescription, true},
    {ids::lblFetchHeader, In::Page, 370, 4, 0, 0, "PX3", true},
    {ids::lblNoteOne, In::Page, 13, 68, 0, 0, expected::kNoteOne, true},
    {ids::lblNoteTwo, In::Page, 13, 87, 0, 0, expected::kNoteTwo, true},
    {ids::lblNoteThree, In::Page, 13, 106, 0, 0, expected::kNoteThree, true},
    {ids::bbtnConnectToServer, In::Page, 12, 129, 74, 27, expected::kConnect, true},
    {ids::lblConnectionStatus, In::Page, 94, 137, 0, 0, expected::kNotConnected, true},
    {ids::lblPasswordNeeded, In::Page, 209, 137, 0, 0, expected::kPasswordNeeded, true},
    {ids::rgChoose, In::Page, 9, 168, 125, 81, expected::kFetchOptions, false},
    {ids::rgChooseWholeClient, In::Page, 0, 0, 0, 0, expected::kWholeClient, false},
    {ids::rgChooseSingleFile, In::Page, 0, 0, 0, 0, expected::kSingleFile, false},
    {ids::gbFile, In::Page, 135, 168, 314, 81, expected::kFileOptions, false},
    {ids::lblRemoteFile, In::FileGroup, 5, 21, 0, 0, expected::kRemoteFile, true},
    {ids::edtRemotePath, In::FileGroup, 66, 16, 79, 0, "", false},
    {ids::lblRemoteBackslash, In::FileGroup, 147, 19, 0, 0, "\\", true},
    {ids::beRemoteFileName, In::FileGroup, 155, 16, 0, 0, "", false},
    {ids::lblLocalFile, In::FileGroup, 5, 53, 0, 0, expected::kLocalFile, true},
    {ids::edtLocalPath, In::FileGroup, 66, 49, 79, 0, "", false},
    {ids::lblLocalBackslash, In::FileGroup, 147, 53, 0, 0, "\\", true},
    {ids::edtLocalFileName, In::FileGroup, 155, 49, 152, 0, "", false},
    {ids::btnGetRomoteFile, In::Page, 192, 258, 64, 0, expected::kFetch, false},
    {ids::Progress, In::Page, 0, 287, 460, 18, nullptr, true},
    // The shortcut page.
    {ids::lblShortcutTitle, In::Page, 16, 10, 0, 0, expected::kShortcutTitle, true},
    {ids::lblShortcutDescription, In::Page, 43, 31, 0, 0, expected::kShortcutDescription, true},
    {ids::lblShortcutHeader, In::Page, 370, 4, 0, 0, "PX3", true},
    {ids::lblShortcutName, In::Page, 83, 104, 0, 0, expected::kShortcutName, true},
    {ids::edtTitle, In::Page, 169, 102, 184, 0, expected::kClientProductName, true},
    {ids::lblShortcutTarget, In::Page, 83, 142, 0, 0, expected::kShortcutTarget, true},
    {ids::mmAppExeName, In::Page, 169, 142, 185, 77, nullptr, false},
    {ids::bbtnCreateShortcut, In::Page, 208, 256, 77, 28, expected::kCreate, true},
    // The finish page.
    {ids::imgFinish, In::Page, 0, 0, 131, 309, nullptr, true},
    {ids::lblFinish, In::Page, 191, 50, 0, 0, expected::kFinishLine, true},
    {ids::lblFinishSecond, In::Page, 166, 79, 0, 0, expected::kFinishSecondLine, true},
    {ids::mmFinished, In::Page, 192, 108, 224, 92, "", true},
    {ids::lblFinishHint, In::Page, 178, 226, 0, 0, expected::kFinishHint, true},
};

// Checks the frame first: caption and system menu present, no sizing border or minimize and
// maximize boxes, a 460 by 370 client area, and centring on the work area. Then it checks every
// kLayout entry, the spots that need two controls, and the state of the first show.
TEST(MainWindow, FrameControlsTextsAndStates) {
    ClientFolder folder("layout");
    ProductProcess product(folder);
    HWND main = product.MainWindow();
    ASSERT_NE(main, nullptr);

    // The style bits sit in the low 32 bits of the LONG_PTR, so the DWORD cast keeps all of them.
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(main, GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(ClientSize(main).cx, 460);
    EXPECT_EQ(ClientSize(main).cy, 370);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{};
    GetWindowRect(main, &frame);
    // Centred means the left and right margins differ by at most 1 pixel, which leaves room for an
    // odd leftover pixel. For example, a 1920-pixel work area and a 466-pixel frame give margins
    // of 727 and 727.
    EXPECT_LE(std::abs((frame.left - work.left) - (work.right - frame.right)), 1);
    EXPECT_LE(std::abs((frame.top - work.top) - (work.bottom - frame.bottom)), 1);
    // The application's window, which carries its title, owns the main window.
    EXPECT_EQ(Text(GetWindow(main, GW_OWNER)), expected::kAppTitle);

    for (const Placed& control : kLayout) {
        // Every failure below is reported with the id of the control being checked.
        SCOPED_TRACE(::testing::Message() << "control " << control.id);
        HWND window = Descendant(main, control.id);
        // Stops the whole test at the first missing control, since every later call would get a
        // null handle.
        ASSERT_NE(window, nullptr);
        // Main entries are measured in the main window and FileGroup entries against gbFile. Page
        // entries are measured in the control's own parent.
        HWND reference = control.in == In::Main        ? main
                         : control.in == In::FileGroup ? Descendant(main, ids::gbFile)
                                                       : GetParent(window);
        RECT rect = RectIn(window, reference);
        // File group entries are measured in the group's parent and then shifted by the group's
        // own offset. This makes them relative to the group's top-left corner whether or not they
        // are children of the group. For example, with the group at 135,168 and lblRemoteFile at
        // 140,189, the result is 5,21.
        if (control.in == In::FileGroup) {
            rect = RectIn(window, GetParent(reference));
            const RECT group = RectIn(reference, GetParent(reference));
            OffsetRect(&rect, -group.left, -group.top);
        }
        // A control placed at 0,0 with a width, such as a page, still has its position checked.
        // Only an all-zero entry skips it.
        if (control.left != 0 || control.top != 0 || control.width != 0) {
            EXPECT_EQ(rect.left, control.left);
            EXPECT_EQ(rect.top, control.top);
        }
        if (control.width != 0) {
            EXPECT_EQ(rect.right - rect.left, control.width);
        }
        if (control.height != 0) {
            EXPECT_EQ(rect.bottom - rect.top, control.height);
        }
        // nullptr skips the text check, for windows whose text depends on the run or is not text
        // at all.
        if (control.text != nullptr) {
            EXPECT_EQ(Text(window), control.text);
        }
        // IsWindowEnabled returns a BOOL, so it is compared with FALSE to get a bool matching the
        // table.
        EXPECT_EQ(IsWindowEnabled(window) != FALSE, control.enabled);
    }

    // The task lines: each task right after its number, the second 30 pixels below the first.
    HWND files = Descendant(main, ids::lblWelcomeFiles);
    HWND shortcut = Descendant(main, ids::lblWelcomeShortcut);
    // Both labels are measured in the same parent, so their coordinates can be compared directly.
    EXPECT_EQ(RectIn(files, GetParent(files)).left,
              RectIn(Descendant(main, ids::lblTaskOneNumber), GetParent(files)).right);
    EXPECT_EQ(RectIn(shortcut, GetParent(files)).top - RectIn(files, GetParent(files)).top, 30);
    // The button edit: the edit and its folder button, 152 pixels together.
    HWND edit = Descendant(main, ids::beRemoteFileName);
    HWND button = Descendant(main, ids::beRemoteFileNameButton);
    // The width is measured from the edit's left edge to the button's right edge, both in the
    // edit's parent.
    EXPECT_EQ(RectIn(button, GetParent(edit)).right - RectIn(edit, GetParent(edit)).left, 152);
    EXPECT_FALSE(IsWindowEnabled(button));
    // The name can only come from the folder button, so the edit must reject typing.
    EXPECT_TRUE(GetWindowLongPtrA(edit, GWL_STYLE) & ES_READONLY);

    // Texts of the first show: the tool's folder in the status bar and the shortcut's target.
    EXPECT_EQ(Text(Descendant(main, ids::spPath)), folder.Path());
    // The shortcut's target is the tool's folder followed by the executable's name.
    EXPECT_EQ(Text(Descendant(main, ids::mmAppExeName)), folder.Path() + "\\PX3.EXE");
    // The whole client option is the one chosen at the first show.
    EXPECT_EQ(SendMessageA(Descendant(main, ids::rgChooseWholeClient), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    // With wParam FALSE, PBM_GETRANGE returns the upper limit, so the range must end at 100 and
    // the bar must start at 0.
    EXPECT_EQ(SendMessageA(Descendant(main, ids::Progress), PBM_GETRANGE, FALSE, 0), 100);
    EXPECT_EQ(SendMessageA(Descendant(main, ids::Progress), PBM_GETPOS, 0, 0), 0);

    // At first only the welcome page shows; the other three are hidden.
    EXPECT_TRUE(IsWindowVisible(Descendant(main, ids::kPageWelcome)));
    for (const int page : {ids::kPageFetch, ids::kPageShortcut, ids::kPageFinish}) {
        EXPECT_FALSE(IsWindowVisible(Descendant(main, page))) << page;
    }
}

// Which page shows, and the states of Prior and Next.
struct WizardState {
    // The id of the page that must be visible.
    int page;
    bool priorEnabled;
    // Compared with the Next button's text, which changes on the last page.
    const char* nextCaption;
};

// True only when the page, Prior's state and Next's caption all match. It is polled through
// WaitUntil, so a state that has not been reached yet is retried rather than failing at once.
bool Shows(HWND main, const WizardState& state) {
    return IsWindowVisible(Descendant(main, state.page)) &&
           (IsWindowEnabled(Descendant(main, ids::bbtnPrior)) != FALSE) == state.priorEnabled &&
           Text(Descendant(main, ids::bbtnNext)) == state.nextCaption;
}

// Walks the wizard forward and back, then presses Next on the last page and expects the process to
// end.
TEST(MainWindow, PagesFollowTheButtonsAndNextOnTheLastPageEndsTheProgram) {
    ClientFolder folder("pages");
    ProductProcess product(folder);
    HWND main = product.MainWindow();
    ASSERT_NE(main, nullptr);

    struct Step {
        int button;
        WizardState after;
    };
    // Prior is disabled only on the welcome page. Next reads kFinish only on the finish page, and
    // going back from it restores kNext.
    const Step steps[] = {
        {ids::bbtnNext, {ids::kPageFetch, true, expected::kNext}},
        {ids::bbtnPrior, {ids::kPageWelcome, false, expected::kNext}},
        {ids::bbtnNext, {ids::kPageFetch, true, expected::kNext}},
        {ids::bbtnNext, {ids::kPageShortcut, true, expected::kNext}},
        {ids::bbtnNext, {ids::kPageFinish, true, expected::kFinish}},
        {ids::bbtnPrior, {ids::kPageShortcut, true, expected::kNext}},
        {ids::bbtnNext, {ids::kPageFinish, true, expected::kFinish}},
    };
    for (const Step& step : steps) {
        Click(Descendant(main, step.button));
        // Each click is handled by the other process, so the expected state is awaited (with 10000
        // as the limit) before the next click.
        EXPECT_TRUE(WaitUntil([&] { return Shows(main, step.after); }, 10000))
            << "after button " << step.button << " expected page " << step.after.page;
    }
    // One page at a time.
    int shown = 0;
    // Counts the visible pages, which must total exactly one.
    for (const int page :
         {ids::kPageWelcome, ids::kPageFetch, ids::kPageShortcut, ids::kPageFinish}) {
        shown += IsWindowVisible(Descendant(main, page)) ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);

    // At this point Next carries the kFinish caption, and clicking it must end the product
    // process.
    Click(Descendant(main, ids::bbtnNext));
    EXPECT_TRUE(product.WaitForExit());
}

// Enter on the main window acts as Next. Alt with P or N clicks Prior or Next.
TEST(MainWindow, EnterIsNextAndAltLettersClickTheirButtons) {
    ClientFolder folder("keys");
    ProductProcess product(folder);
    HWND main = product.MainWindow();
    ASSERT_NE(main, nullptr);

    PressKey(main, VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return Shows(main, {ids::kPageFetch, true, expected::kNext}); }));
    // Bit 29 of lParam is the context code that marks Alt as held down. Posting rather than
    // sending keeps the test thread from waiting on the product, and the result is polled.
    PostMessageA(main, WM_SYSCHAR, 'p', 1 << 29);
    EXPECT_TRUE(WaitUntil([&] {
        return Shows(main, {ids::kPageWelcome, false, expected::kNext});
    }));
    PostMessageA(main, WM_SYSCHAR, 'n', 1 << 29);
    // Alt+N from the welcome page moves forward again, to the fetch page.
    EXPECT_TRUE(WaitUntil([&] { return Shows(main, {ids::kPageFetch, true, expected::kNext}); }));
}

// Every way of closing the main window ends the program.
TEST(MainWindow, ClosingByAnyWayEndsTheProgram) {
    // The name labels failures through SCOPED_TRACE. The close member takes captureless lambdas,
    // which convert to a plain function pointer.
    struct Way {
        const char* name;
        void (*close)(HWND main);
    };
    // The four ways are the exit button, the close box, Esc and Alt+X.
    const Way ways[] = {
        {"exit button", [](HWND main) { Click(Descendant(main, ids::bbtnCancel)); }},
        {"close box", [](HWND main) { PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Esc", [](HWND main) { PressKey(main, VK_ESCAPE); }},
        {"Alt+X", [](HWND main) { PostMessageA(main, WM_SYSCHAR, 'x', 1 << 29); }},
    };
    // Each way ends its process, so every iteration starts its own product in a fresh
    // ClientFolder.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ClientFolder folder("closing");
        ProductProcess product(folder);
        HWND main = product.MainWindow();
        ASSERT_NE(main, nullptr);
        way.close(main);
        // The process must end after this way of closing, not just the window.
        EXPECT_TRUE(product.WaitForExit());
    }
}

}  // namespace
}  // namespace px3::uitest
