/*
 * Builds every child of the main window from fixed 96-DPI coordinates, which CreateChild and
 * CreateLabel scale with scale_. Each control gets the normal font unless another is passed.
 * CreateControls makes the four pages first and fills each one, then adds the button bar and
 * status bar on the window itself. Controls the controller addresses are recorded in controls_
 * through Name, which must run before any Of on them. The radio buttons, the "..." button and the
 * progress bar are kept in their own fields instead, and labels that nothing changes later are
 * created and not kept.
 */
#include <windows.h>

#include <commctrl.h>

#include "app/app_texts.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/main_form.h"
#include "ui/win32/ui_texts.h"
#include "ui/win32/wizard_page.h"

// The main window's controls, at their places of the 96-DPI layout: pages are 460 x 309 at the
// top of the client area, the button bar's 42 pixels below them, the status bar's 19 at the
// bottom. Controls of a page are placed relative to the page; those of the group gbFile relative
// to the group's frame.

namespace px3::ui {

namespace {

// The page height also gives the illustrations their height and sets the tops of the button bar
// (309 + 9 = 318) and the status bar (309 + 42 = 351).
constexpr int kPageHeight = 309;
constexpr int kButtonBarHeight = 42;
constexpr int kIllustrationWidth = 131;
constexpr int kEditHeight = 21;
constexpr int kButtonHeight = 25;

// The group gbFile's place on the fetch page.
constexpr int kFileGroupLeft = 135;
// 135 lies just right of rgChoose, which spans 9 to 134, and 168 is rgChoose's top, so the two
// groups sit side by side.
constexpr int kFileGroupTop = 168;
// beRemoteFileName is narrowed by this width, so it and its "..." button together span 152 pixels,
// the width edtLocalFileName has alone.
constexpr int kFolderButtonWidth = 21;

// SS_NOPREFIX shows "&" literally in labels, so label text gives no Alt key.
constexpr DWORD kLabelStyle = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kEditStyle = WS_TABSTOP | ES_AUTOHSCROLL;

// Returns control's right edge in parent client coordinates, in actual scaled pixels. The window
// rectangle is in screen coordinates, and its two corners are mapped as a pair of points.
int RightOf(HWND control, HWND parent) {
    RECT rect = WindowRect(control);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect.right;
}

}  // namespace

HWND TMainForm::Child(HWND parent, const ChildLayout& layout, HFONT font) {
    return CreateChild(parent, layout, font != nullptr ? font : fonts_.Normal(), scale_);
}

HWND TMainForm::Label(HWND parent, const char* text, int id, int left, int top, HFONT font) {
    return CreateLabel(parent, text, id, left, top, font != nullptr ? font : fonts_.Normal(),
                       scale_);
}

// controls_ starts as all nullptr, and this records the handle that Of returns for control.
void TMainForm::Name(Control control, HWND window) {
    controls_[static_cast<std::size_t>(control)] = window;
}

void TMainForm::CreateControls() {
    // Index i of looks and ids belongs to pages_[i], the page number ShowPage takes: 0 welcome, 1
    // fetch, 2 shortcut, 3 finish.
    const PageLook looks[] = {{true, 0}, {false, 54}, {false, 58}, {true, 0}};
    const int ids[] = {ui_ids::kPageWelcome, ui_ids::kPageFetch, ui_ids::kPageShortcut,
                       ui_ids::kPageFinish};
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i] = CreateWizardPage(window_, ids[i], looks[i], scale_);
    }
    CreateWelcomePage(pages_[0]);
    CreateFetchPage(pages_[1]);
    CreateShortcutPage(pages_[2]);
    CreateFinishPage(pages_[3]);
    CreateButtonBar();
    CreateStatusBar();
    // The welcome page is the one shown at start; ShowPage switches pages later.
    ShowWindow(pages_[0], SW_SHOW);
}

