// The copy-data message of another program, sent from this test process to the product's main
// window found by its class and caption.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "ui/win32/control_ids.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/product_process.h"
#include "win32_driver/window_probe.h"

namespace px3::uitest {
namespace {

std::string ReadConfig(const ClientFolder& folder, const char* key) {
    char value[256] = {};
    GetPrivateProfileStringA("BASE", key, "", value, sizeof value,
                             (folder.Path() + "\\Config.ini").c_str());
    return value;
}

LRESULT SendCopyData(HWND window, const char* text, DWORD size) {
    COPYDATASTRUCT data{};
    data.dwData = 1;
    data.cbData = size;
    data.lpData = const_cast<char*>(text);
    return SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

// The Config.ini written here is read again by Python's configparser (a ctest entry of its own).
TEST(CopyData, AnIpInjectionReachesConfigIni) {
    ClientFolder folder("copy_data");
    ProductProcess product(folder);
    HWND main = product.MainWindow();
    ASSERT_NE(main, nullptr);
    HWND found = FindWindowA(ui_ids::kMainFormClass, expected::kMainCaption);
    ASSERT_EQ(found, main);

    const std::string message = std::string("{\"InfoType\":\"") + expected::kInfoTypeIpInjection +
                                "\",\"LastSuccessIP\":\"192.0.2.17\","
                                "\"LastConnectDateTime\":\"2026-12-12 09:30:00\"}";
    EXPECT_EQ(SendCopyData(found, message.c_str(), static_cast<DWORD>(message.size() + 1)), 0);
    EXPECT_EQ(ReadConfig(folder, "LastConnectDateTime"), "2026-12-12 09:30:00");
    EXPECT_EQ(ReadConfig(folder, "Reg5").size(), 2 + 2 * std::string("192.0.2.17").size());
    EXPECT_FALSE(product.ShowsMessageBox());
}

// A message the tool cannot read shows the error box inside the message's handling: the sender
// gets its 0 only once the box is closed.
TEST(CopyData, TheSenderWaitsUntilTheErrorBoxIsClosed) {
    ClientFolder folder("copy_data_errors");
    ProductProcess product(folder);
    HWND main = product.MainWindow();
    ASSERT_NE(main, nullptr);

    struct Case {
        const char* name;
        const char* text;
        DWORD size;
    };
    const Case cases[] = {{"not JSON", "not json", 9}, {"null data", nullptr, 0}};
    for (const Case& sent : cases) {
        SCOPED_TRACE(sent.name);
        std::atomic<bool> returned{false};
        LRESULT result = -1;
        std::thread sender([&] {
            result = SendCopyData(main, sent.text, sent.size);
            returned = true;
        });
        HWND box = product.WaitForMessageBox();
        ASSERT_NE(box, nullptr);
        const MessageBoxContents contents = ReadMessageBox(box);
        EXPECT_EQ(contents.caption, expected::kAppTitle);
        EXPECT_EQ(contents.icon, MessageIcon::Stop);
        EXPECT_FALSE(contents.text.empty());
        EXPECT_TRUE(contents.hasOk);
        Sleep(300);
        EXPECT_FALSE(returned);
        AnswerMessageBox(box, IDOK);
        sender.join();
        EXPECT_EQ(result, 0);
    }
    EXPECT_TRUE(ReadConfig(folder, "Reg5").empty());
}

}  // namespace
}  // namespace px3::uitest
