/*
 * Runs the main window's messages and carries out the MaintenanceView calls on its controls. The
 * constructor builds the window and its controls, centres it and turns on dialog keys; Attach then
 * names the controller and chooser, and Show brings the window up. Clicks, the first activation
 * and WM_COPYDATA go through Forward to the controller inside the event loop's guard, and are
 * dropped while no controller is attached. The colour choices that SetColor records in greenText_
 * and localNameBackground_ take effect later, when the controls ask for their colours. Close posts
 * WM_CLOSE, and the destruction that follows quits the loop and clears window_.
 */
#include "ui/win32/main_form.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

#include "app/app_texts.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/dialog_keys.h"
#include "ui/win32/message_box.h"
#include "ui/win32/password_query.h"
#include "ui/win32/wizard_page.h"

namespace px3::ui {

namespace {

// 370 is the layout's three bands stacked: the 309-pixel pages, the 42-pixel button bar and the
// 19-pixel status bar. Both sizes are scaled to the display before the window is centred.
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 370;

// Posted on the first activation: the controller's first-show steps run once the activation is
// done.
constexpr UINT kFormActivateMessage = WM_APP + 1;

// Text colours: green for status panes that SetColor marked, red for the connection status and the
// connect button, olive for mmFinished.
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kOlive = RGB(128, 128, 0);

// True for push, default push and owner-drawn buttons. bbtnConnectToServer is created
// BS_OWNERDRAW, so counting owner-draw lets Enter click it while it has the focus. Radio buttons
// and group boxes share the Button class, but the style check rejects them.
bool IsPushButton(HWND control) {
    char className[16] = {};
    // The class name is cut to 15 characters, which "Button" fits, and the comparison ignores
    // case.
    GetClassNameA(control, className, sizeof className);
    if (lstrcmpiA(className, "Button") != 0) {
        return false;
    }
    const auto kind = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE)) & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
}

}  // namespace

// localNameBackground_ starts at the button face, the background ControlColor gives
// edtLocalFileName until SetColor changes it.
TMainForm::TMainForm(EventLoop& loop, HWND owner)
    : loop_(loop), localNameBackground_(GetSysColor(COLOR_BTNFACE)) {
    RegisterWindowClass(ui_ids::kMainFormClass, Procedure, GetSysColorBrush(COLOR_BTNFACE));
    // The window is created with zero size. The this pointer goes in the creation data so
    // Procedure can find the object from WM_NCCREATE on.
    window_ = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW,
                              ui_ids::kMainFormClass, texts::kMainCaption,
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 0, 0,
                              owner, nullptr, GetModuleHandleA(nullptr), this);
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
    CreateControls();
    // These are set after CreateControls. SetText sends these four controls through SetLabelText
    // instead of plain window text.
    labels_ = {Control::lblWelcome, Control::lblWelcomeFiles, Control::lblFinish,
               Control::lblConnectionStatus};
    PlaceCentred(window_, scale_(kClientWidth), scale_(kClientHeight), WorkArea());
    // From here the thread's message hook hands this window's keys to the dialog manager. On Enter
    // it asks Handle for DM_GETDEFID, and on Esc it sends IDCANCEL.
    EnableDialogKeys(window_);
}

// window_ is nullptr once WM_NCDESTROY has run, so a window that is already closed is not
// destroyed a second time.
TMainForm::~TMainForm() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

void TMainForm::Attach(MaintenanceController* controller, TSelectClientFileForm* chooser) {
    controller_ = controller;
    chooser_ = chooser;
}

// The controls paint once the first-show steps that the activation posts have filled them.
void TMainForm::Show(int showCommand) {
    // SetForegroundWindow activates the window. The first activation posts kFormActivateMessage,
    // which runs the controller's FormActivate after the activation has finished.
    ShowWindow(window_, showCommand);
    SetForegroundWindow(window_);
}

std::string TMainForm::Text(Control control) const {
    return WindowText(Of(control));
}

void TMainForm::SetText(Control control, const std::string& text) {
    // Controls in labels_ go through SetLabelText; every other control gets its window text set
    // directly.
    if (labels_.count(control) != 0) {
        SetLabelText(Of(control), text);
    } else {
        SetWindowTextA(Of(control), text.c_str());
    }
}