void TMainForm::CreateButtonBar() {
    // The buttons sit 9 pixels into the bar, from 318 to 343 inside its 309 to 351. bbtnPrior
    // starts disabled, and bbtnNext is the default push button, matching DefaultButtonId's
    // fallback.
    const int top = kPageHeight + 9;
    Name(Control::bbtnPrior,
         Child(window_, {"BUTTON", texts::kPriorCaption, WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON,
                         ui_ids::bbtnPrior, 193, top, 77, kButtonHeight}));
    Name(Control::bbtnNext,
         Child(window_, {"BUTTON", texts::kNextCaption, WS_TABSTOP | BS_DEFPUSHBUTTON,
                         ui_ids::bbtnNext, 271, top, 77, kButtonHeight}));
    Name(Control::bbtnCancel,
         Child(window_, {"BUTTON", texts::kExitCaption, WS_TABSTOP | BS_PUSHBUTTON,
                         ui_ids::bbtnCancel, 380, top, 57, kButtonHeight}));
}

void TMainForm::CreateStatusBar() {
    // The panes fill the last 19 pixels, from 351 to 370. The path pane runs from 89 to the full
    // 460 width, and SS_PATHELLIPSIS replaces the middle of a long path with an ellipsis.
    const int top = kPageHeight + kButtonBarHeight;
    constexpr DWORD kPaneStyle = SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_SUNKEN | SS_CENTERIMAGE;
    Name(Control::spVersion,
         Child(window_, {"STATIC", "", kPaneStyle, ui_ids::spVersion, 0, top, 89, 19}));
    Name(Control::spPath, Child(window_, {"STATIC", "", kPaneStyle | SS_PATHELLIPSIS,
                                          ui_ids::spPath, 89, top, 460 - 89, 19}));
}

