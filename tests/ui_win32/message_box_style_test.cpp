// The message boxes' styles and answers, as the windows map the view's kinds to MessageBoxA.
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/win32/message_box.h"

namespace px3::ui {
namespace {

// MessageBoxStyle ORs the button flag with the icon flag, and MessageIcon::None adds no icon bit.
// The first case therefore expects plain MB_OK, which is 0.
TEST(MessageBoxStyle, IconsAndButtonsMapToTheirStyles) {
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        UINT style;
    };
    const Case cases[] = {
        {MessageIcon::None, MessageButtons::Ok, MB_OK},
        {MessageIcon::Information, MessageButtons::Ok, MB_OK | MB_ICONINFORMATION},
        {MessageIcon::Question, MessageButtons::YesNo, MB_YESNO | MB_ICONQUESTION},
        {MessageIcon::Exclamation, MessageButtons::Ok, MB_OK | MB_ICONEXCLAMATION},
        {MessageIcon::Exclamation, MessageButtons::YesNo, MB_YESNO | MB_ICONEXCLAMATION},
        {MessageIcon::Stop, MessageButtons::Ok, MB_OK | MB_ICONSTOP},
    };
    for (const Case& c : cases) {
        // The icon is streamed as a number so a failure shows which case broke.
        EXPECT_EQ(MessageBoxStyle(c.icon, c.buttons), c.style) << static_cast<int>(c.icon);
    }
    // ToMessageResult maps the four dialog return ids onto the view's results.
    EXPECT_EQ(ToMessageResult(IDOK), MessageResult::Ok);
    EXPECT_EQ(ToMessageResult(IDYES), MessageResult::Yes);
    EXPECT_EQ(ToMessageResult(IDNO), MessageResult::No);
    EXPECT_EQ(ToMessageResult(IDCANCEL), MessageResult::Cancel);
}

}  // namespace
}  // namespace px3::ui
