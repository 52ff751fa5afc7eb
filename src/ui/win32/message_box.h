#pragma once

#include <windows.h>

#include <string>

#include "app/maintenance_view.h"

namespace px3::ui {

// The MessageBoxA style of a box with this icon and these buttons.
UINT MessageBoxStyle(MessageIcon icon, MessageButtons buttons);
MessageResult ToMessageResult(int boxResult);

// A modal message box owned by owner (none when it is null or gone).
MessageResult ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                             MessageIcon icon, MessageButtons buttons);

}  // namespace px3::ui
