// The main window closed while a slow whole-client reply is arriving: the close waits for the
// reply, as every message but the session's does, and then ends the program; no file is left
// half-written.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_win32/slow_reply.h"
#include "win32_driver/central_servers.h"
#include "win32_driver/wizard.h"

namespace px3::uitest {
namespace {

TEST(WindowClose, InTheMiddleOfASlowReplyEndsTheProgramWithNothingHalfWritten) {
    Wizard wizard("e2e_window_close");
    ASSERT_TRUE(FetchUntilHalfWay(wizard));
    std::vector<std::string> expectedFiles = wizard.folder.Files();
    expectedFiles.push_back("big.bin");
    std::sort(expectedFiles.begin(), expectedFiles.end());

    // The message that the close box, Alt+F4 and the Exit button all end in.
    PostMessageA(wizard.Main(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(wizard.product.WaitForExit());
    EXPECT_EQ(wizard.folder.Files(), expectedFiles);
    const std::string served = ReadBytes(ServedFile("big", "big.bin"));
    ASSERT_EQ(served.size(), 150000u) << "cannot read the served big.bin";
    EXPECT_TRUE(wizard.folder.FileBytes("big.bin") == served) << "big.bin is not whole";
}

}  // namespace
}  // namespace px3::uitest