void TMainForm::SetEnabled(Control control, bool enabled) {
    EnableWindow(Of(control), enabled ? TRUE : FALSE);
    // rgChoose is only the group box. Its two radio buttons are separate windows outside
    // controls_, so they follow its enabled state here, just as the "..." button follows
    // beRemoteFileName.
    if (control == Control::rgChoose) {
        EnableWindow(wholeClientOption_, enabled ? TRUE : FALSE);
        EnableWindow(singleFileOption_, enabled ? TRUE : FALSE);
    } else if (control == Control::beRemoteFileName) {
        EnableWindow(remoteFileButton_, enabled ? TRUE : FALSE);
    }
}

void TMainForm::SetColor(Control control, ViewColor color) {
    // Green is recorded per control, and nothing in this class takes a control out of greenText_.
    // The two background choices set localNameBackground_ whatever control is named, and only
    // edtLocalFileName reads it in ControlColor.
    switch (color) {
        case ViewColor::Green:
            greenText_.insert(control);
            break;
        case ViewColor::WindowBackground:
            localNameBackground_ = GetSysColor(COLOR_WINDOW);
            break;
        case ViewColor::ButtonFace:
            localNameBackground_ = GetSysColor(COLOR_BTNFACE);
            break;
    }
    // Invalidating makes the control repaint, which asks the window for its colours again so the
    // new choice shows.
    InvalidateRect(Of(control), nullptr, TRUE);
}

void TMainForm::Focus(Control control) {
    SetFocus(Of(control));
}

// page must be 0 to 3, the order of pages_ (welcome, fetch, shortcut, finish), because it indexes
// the array unchecked. The other pages are hidden before the chosen one is shown.
void TMainForm::ShowPage(int page) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (static_cast<int>(i) != page) {
            ShowWindow(pages_[i], SW_HIDE);
        }
    }
    ShowWindow(pages_[static_cast<std::size_t>(page)], SW_SHOW);
}

int TMainForm::ChosenOption() const {
    // Returns 0 for the whole-client option and 1 for the single-file option; whole client is the
    // one checked at creation.
    return SendMessageA(singleFileOption_, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

int32_t TMainForm::ProgressTotal() const {
    // PBM_GETRANGE with FALSE returns the range's upper limit. The fetch page starts it at 100,
    // and SetProgressTotal replaces it.
    return static_cast<int32_t>(SendMessageA(progress_, PBM_GETRANGE, FALSE, 0));
}

void TMainForm::SetProgressTotal(int32_t total) {
    SendMessageA(progress_, PBM_SETRANGE32, 0, total);
    // A new total changes the width that every position maps to, so the remembered width is
    // cleared and the next SetProgressPosition always paints.
    paintedProgressFill_ = -1;
}

void TMainForm::SetProgressPosition(int32_t position) {
    // The session's reply wait dispatches only its own messages, so the bar is set and painted
    // here, and only when its filled part changes width: a large reply reports thousands of
    // positions, and every setting of the bar costs a paint.
    const int fill = ProgressFillWidth(position);
    if (fill == paintedProgressFill_) {
        return;
    }
    paintedProgressFill_ = fill;
    SendMessageA(progress_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    RedrawWindow(progress_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Maps position to pixels of the bar's client width, in 64-bit so that width times position cannot
// overflow. position is clamped to 0..total, and a total of 0 or less gives 0. Example: a
// 460-pixel bar with a total of 1,000,000 gives 115 for every position from 250,000 to 252,173, so
// those 2,174 positions cost one paint.
int TMainForm::ProgressFillWidth(int32_t position) const {
    const auto total = static_cast<int64_t>(SendMessageA(progress_, PBM_GETRANGE, FALSE, 0));
    if (total <= 0) {
        return 0;
    }
    RECT client{};
    GetClientRect(progress_, &client);
    return static_cast<int>(client.right * std::clamp<int64_t>(position, 0, total) / total);
}

MessageResult TMainForm::ShowMessageBox(const std::string& text, const std::string& caption,
                                        MessageIcon icon, MessageButtons buttons) {
    return ui::ShowMessageBox(window_, text, caption, icon, buttons);
}

// Both dialogs are owned by this window; the password query also gets the event loop.
bool TMainForm::PasswordQuery(const std::string& caption, const std::string& prompt,
                              std::string& value) {
    return ui::PasswordQuery(loop_, window_, caption, prompt, value);
}

// The chooser methods dereference chooser_ unchecked, so Attach must have given a chooser before
// any of them is called.
void TMainForm::SetChooserEntries(const std::vector<std::string>& entries) {
    chooser_->SetEntries(entries);
}

bool TMainForm::ShowChooser() {
    return chooser_->ShowModal();
}

std::string TMainForm::ChosenEntry() const {
    return chooser_->SelectedEntry();
}

void TMainForm::Close() {
    // Handlers call this from inside themselves: the window goes once they have returned.
    if (window_ != nullptr) {
        // WM_CLOSE leads to DestroyWindow, WM_DESTROY then quits the loop, and WM_NCDESTROY clears
        // window_.
        PostMessageA(window_, WM_CLOSE, 0, 0);
    }
}

// Until the object is known and window_ is set, messages go to DefWindowProcA. WM_NCCREATE stores
// the handle and is itself handled by default, and after it Handle gets the messages. Once
// WM_NCDESTROY clears window_, later messages get the default handling again.
LRESULT CALLBACK TMainForm::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = WindowObject<TMainForm>(window, message, lparam);
    if (self == nullptr || self->window_ == nullptr) {
        if (self != nullptr && message == WM_NCCREATE) {
            self->window_ = window;
        }
        return DefWindowProcA(window, message, wparam, lparam);
    }
    return self->Handle(message, wparam, lparam);
}

LRESULT TMainForm::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ACTIVATE:
            // Only the first activation that is not a deactivation counts. The break still lets
            // DefWindowProcA do its normal activation work.
            if (!activated_ && LOWORD(wparam) != WA_INACTIVE) {
                activated_ = true;
                // The message is posted instead of handled here, so the controller's first-show
                // steps run after WM_ACTIVATE has returned.
                PostMessageA(window_, kFormActivateMessage, 0, 0);
            }
            break;
        case kFormActivateMessage:
            Forward([](MaintenanceController& c) { c.FormActivate(); });
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wparam), HIWORD(wparam));
            return 0;
        // The dialog manager sends this when Enter is pressed.
        case DM_GETDEFID:
            return DefaultButtonId();
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            return ControlColor(message, reinterpret_cast<HDC>(wparam),
                                reinterpret_cast<HWND>(lparam));
        // Only bbtnConnectToServer is drawn here; other owner-drawn items fall through to
        // DefWindowProcA.
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
            if (item.CtlID == ui_ids::bbtnConnectToServer) {
                DrawRedButton(item);
                return TRUE;
            }
            break;
        }
        case WM_COPYDATA:
            OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lparam));
            return 0;
        case WM_CLOSE:
            DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            loop_.Quit();
            return 0;
        case WM_NCDESTROY: {
            // window_ is cleared before the default handling so Procedure stops routing to Handle
            // and the destructor does not destroy the window again. The local copy keeps the
            // handle for this last call.
            HWND window = window_;
            window_ = nullptr;
            return DefWindowProcA(window, message, wparam, lparam);
        }
        default:
            break;
    }
    return DefWindowProcA(window_, message, wparam, lparam);
}

