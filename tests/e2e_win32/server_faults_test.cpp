// The wizard against central servers that misbehave: a refused connection, a refused login, the
// server's terminate message, and whole-client replies that never come whole, come as an error,
// or name a file outside the tool's folder. What the administrator sees, and what is on disk.
#include <winsock2.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "app/maintenance_password.h"
#include "e2e_win32/expected_boxes.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/central_servers.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/wizard.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

// A loopback port where nothing listens: one that was free a moment ago.
int UnusedPort() {
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(probe);
    WSACleanup();
    return ntohs(address.sin_port);
}

// The fetch page, and the connect button clicked with the right password.
void ClickConnectWithPassword(Wizard& wizard) {
    ASSERT_TRUE(wizard.ShowPage(ids::kPageFetch));
    HWND dialog = wizard.ClickConnect();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(wizard.ConfirmPassword(dialog, MaintenancePassword()));
}

TEST(ServerFaults, ARefusedConnectionShowsTheDisconnectedStateAndTheSocketsText) {
    const int port = UnusedPort();
    Wizard wizard("e2e_refused");
    wizard.folder.WriteConnectionSettings(port);
    ClickConnectWithPassword(wizard);
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDOK),
              ErrorBox(std::string(expected::kConnectionRefused) +
                       " at 127.0.0.1 on Port:" + std::to_string(port) + "."));
    EXPECT_EQ(wizard.TextOf(ids::lblConnectionStatus), expected::kDisconnected);
    EXPECT_EQ(wizard.TextOf(ids::bbtnConnectToServer), expected::kConnect);
    EXPECT_FALSE(IsWindowEnabled(wizard.Control(ids::btnGetRomoteFile)));
}

TEST(ServerFaults, ARefusedLoginIsShownAndEndsTheTool) {
    ASSERT_NE(CentralServerPort("REFUSE"), 0) << "PX3_CENTRAL_SERVER_REFUSE is not set";
    Wizard wizard("e2e_login_refused");
    wizard.folder.WriteConnectionSettings(CentralServerPort("REFUSE"));
    ClickConnectWithPassword(wizard);
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDOK),
              OkBox(expected::kAppTitle, expected::kLoginRefused, MessageIcon::None));
    EXPECT_TRUE(wizard.product.WaitForExit());
}

TEST(ServerFaults, TheServersTerminateMessageEndsTheTool) {
    ASSERT_NE(CentralServerPort("TERMINATE"), 0) << "PX3_CENTRAL_SERVER_TERMINATE is not set";
    Wizard wizard("e2e_terminate");
    wizard.folder.WriteConnectionSettings(CentralServerPort("TERMINATE"));
    ClickConnectWithPassword(wizard);
    EXPECT_TRUE(wizard.product.WaitForExit());
}

// A whole-client fetch from a misbehaving server shows these boxes, one after the other, and
// leaves the tool's folder as it was.
struct BrokenFetch {
    const char* server;
    std::vector<MessageBoxContents> boxes;
};

TEST(ServerFaults, AWholeClientFetchThatFailsWritesNothing) {
    const std::string noFiles = std::string(expected::kNoClientFiles) + ".";
    const BrokenFetch cases[] = {
        // The server closes in the middle of its reply: the request gets none.
        {"CLOSEMID", {ErrorBox(noFiles)}},
        // The server's error reply, each of its texts after a carriage return; then no reply.
        {"ERROR",
         {ErrorBox("\rThe central server refused the request"
                   "\rEvery request is answered with an error."),
          ErrorBox(noFiles)}},
        // The reply ends with a file named ..\outside.txt: refused before anything is written.
        {"UNSAFE",
         {ErrorBox(std::string(texts::kUnsafeNameBefore) + "..\\outside.txt" +
                   texts::kUnsafeNameAfter + ".")}},
    };
    const std::filesystem::path outside = std::filesystem::absolute("ui_clients") / "outside.txt";
    for (const BrokenFetch& broken : cases) {
        SCOPED_TRACE(broken.server);
        ASSERT_NE(CentralServerPort(broken.server), 0) << "no server " << broken.server;
        std::filesystem::remove(outside);
        Wizard wizard(std::string("e2e_broken_") + broken.server);
        wizard.folder.WriteConnectionSettings(CentralServerPort(broken.server));
        // A file of an earlier fetch, which must stay as it is.
        std::filesystem::create_directories(std::filesystem::path(wizard.folder.Path()) / "Bin");
        std::ofstream(std::filesystem::path(wizard.folder.Path()) / "Bin" / "A.dll",
                      std::ios::binary)
            << "earlier A.dll";
        const std::vector<std::string> before = wizard.folder.Files();
        ASSERT_TRUE(wizard.Connect());

        Click(wizard.Control(ids::btnGetRomoteFile));
        EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDYES), ConfirmFetchBox());
        for (const MessageBoxContents& box : broken.boxes) {
            EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDOK), box);
        }
        Sleep(500);
        EXPECT_FALSE(wizard.product.ShowsMessageBox());
        EXPECT_EQ(wizard.folder.Files(), before);
        EXPECT_EQ(wizard.folder.FileBytes("Bin\\A.dll"), "earlier A.dll");
        EXPECT_EQ(wizard.folder.FileBytes("PX3.EXE"), "MZ stand-in");
        EXPECT_FALSE(std::filesystem::exists(outside));
        EXPECT_EQ(wizard.TextOf(ids::mmFinished), "");
    }
}

}  // namespace
}  // namespace px3::uitest
