/*
 * Implements the chooser, which lives for the whole program and is reused. SetEntries refills the
 * list, ShowModal resets the result flags, centres the window and runs it modally, and
 * SelectedEntry reads the choice afterwards. OK stays disabled until a selection change enables
 * it, and every close disables it again, so each showing starts with OK disabled. A double click
 * on the list goes through the same enabled check as the OK button.
 */
#include "ui/win32/select_client_file_form.h"

#include "ui/win32/control_ids.h"
#include "ui/win32/dialog_keys.h"
#include "ui/win32/modal_run.h"
#include "ui/win32/ui_texts.h"

namespace px3::ui {

namespace {

// Client-area size at 96 DPI, scaled in ShowModal. The buttons end at 262 + 25 = 287, leaving 14
// pixels below them.
constexpr int kClientWidth = 252;
constexpr int kClientHeight = 301;
// List row height at 96 DPI, scaled before it is sent with LB_SETITEMHEIGHT.
constexpr int kRowHeight = 18;

}  // namespace

TSelectClientFileForm::TSelectClientFileForm(EventLoop& loop, HWND owner)
    : loop_(loop), font_(CreateSongFont(scale_, 12, FW_NORMAL)) {
    RegisterWindowClass(ui_ids::kChooserClass, Procedure, GetSysColorBrush(COLOR_BTNFACE));
    // this goes into lpCreateParams, so WindowObject can store it on WM_NCCREATE.
    window_ = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, ui_ids::kChooserClass,
                              ui_texts::kChooserCaption,
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 0, 0,
                              owner, nullptr, GetModuleHandleA(nullptr), this);
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    CreateControls();
    EnableDialogKeys(window_);
}

// The font is deleted only after the window and its controls are gone.
TSelectClientFileForm::~TSelectClientFileForm() {
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
    DeleteObject(font_);
}

void TSelectClientFileForm::CreateControls() {
    CreateLabel(window_, ui_texts::kChooserHeading, ui_ids::Label1, 21, 10, font_, scale_);
    // LBS_NOTIFY makes the list send the selection-change and double-click notifications handled
    // below. LBS_NOINTEGRALHEIGHT keeps the list at the exact 217 height instead of snapping to
    // whole rows.
    list_ = CreateChild(
        window_,
        ChildLayout{"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                    ui_ids::lbClientFiles, 14, 32, 225, 217, WS_EX_CLIENTEDGE},
        font_, scale_);
    SendMessageA(list_, LB_SETITEMHEIGHT, 0, scale_(kRowHeight));
    // Starts disabled: nothing can be confirmed until an entry is selected.
    ok_ = CreateChild(
        window_,
        ChildLayout{"BUTTON", ui_texts::kOkButton, WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON,
                    ui_ids::btnOk, 55, 262, 75, 25},
        font_, scale_);
    CreateChild(window_,
                ChildLayout{"BUTTON", ui_texts::kCancelButton, WS_TABSTOP | BS_PUSHBUTTON,
                            ui_ids::Button2, 162, 262, 75, 25},
                font_, scale_);
}

void TSelectClientFileForm::SetEntries(const std::vector<std::string>& entries) {
    // Clears the old entries and any selection. Without LBS_SORT, entries keep the order given.
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries) {
        SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
}

bool TSelectClientFileForm::ShowModal() {
    // Reset so that a previous showing's result cannot carry over.
    closed_ = false;
    result_ok_ = false;
    // Centred on the work area, not on the owner.
    PlaceCentred(window_, scale_(kClientWidth), scale_(kClientHeight), WorkArea());
    // The owner is read back from the window itself, and focus starts on the list.
    RunModal(loop_, window_, GetWindow(window_, GW_OWNER), closed_, list_);
    return result_ok_;
}

std::string TSelectClientFileForm::SelectedEntry() const {
    // LB_ERR means no entry is selected.
    const LRESULT index = SendMessageA(list_, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) {
        return {};
    }
    const LRESULT length = SendMessageA(list_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // One extra byte holds the terminating null that LB_GETTEXT writes. A negative length is
    // treated as 0.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const LRESULT copied = SendMessageA(list_, LB_GETTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.data()));
    // Trims the string to the characters actually copied, dropping the null. An LB_ERR result
    // yields an empty string.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void TSelectClientFileForm::lbClientFilesClick() {
    // Any selection change enables OK. Nothing disables it again until the window closes.
    EnableWindow(ok_, TRUE);
}

void TSelectClientFileForm::btnOkClick() {
    // The list's double click also lands here, so both paths confirm only once a selection has
    // enabled OK.
    if (IsWindowEnabled(ok_)) {
        FormClose(true);
    }
}

void TSelectClientFileForm::Button2Click() {
    FormClose(false);
}

void TSelectClientFileForm::FormClose(bool ok) {
    result_ok_ = ok;
    closed_ = true;
    // Disabled so that the next showing again requires a fresh selection.
    EnableWindow(ok_, FALSE);
}

LRESULT CALLBACK TSelectClientFileForm::Procedure(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
    auto* self = WindowObject<TSelectClientFileForm>(window, message, lparam);
    if (self == nullptr) {
        return DefWindowProcA(window, message, wparam, lparam);
    }
    switch (message) {
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case ui_ids::lbClientFiles:
                    // Other list notifications are ignored.
                    if (HIWORD(wparam) == LBN_SELCHANGE) {
                        self->lbClientFilesClick();
                    } else if (HIWORD(wparam) == LBN_DBLCLK) {
                        self->btnOkClick();
                    }
                    return 0;
                case ui_ids::btnOk:
                    self->btnOkClick();
                    return 0;
                case ui_ids::Button2:
                    self->Button2Click();
                    return 0;
                default:
                    return 0;
            }
        case DM_GETDEFID:
            return MAKELRESULT(ui_ids::btnOk, DC_HASDEFID);
        case WM_CLOSE:
            // The close box counts as Cancel. The window stays alive, hidden, for the next
            // showing.
            self->FormClose(false);
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace px3::ui
