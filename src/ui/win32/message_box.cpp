/*
 * Maps the view's icon and button choices onto MessageBoxA styles, maps the box's return codes
 * back onto view results, and shows the box.
 */
#include "ui/win32/message_box.h"

namespace px3::ui {

UINT MessageBoxStyle(MessageIcon icon, MessageButtons buttons) {
    // Any buttons value other than YesNo gets a single OK button.
    UINT style = buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
    switch (icon) {
        case MessageIcon::None:
            break;
        case MessageIcon::Information:
            style |= MB_ICONINFORMATION;
            break;
        case MessageIcon::Question:
            style |= MB_ICONQUESTION;
            break;
        case MessageIcon::Exclamation:
            style |= MB_ICONEXCLAMATION;
            break;
        case MessageIcon::Stop:
            style |= MB_ICONSTOP;
            break;
    }
    return style;
}

MessageResult ToMessageResult(int boxResult) {
    switch (boxResult) {
        case IDOK:
            return MessageResult::Ok;
        case IDYES:
            return MessageResult::Yes;
        case IDNO:
            return MessageResult::No;
        default:
            // Any other code, including 0 when MessageBoxA fails, is reported as Cancel.
            return MessageResult::Cancel;
    }
}

MessageResult ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                             MessageIcon icon, MessageButtons buttons) {
    // An owner handle that no longer names a window is dropped, so the box is shown unowned rather
    // than given a dead handle.
    if (owner != nullptr && !IsWindow(owner)) {
        owner = nullptr;
    }
    return ToMessageResult(
        MessageBoxA(owner, text.c_str(), caption.c_str(), MessageBoxStyle(icon, buttons)));
}

}  // namespace px3::ui