void TMainForm::OnCommand(int id, int code) {
    // Only clicks count; other button notifications are ignored. Esc arrives as IDCANCEL from the
    // dialog manager and acts like bbtnCancel.
    if (code != BN_CLICKED) {
        return;
    }
    switch (id) {
        case ui_ids::bbtnPrior:
            Forward([](MaintenanceController& c) { c.bbtnPriorClick(); });
            break;
        case ui_ids::bbtnNext:
            Forward([](MaintenanceController& c) { c.bbtnNextClick(); });
            break;
        case ui_ids::bbtnCancel:
        case IDCANCEL:
            Forward([](MaintenanceController& c) { c.bbtnCancelClick(); });
            break;
        case ui_ids::bbtnConnectToServer:
            Forward([](MaintenanceController& c) { c.bbtnConnectToServerClick(); });
            break;
        // Either radio button reports as one rgChoose click; ChosenOption tells which one is
        // checked.
        case ui_ids::rgChooseWholeClient:
        case ui_ids::rgChooseSingleFile:
            Forward([](MaintenanceController& c) { c.rgChooseClick(); });
            break;
        case ui_ids::beRemoteFileNameButton:
            Forward([](MaintenanceController& c) { c.beRemoteFileNameButtonClick(); });
            break;
        case ui_ids::btnGetRomoteFile:
            Forward([](MaintenanceController& c) { c.btnGetRomoteFileClick(); });
            break;
        case ui_ids::bbtnCreateShortcut:
            Forward([](MaintenanceController& c) { c.bbtnCreateShortcutClick(); });
            break;
        default:
            break;
    }
}

// Enter answers the focused push button, otherwise bbtnNext.
LRESULT TMainForm::DefaultButtonId() const {
    HWND focus = GetFocus();
    // IsChild accepts any descendant, so buttons on the pages count, not only those of the button
    // bar. Example: with the focus on bbtnCreateShortcut, Enter clicks it; with the focus on
    // edtTitle, Enter clicks bbtnNext.
    if (focus != nullptr && IsChild(window_, focus) && IsPushButton(focus)) {
        return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
    }
    return MAKELRESULT(ui_ids::bbtnNext, DC_HASDEFID);
}

