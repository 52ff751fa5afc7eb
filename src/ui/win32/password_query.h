#pragma once

#include <windows.h>

#include <string>

#include "platform/event_loop.h"

namespace px3::ui {

// The masked input dialog: a prompt, a text box that shows "*" and upper-cases letters as they
// are typed, "确定" (default) and "取消" (Esc), laid out by the width and height of its font's
// characters, centred on owner and modal. An empty caption becomes the application title. True,
// and value replaced by the text box's text, when confirmed.
bool PasswordQuery(EventLoop& loop, HWND owner, const std::string& caption,
                   const std::string& prompt, std::string& value);

}  // namespace px3::ui
