/*
 * Builds, lays out and runs a modal masked-input dialog. PasswordQuery constructs a
 * PasswordQueryDialog, whose constructor creates the window and sizes its controls from the font's
 * character metrics. Run then hands the window to RunModal. The window procedure records the
 * outcome through Finish, which sets the done_ flag that RunModal watches by reference. Only after
 * that loop returns does Run read the edit's text, so the caller's value changes only on
 * confirmation.
 */
#include "ui/win32/password_query.h"

#include "app/app_texts.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/dialog_keys.h"
#include "ui/win32/modal_run.h"
#include "ui/win32/ui_fonts.h"
#include "ui/win32/ui_texts.h"
#include "ui/win32/window_support.h"

namespace px3::ui {

namespace {

// The average width (cx) and the height (cy) of the font's characters.
SIZE CharacterUnits(HWND window, HFONT font) {
    // The 52 letters passed below give the total extent, and dividing it by 52 gives an average
    // width. For example, an extent of 312 pixels gives cx 6.
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE letters{};
    GetTextExtentPoint32A(dc, kLetters, 52, &letters);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return SIZE{letters.cx / 52, metrics.tmHeight};
}

SIZE WrappedTextSize(HWND window, HFONT font, const std::string& text, int maxWidth) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    // With DT_CALCRECT nothing is drawn: DrawTextA only measures. It breaks words at maxWidth and
    // writes the wrapped block's width and height into bounds.
    RECT bounds{0, 0, maxWidth, 0};
    DrawTextA(dc, text.c_str(), -1, &bounds, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return SIZE{bounds.right, bounds.bottom};
}

class PasswordQueryDialog {
  public:
    PasswordQueryDialog(HWND owner, const std::string& caption, const std::string& prompt,
                        const std::string& value)
        : font_(CreateSongFont(scale_, 12, FW_NORMAL)) {
        RegisterWindowClass(ui_ids::kPasswordQueryClass, Procedure,
                            GetSysColorBrush(COLOR_BTNFACE));
        // this goes into lpCreateParams, so WindowObject can store it on WM_NCCREATE. Messages
        // arriving before that fall through to DefWindowProcA.
        window_ =
            CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, ui_ids::kPasswordQueryClass,
                            caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                            0, 0, 0, 0, owner, nullptr, GetModuleHandleA(nullptr), this);
        SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        Lay(owner, prompt, value);
        EnableDialogKeys(window_);
    }
    // font_ is deleted only after the window and the controls that use it have been destroyed.
    ~PasswordQueryDialog() {
        if (IsWindow(window_)) {
            DestroyWindow(window_);
        }
        DeleteObject(font_);
    }
    PasswordQueryDialog(const PasswordQueryDialog&) = delete;
    PasswordQueryDialog& operator=(const PasswordQueryDialog&) = delete;

    bool Run(EventLoop& loop, HWND owner, std::string& value) {
        HWND edit = GetDlgItem(window_, ui_ids::kPasswordEdit);
        // Blocks here, dispatching messages, until Finish sets done_, the window is destroyed or
        // the program quits. Keyboard focus starts on the edit.
        RunModal(loop, window_, owner, done_, edit);
        if (confirmed_) {
            // The edit is read only on confirmation, so a cancelled or closed dialog leaves value
            // exactly as it was passed in.
            value = WindowText(edit);
        }
        return confirmed_;
    }