// Read-only and disabled edits ask with WM_CTLCOLORSTATIC and editable ones with WM_CTLCOLOREDIT,
// so the checks for named controls ignore which message came. Each branch sets the text and
// background colours on the DC and returns the brush that fills the rest of the control.
LRESULT TMainForm::ControlColor(UINT message, HDC dc, HWND control) {
    const auto use = [dc](COLORREF text, COLORREF background, HBRUSH brush) {
        SetTextColor(dc, text);
        SetBkColor(dc, background);
        return reinterpret_cast<LRESULT>(brush);
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    // Both status panes use the button face; a pane is green only after SetColor(Green) has named
    // it.
    if (control == Of(Control::spVersion) || control == Of(Control::spPath)) {
        const Control pane =
            control == Of(Control::spVersion) ? Control::spVersion : Control::spPath;
        return use(greenText_.count(pane) != 0 ? kGreen : text, face,
                   GetSysColorBrush(COLOR_BTNFACE));
    }
    if (control == Of(Control::lblConnectionStatus)) {
        return use(kRed, face, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (control == Of(Control::mmFinished)) {
        return use(kOlive, GetSysColor(COLOR_WINDOW), GetSysColorBrush(COLOR_WINDOW));
    }
    // The brush is picked by comparing the stored colour with the window colour, so if the two
    // system colours are equal the window brush is used.
    if (control == Of(Control::edtLocalFileName)) {
        const bool window = localNameBackground_ == GetSysColor(COLOR_WINDOW);
        return use(text, localNameBackground_,
                   GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    // Named controls are checked first, so they keep their colours even where OnWhite holds.
    // Remaining statics for which it holds get a white background.
    if (message == WM_CTLCOLORSTATIC && OnWhite(control)) {
        return use(text, RGB(255, 255, 255), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Everything else gets the default colours.
    return DefWindowProcA(window_, message, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
}

// bbtnConnectToServer: a push button with red text.
void TMainForm::DrawRedButton(const DRAWITEMSTRUCT& item) const {
    RECT rect = item.rcItem;
    // A pressed button draws a sunken frame and shifts its caption one pixel right and down.
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    DrawFrameControl(item.hDC, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    const std::string caption = WindowText(item.hwndItem);
    HGDIOBJ old = SelectObject(item.hDC, fonts_.Normal());
    SetBkMode(item.hDC, TRANSPARENT);
    // A disabled button draws its caption in the system grey text colour instead of red.
    SetTextColor(item.hDC,
                 (item.itemState & ODS_DISABLED) != 0 ? GetSysColor(COLOR_GRAYTEXT) : kRed);
    RECT text = rect;
    if (pushed) {
        OffsetRect(&text, 1, 1);
    }
    DrawTextA(item.hDC, caption.c_str(), -1, &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The DC's previous font goes back before the method returns.
    SelectObject(item.hDC, old);
    if ((item.itemState & ODS_FOCUS) != 0) {
        // The focus rectangle sits 4 scaled pixels inside the frame.
        InflateRect(&rect, -scale_(4), -scale_(4));
        DrawFocusRect(item.hDC, &rect);
    }
}

// The text ends at its first zero byte, and at the block's end where the sender left none.
void TMainForm::OnCopyData(const COPYDATASTRUCT* data) {
    // A missing block is still forwarded, as nullptr, so the controller sees every WM_COPYDATA.
    if (data == nullptr || data->lpData == nullptr) {
        Forward([](MaintenanceController& c) { c.WMCopyData(nullptr); });
        return;
    }
    // Exactly cbData bytes are copied, and c_str adds a terminator. Example: a 5-byte block
    // holding "abc", a zero and "d" reaches the controller as "abc". The copy lives until the
    // handler returns.
    const std::string text(static_cast<const char*>(data->lpData), data->cbData);
    Forward([&text](MaintenanceController& c) { c.WMCopyData(text.c_str()); });
}

void TMainForm::Forward(const std::function<void(MaintenanceController&)>& handler) {
    // With no controller attached, the event is dropped. The handler runs before Forward returns,
    // which is why lambdas may capture locals by reference.
    if (controller_ != nullptr) {
        loop_.RunGuarded([&] { handler(*controller_); });
    }
}

}  // namespace px3::ui
