// The main window closed by its close box while a slow whole-client reply is arriving: the
// program ends and leaves no half-written file behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_win32/slow_reply.h"
#include "win32_driver/wizard.h"

namespace px3::uitest {
namespace {

TEST(WindowClose, InTheMiddleOfASlowReplyEndsTheProgramWithNothingHalfWritten) {
    Wizard wizard("e2e_window_close");
    ASSERT_TRUE(FetchUntilHalfWay(wizard));
    const std::vector<std::string> before = wizard.folder.Files();

    PostMessageA(wizard.Main(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(wizard.product.WaitForExit());
    EXPECT_EQ(wizard.folder.Files(), before);
}

}  // namespace
}  // namespace px3::uitest