  private:
    // The controls in units of the font: cx/4 across, cy/8 down; the gaps between them in
    // pixels (scaled with the DPI).
    void Lay(HWND owner, const std::string& prompt, const std::string& value) {
        const SIZE unit = CharacterUnits(window_, font_);
        // Example: with cx 6, across(164) = 164*6/4 = 246 pixels. With cy 12, down(14) = 14*12/8 =
        // 21 pixels.
        const auto across = [&](int n) { return MulDiv(n, unit.cx, 4); };
        const auto down = [&](int n) { return MulDiv(n, unit.cy, 8); };

        // The prompt wraps at the edit's width, so a long prompt makes the dialog taller, never
        // wider.
        const SIZE promptSize = WrappedTextSize(window_, font_, prompt, across(164));
        const int left = across(8);
        const int promptTop = down(8);
        Place(CreatePlain("STATIC", prompt.c_str(), SS_LEFT | SS_NOPREFIX, ui_ids::kPasswordPrompt),
              left, promptTop, promptSize.cx, promptSize.cy);

        // Vertical gaps are fixed 96-DPI pixel counts scaled by DPI. Control sizes, by contrast,
        // follow the font.
        const int editTop = promptTop + promptSize.cy + scale_(5);
        const int editHeight = unit.cy + scale_(9);
        HWND edit = CreatePlain("EDIT", value.c_str(),
                                WS_TABSTOP | ES_PASSWORD | ES_UPPERCASE | ES_AUTOHSCROLL,
                                ui_ids::kPasswordEdit, WS_EX_CLIENTEDGE);
        Place(edit, left, editTop, across(164), editHeight);
        // Makes the mask character '*'.
        SendMessageA(edit, EM_SETPASSWORDCHAR, '*', 0);
        // Selects the whole prefilled value, so typing replaces it instead of appending.
        SendMessageA(edit, EM_SETSEL, 0, -1);

        const int buttonTop = editTop + editHeight + scale_(15);
        const int buttonWidth = across(50);
        const int buttonHeight = down(14);
        // Both buttons are 50 units wide. OK spans 38..88 and Cancel spans 92..142, which leaves a
        // 38-unit margin on each side of the 180-unit client width.
        Place(CreatePlain("BUTTON", ui_texts::kOkButton, WS_TABSTOP | BS_DEFPUSHBUTTON,
                          ui_ids::kPasswordOk),
              across(38), buttonTop, buttonWidth, buttonHeight);
        Place(CreatePlain("BUTTON", ui_texts::kCancelButton, WS_TABSTOP | BS_PUSHBUTTON,
                          ui_ids::kPasswordCancel),
              across(92), buttonTop, buttonWidth, buttonHeight);

        // Centres on the owner's window rectangle while the owner is still a window; otherwise
        // centres on the screen's work area.
        const RECT on = owner != nullptr && IsWindow(owner) ? WindowRect(owner) : WorkArea();
        // A client width of across(180) leaves across(8) on each side of the 164-unit-wide prompt
        // and edit.
        PlaceCentred(window_, across(180), buttonTop + buttonHeight + scale_(13), on);
    }

    HWND CreatePlain(const char* windowClass, const char* text, DWORD style, int id,
                     DWORD exStyle = 0) {
        HWND control = CreateWindowExA(
            exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return control;
    }

    static void Place(HWND control, int left, int top, int width, int height) {
        SetWindowPos(control, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Ends RunModal's loop at its next check of done_. The window itself stays alive until the
    // destructor runs.
    void Finish(bool confirmed) {
        confirmed_ = confirmed;
        done_ = true;
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        auto* self = WindowObject<PasswordQueryDialog>(window, message, lparam);
        if (self == nullptr) {
            return DefWindowProcA(window, message, wparam, lparam);
        }
        switch (message) {
            case WM_COMMAND:
                // Only the two buttons end the dialog. Other commands, such as the edit's
                // notifications, are swallowed.
                if (LOWORD(wparam) == ui_ids::kPasswordOk ||
                    LOWORD(wparam) == ui_ids::kPasswordCancel) {
                    self->Finish(LOWORD(wparam) == ui_ids::kPasswordOk);
                }
                return 0;
            case DM_GETDEFID:
                // Reports OK as the default push button whenever the default id is queried.
                return MAKELRESULT(ui_ids::kPasswordOk, DC_HASDEFID);
            case WM_CLOSE:
                // The close box counts as Cancel. The window is not destroyed here: RunModal hides
                // it and the destructor destroys it.
                self->Finish(false);
                return 0;
            default:
                break;
        }
        return DefWindowProcA(window, message, wparam, lparam);
    }

    DpiScale scale_;
    HFONT font_;
    HWND window_ = nullptr;
    // Referenced by RunModal for the whole modal loop, so it must outlive that call, which it does
    // as a member.
    bool done_ = false;
    bool confirmed_ = false;
};

}  // namespace

bool PasswordQuery(EventLoop& loop, HWND owner, const std::string& caption,
                   const std::string& prompt, std::string& value) {
    // An empty caption becomes the application title.
    PasswordQueryDialog dialog(owner, caption.empty() ? std::string(texts::kAppTitle) : caption,
                               prompt, value);
    return dialog.Run(loop, owner, value);
}

}  // namespace px3::ui
