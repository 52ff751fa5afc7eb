#pragma once

#include <string>

#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/window_probe.h"

// The message boxes that the product must show, as the tests compare them with what it shows.
namespace px3::uitest {

inline MessageBoxContents OkBox(const std::string& caption, const std::string& text,
                                MessageIcon icon) {
    return MessageBoxContents{caption, text, icon, true, false, false};
}

inline MessageBoxContents YesNoBox(const std::string& caption, const std::string& text,
                                   MessageIcon icon) {
    return MessageBoxContents{caption, text, icon, false, true, true};
}

// A failure shown by the application's error display: the application title as caption and a
// stop icon; the text as the test gives it, its trailing "." included.
inline MessageBoxContents ErrorBox(const std::string& text) {
    return OkBox(expected::kAppTitle, text, MessageIcon::Stop);
}

inline MessageBoxContents ConfirmFetchBox() {
    return YesNoBox(expected::kSystemNotice, expected::kConfirmFetch, MessageIcon::Question);
}

}  // namespace px3::uitest
