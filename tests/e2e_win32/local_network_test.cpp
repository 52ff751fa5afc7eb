// The wizard on a local network against the central server of the small client set: the password
// that guards the connect button, the whole client written into the tool's folder as the server
// holds it, the task line on the finish page, and the connection closed and opened again.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/maintenance_password.h"
#include "e2e_win32/expected_boxes.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/central_servers.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/wizard.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

// "说明.txt" and its content "客户端说明" CR LF, in GBK.
const char kChineseName[] = "\xcb\xb5\xc3\xf7.txt";
const char kChineseContent[] = "\xbf\xcd\xbb\xa7\xb6\xcb\xcb\xb5\xc3\xf7\r\n";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool FetchControlsEnabled(Wizard& wizard) {
    for (const int id : {ids::rgChoose, ids::gbFile, ids::beRemoteFileName, ids::edtLocalFileName,
                         ids::btnGetRomoteFile}) {
        if (!IsWindowEnabled(wizard.Control(id))) {
            return false;
        }
    }
    return true;
}

TEST(LocalNetwork, PasswordOnceWholeClientByteForByteDisconnectAndReconnect) {
    ASSERT_NE(CentralServerPort("CLIENT"), 0) << "PX3_CENTRAL_SERVER_CLIENT is not set";
    Wizard wizard("e2e_whole_client");
    wizard.folder.WriteConnectionSettings(CentralServerPort("CLIENT"));
    ASSERT_TRUE(wizard.ShowPage(ids::kPageFetch));

    // Cancelled, then wrong: nothing is shown, nothing changes, and the next click asks again.
    HWND dialog = wizard.ClickConnect();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(wizard.CancelPassword(dialog));
    dialog = wizard.ClickConnect();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(wizard.ConfirmPassword(dialog, "PXWH00000000"));
    Sleep(500);
    EXPECT_FALSE(wizard.product.ShowsMessageBox());
    EXPECT_EQ(wizard.TextOf(ids::lblConnectionStatus), expected::kNotConnected);
    EXPECT_EQ(wizard.TextOf(ids::bbtnConnectToServer), expected::kConnect);
    EXPECT_FALSE(FetchControlsEnabled(wizard));

    // Right, typed in lower case: the dialog turns it to upper case.
    dialog = wizard.ClickConnect();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(wizard.ConfirmPassword(dialog, Lower(MaintenancePassword())));
    ASSERT_TRUE(wizard.WaitForStatus(expected::kConnected));
    EXPECT_EQ(wizard.TextOf(ids::bbtnConnectToServer), expected::kDisconnect);
    ASSERT_TRUE(WaitUntil([&] { return FetchControlsEnabled(wizard); }));

    Click(wizard.Control(ids::btnGetRomoteFile));
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDYES), ConfirmFetchBox());
    EXPECT_EQ(
        wizard.product.AnswerNextMessageBox(IDOK),
        OkBox(expected::kSystemNotice, expected::kWholeClientFetched, MessageIcon::Information));

    // Every file as the server holds it, the empty one and the Chinese-named one included; the
    // stand-in PX3.EXE replaced.
    const std::vector<std::string> expectedFiles = {
        "Bin\\A.dll",      "Bin\\Sub\\x.dll", "Connection.ini", "PX3.EXE",
        "PX3Maintain.exe", "empty.dat",       kChineseName};
    EXPECT_EQ(wizard.folder.Files(), expectedFiles);
    for (const char* file : {"PX3.EXE", "Bin/A.dll", "Bin/Sub/x.dll", "empty.dat"}) {
        std::string local = file;
        std::replace(local.begin(), local.end(), '/', '\\');
        const std::string served = ReadBytes(ServedFile("client", file));
        EXPECT_TRUE(served.size() > 0 || local == "empty.dat") << "cannot read the served " << file;
        EXPECT_TRUE(wizard.folder.FileBytes(local) == served) << file << " differs";
    }
    EXPECT_EQ(wizard.folder.FileBytes(kChineseName), kChineseContent);

    // Disconnect and connect again: the password is not asked any more.
    Click(wizard.Control(ids::bbtnConnectToServer));
    ASSERT_TRUE(wizard.WaitForStatus(expected::kDisconnected));
    EXPECT_EQ(wizard.TextOf(ids::bbtnConnectToServer), expected::kConnect);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(wizard.Control(ids::btnGetRomoteFile)); }));
    EXPECT_FALSE(FetchControlsEnabled(wizard));
    EXPECT_EQ(wizard.product.WaitForWindow(ids::kPasswordQueryClass, nullptr, 0), nullptr);
    EXPECT_FALSE(wizard.product.ShowsMessageBox());

    Click(wizard.Control(ids::bbtnConnectToServer));
    ASSERT_TRUE(wizard.WaitForStatus(expected::kConnected));
    EXPECT_EQ(wizard.TextOf(ids::bbtnConnectToServer), expected::kDisconnect);
    EXPECT_TRUE(WaitUntil([&] { return FetchControlsEnabled(wizard); }));
    EXPECT_EQ(wizard.product.WaitForWindow(ids::kPasswordQueryClass, nullptr, 0), nullptr);

    // The finish page lists the fetch; Next there ends the program.
    ASSERT_TRUE(wizard.ShowPage(ids::kPageFinish));
    EXPECT_EQ(wizard.TextOf(ids::mmFinished), std::string(expected::kTaskFetched) + "\r\n\r\n");
    EXPECT_EQ(wizard.TextOf(ids::bbtnNext), expected::kFinish);
    Click(wizard.Control(ids::bbtnNext));
    EXPECT_TRUE(wizard.product.WaitForExit());
}

}  // namespace
}  // namespace px3::uitest
