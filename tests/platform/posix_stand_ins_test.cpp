#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/desktop_shell.h"
#include "platform/management_service.h"

// The Windows-only services have stand-ins natively that say plainly that they are not available.
#ifndef _WIN32

namespace px3 {
namespace {

TEST(PosixStandIns, ReportThatTheWindowsServicesAreMissing) {
    EXPECT_EQ(SystemDesktopShell().GetSpecialFolderPath(kDesktopFolderNumber), "");
    try {
        SystemDesktopShell().CreateShellLink("PX3", "/tmp", "/tmp/PX3.EXE", "", "");
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Desktop shortcuts are not available on this system");
    }
    try {
        SystemManagementService().ConnectServer(".", "root\\cimv2");
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The management service is not available on this system");
    }
}

}  // namespace
}  // namespace px3

#endif