void TMainForm::CreateWelcomePage(HWND page) {
    CreateIllustration(page, ui_ids::imgWelcome, kIllustrationWidth, kPageHeight, scale_);
    Name(Control::lblWelcome,
         Label(page, texts::kWelcomeLine, ui_ids::lblWelcome, 179, 64, fonts_.Bold()));
    Label(page, ui_texts::kWelcomeSecondLine, ui_ids::lblWelcomeSecond, 154, 93, fonts_.Bold());
    // The task lines: the number, then the task right after it.
    HWND one = Label(page, ui_texts::kTaskNumberOne, ui_ids::lblTaskOneNumber, 179, 127);
    // Both labels of a task line start at 179, and the task label is then moved to the number
    // label's right edge. RightOf already returns scaled pixels, which SetWindowPos takes, so only
    // the top goes through scale_.
    HWND files = Label(page, texts::kWelcomeFilesTask, ui_ids::lblWelcomeFiles, 179, 127);
    HWND two = Label(page, ui_texts::kTaskNumberTwo, ui_ids::lblTaskTwoNumber, 179, 157);
    HWND shortcut = Label(page, texts::kWelcomeShortcutTask, ui_ids::lblWelcomeShortcut, 179, 157);
    SetWindowPos(files, nullptr, RightOf(one, page), scale_(127), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(shortcut, nullptr, RightOf(two, page), scale_(157), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // lblWelcomeFiles is named so SetText can reach it; lblWelcomeShortcut is not.
    Name(Control::lblWelcomeFiles, files);
}

void TMainForm::CreateFetchPage(HWND page) {
    Label(page, ui_texts::kFetchTitle, ui_ids::lblFetchTitle, 16, 10, fonts_.Bold());
    Label(page, ui_texts::kFetchDescription, ui_ids::lblFetchDescription, 43, 31);
    Name(Control::lblFetchHeader,
         CreateShadowText(page, texts::kHeaderProduct, ui_ids::lblFetchHeader, 370, 4,
                          fonts_.Header(), scale_));
    // The three notes sit 19 pixels apart.
    Label(page, ui_texts::kFetchNoteOne, ui_ids::lblNoteOne, 13, 68);
    Label(page, ui_texts::kFetchNoteTwo, ui_ids::lblNoteTwo, 13, 87);
    Label(page, ui_texts::kFetchNoteThree, ui_ids::lblNoteThree, 13, 106);

    // The button is owner-drawn: Handle's WM_DRAWITEM paints it through DrawRedButton, and
    // IsPushButton still treats it as a push button for Enter.
    Name(Control::bbtnConnectToServer,
         Child(page, {"BUTTON", texts::kConnectCaption, WS_TABSTOP | BS_OWNERDRAW,
                      ui_ids::bbtnConnectToServer, 12, 129, 74, 27}));
    Name(Control::lblConnectionStatus, Label(page, texts::kStatusNotConnected,
                                             ui_ids::lblConnectionStatus, 94, 137, fonts_.Bold()));
    Label(page, ui_texts::kPasswordNeeded, ui_ids::lblPasswordNeeded, 209, 137);

    Name(Control::rgChoose,
         Child(page, {"BUTTON", ui_texts::kFetchOptions, WS_DISABLED | BS_GROUPBOX,
                      ui_ids::rgChoose, 9, 168, 125, 81}));
    // WS_GROUP on the first radio button opens the group in which the two auto radio buttons
    // uncheck each other, and the next WS_GROUP, on edtRemotePath, closes it. Both options start
    // disabled, as their group box does, until SetEnabled(rgChoose).
    wholeClientOption_ = Child(page, {"BUTTON", ui_texts::kOptionWholeClient,
                                      WS_GROUP | WS_TABSTOP | WS_DISABLED | BS_AUTORADIOBUTTON,
                                      ui_ids::rgChooseWholeClient, 17, 190, 112, 20});
    singleFileOption_ =
        Child(page, {"BUTTON", ui_texts::kOptionSingleFile, WS_DISABLED | BS_AUTORADIOBUTTON,
                     ui_ids::rgChooseSingleFile, 17, 218, 112, 20});
    // Whole client starts checked, so ChosenOption returns 0 until the single-file option is
    // picked.
    SendMessageA(wholeClientOption_, BM_SETCHECK, BST_CHECKED, 0);

    CreateFetchFileGroup(page);

    Name(Control::btnGetRomoteFile,
         Child(page, {"BUTTON", ui_texts::kFetchButton, WS_GROUP | WS_TABSTOP | WS_DISABLED,
                      ui_ids::btnGetRomoteFile, 192, 258, 64, kButtonHeight}));
    // The bar spans the page's width from 287 to 305 of its 309 pixels. Its range starts at 0 to
    // 100, which ProgressTotal reads back until SetProgressTotal changes it.
    progress_ = Child(page, {PROGRESS_CLASSA, "", 0, ui_ids::Progress, 0, 287, 460, 18});
    SendMessageA(progress_, PBM_SETRANGE32, 0, 100);
}

void TMainForm::CreateFetchFileGroup(HWND page) {
    const int x = kFileGroupLeft;
    const int y = kFileGroupTop;
    // Coordinates in the group are offsets from its frame, but the controls are children of the
    // page, not of the group box.
    Name(Control::gbFile, Child(page, {"BUTTON", ui_texts::kFileOptions, WS_DISABLED | BS_GROUPBOX,
                                       ui_ids::gbFile, x, y, 314, 81}));
    Label(page, ui_texts::kRemoteFileLabel, ui_ids::lblRemoteFile, x + 5, y + 21);
    // The row reads folder, backslash, name: the path runs from x + 66 to x + 145, the backslash
    // sits at x + 147, and the name starts at x + 155. The local row repeats this layout 33 pixels
    // lower.
    Name(Control::edtRemotePath,
         Child(page, {"EDIT", "", WS_GROUP | WS_DISABLED | ES_READONLY | kEditStyle,
                      ui_ids::edtRemotePath, x + 66, y + 16, 79, kEditHeight, WS_EX_CLIENTEDGE}));
    Label(page, ui_texts::kBackslash, ui_ids::lblRemoteBackslash, x + 147, y + 19);
    Name(Control::beRemoteFileName,
         Child(page, {"EDIT", "", WS_DISABLED | ES_READONLY | kEditStyle, ui_ids::beRemoteFileName,
                      x + 155, y + 16, 152 - kFolderButtonWidth, kEditHeight, WS_EX_CLIENTEDGE}));
    // The button starts where the narrowed edit ends, at x + 286, which is 421 to 442 on the page,
    // inside the group's right edge at 449.
    remoteFileButton_ =
        Child(page, {"BUTTON", "...", WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON,
                     ui_ids::beRemoteFileNameButton, x + 155 + 152 - kFolderButtonWidth, y + 16,
                     kFolderButtonWidth, kEditHeight});
    Label(page, ui_texts::kLocalFileLabel, ui_ids::lblLocalFile, x + 5, y + 53);
    Name(Control::edtLocalPath,
         Child(page, {"EDIT", "", WS_DISABLED | ES_READONLY | kEditStyle, ui_ids::edtLocalPath,
                      x + 66, y + 49, 79, kEditHeight, WS_EX_CLIENTEDGE}));
    Label(page, ui_texts::kBackslash, ui_ids::lblLocalBackslash, x + 147, y + 53);
    // This is the group's only editable field, and it starts disabled. ControlColor gives it
    // localNameBackground_ as its background.
    Name(Control::edtLocalFileName,
         Child(page, {"EDIT", "", WS_DISABLED | kEditStyle, ui_ids::edtLocalFileName, x + 155,
                      y + 49, 152, kEditHeight, WS_EX_CLIENTEDGE}));
}

void TMainForm::CreateShortcutPage(HWND page) {
    Label(page, ui_texts::kShortcutTitle, ui_ids::lblShortcutTitle, 16, 10, fonts_.Bold());
    Label(page, ui_texts::kShortcutDescription, ui_ids::lblShortcutDescription, 43, 31);
    Name(Control::lblShortcutHeader,
         CreateShadowText(page, texts::kHeaderProduct, ui_ids::lblShortcutHeader, 370, 4,
                          fonts_.Header(), scale_));
    Label(page, ui_texts::kShortcutNameLabel, ui_ids::lblShortcutName, 83, 104);
    Name(Control::edtTitle, Child(page, {"EDIT", "", kEditStyle, ui_ids::edtTitle, 169, 102, 184,
                                         kEditHeight, WS_EX_CLIENTEDGE}));
    // Of works here because Name has just recorded the edit; the title is limited to 50
    // characters.
    SendMessageA(Of(Control::edtTitle), EM_LIMITTEXT, 50, 0);
    Label(page, ui_texts::kShortcutTargetLabel, ui_ids::lblShortcutTarget, 83, 142);
    // The edit is read-only, multi-line and disabled, so it only shows text.
    Name(Control::mmAppExeName,
         Child(page, {"EDIT", "", WS_DISABLED | ES_MULTILINE | ES_READONLY, ui_ids::mmAppExeName,
                      169, 142, 185, 77, WS_EX_CLIENTEDGE}));
    Name(Control::bbtnCreateShortcut,
         Child(page, {"BUTTON", ui_texts::kCreateButton, WS_TABSTOP | BS_PUSHBUTTON,
                      ui_ids::bbtnCreateShortcut, 208, 256, 77, 28}));
}

void TMainForm::CreateFinishPage(HWND page) {
    CreateIllustration(page, ui_ids::imgFinish, kIllustrationWidth, kPageHeight, scale_);
    Name(Control::lblFinish, Label(page, texts::kFinishLine, ui_ids::lblFinish, 191, 50));
    Label(page, ui_texts::kFinishSecondLine, ui_ids::lblFinishSecond, 166, 79);
    // ES_WANTRETURN makes Enter add a new line here instead of going to the dialog manager's
    // default button.
    Name(Control::mmFinished,
         Child(page, {"EDIT", "", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                      ui_ids::mmFinished, 192, 108, 224, 92, WS_EX_CLIENTEDGE}));
    Label(page, ui_texts::kFinishHint, ui_ids::lblFinishHint, 178, 226);
}

}  // namespace px3::ui
