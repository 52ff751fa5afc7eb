// Copy-data messages (WM_COPYDATA) of another program: while the connected wizard is idle, and
// while a slow whole-client reply is arriving. Config.ini is read back and its address deciphered;
// the fetch still completes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/text_cipher.h"
#include "e2e_win32/expected_boxes.h"
#include "e2e_win32/slow_reply.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/central_servers.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/wizard.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

std::string ReadConfig(const ClientFolder& folder, const char* key) {
    char value[256] = {};
    GetPrivateProfileStringA("BASE", key, "", value, sizeof value,
                             (folder.Path() + "\\Config.ini").c_str());
    return value;
}

// Sends the IP injection of another program and returns whether the product answered 0.
bool SendIpInjection(HWND main, const std::string& address, const std::string& time) {
    const std::string message = std::string("{\"InfoType\":\"") + expected::kInfoTypeIpInjection +
                                "\",\"LastSuccessIP\":\"" + address +
                                "\",\"LastConnectDateTime\":\"" + time + "\"}";
    COPYDATASTRUCT data{};
    data.cbData = static_cast<DWORD>(message.size() + 1);
    data.lpData = const_cast<char*>(message.c_str());
    DWORD_PTR result = 1;
    const LRESULT sent = SendMessageTimeoutA(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                             SMTO_NORMAL, 30000, &result);
    return sent != 0 && result == 0;
}

void ExpectStored(const ClientFolder& folder, const std::string& address, const std::string& time) {
    const std::string reg5 = ReadConfig(folder, "Reg5");
    EXPECT_EQ(reg5.size(), 2 + 2 * address.size());
    EXPECT_EQ(CipherText(reg5, "", 0), address);
    EXPECT_EQ(ReadConfig(folder, "LastConnectDateTime"), time);
}

TEST(CopyData, IdleAndInTheMiddleOfASlowReplyTheFetchStillCompletes) {
    Wizard wizard("e2e_copy_data");
    ASSERT_TRUE(FetchUntilHalfWay(wizard));

    ASSERT_TRUE(SendIpInjection(wizard.Main(), "192.0.2.18", "2026-12-12 10:15:00"));
    ExpectStored(wizard.folder, "192.0.2.18", "2026-12-12 10:15:00");

    EXPECT_EQ(
        wizard.product.AnswerNextMessageBox(IDOK),
        OkBox(expected::kSystemNotice, expected::kWholeClientFetched, MessageIcon::Information));
    const std::string served = ReadBytes(ServedFile("big", "big.bin"));
    ASSERT_EQ(served.size(), 150000u) << "cannot read the served big.bin";
    EXPECT_TRUE(wizard.folder.FileBytes("big.bin") == served);
    EXPECT_EQ(wizard.TextOf(ids::mmFinished), std::string(expected::kTaskFetched) + "\r\n\r\n");

    // Idle, connected: the next message replaces both keys.
    EXPECT_EQ(wizard.TextOf(ids::lblConnectionStatus), expected::kConnected);
    ASSERT_TRUE(SendIpInjection(wizard.Main(), "198.51.100.200", "2026-12-12 11:00:00"));
    ExpectStored(wizard.folder, "198.51.100.200", "2026-12-12 11:00:00");
    EXPECT_FALSE(wizard.product.ShowsMessageBox());
}

}  // namespace
}  // namespace px3::uitest
