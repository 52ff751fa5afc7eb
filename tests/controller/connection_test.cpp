/*
 * Drives MaintenanceController through its connect button, using a fake view that scripts typed
 * passwords and records message boxes, texts, colors and enabled states. The tests cover the
 * maintenance password, which is asked until right and then accepted for the rest of the run. They
 * also cover local versus Internet connections, where an address lookup alternates between the
 * usual and the spare address, a refused connect, bad Connection.ini settings, a refused login
 * that ends the tool, and the read progress bar. RunUntil waits on the fixture's loop for
 * asynchronous results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/maintenance_password.h"
#include "controller/controller_fixture.h"
#include "controller/expected_texts.h"

namespace px3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string kPassword = MaintenancePassword();

// Lowers only ASCII letters and leaves every other byte, including the bytes of two-byte
// characters, unchanged.
std::string InLowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

class ConnectionTest : public ControllerTest {
  protected:
    ConnectionTest() { controller->FormActivate(); }

    // Checks the caption, the status text, the enabled state of the five fetch controls, and the
    // local file box color: window background when enabled, button face when not.
    void ExpectFetchPage(const char* caption, const char* status, bool enabled) {
        EXPECT_EQ(view.Text(Control::bbtnConnectToServer), caption);
        EXPECT_EQ(view.Text(Control::lblConnectionStatus), status);
        for (const Control control : {Control::rgChoose, Control::gbFile, Control::beRemoteFileName,
                                      Control::edtLocalFileName, Control::btnGetRomoteFile}) {
            EXPECT_EQ(view.Enabled(control), enabled) << static_cast<int>(control);
        }
        EXPECT_EQ(view.colors[Control::edtLocalFileName],
                  enabled ? ViewColor::WindowBackground : ViewColor::ButtonFace);
    }
};

// Cancelled and wrong passwords end the click silently and are asked again; the right one,
// typed in lower case, is accepted once for the whole run.
TEST_F(ConnectionTest, ThePasswordIsAskedUntilRightAndThenNeverAgain) {
    SaveSettingsFor("PLAIN");
    // nullopt stands for a cancelled dialog, and the empty string is also wrong; the three clicks
    // use these entries in order.
    view.typed_passwords = {std::nullopt, std::string("wrong"), std::string("")};
    for (int click = 0; click < 3; ++click) {
        Click(&MaintenanceController::bbtnConnectToServerClick);
    }
    EXPECT_FALSE(controller->PasswordVerified());
    EXPECT_EQ(view.password_queries.size(), 3u);
    // A query is recorded as caption, prompt and default text joined by "|", with an empty
    // default.
    EXPECT_EQ(view.password_queries[0],
              std::string(expected::kPasswordCaption) + "|" + expected::kPasswordPrompt + "|");
    // Cancelled and wrong passwords show no message box.
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_FALSE(controller->ClientSocket1().Active());

    ASSERT_TRUE(Connect(InLowerCase(kPassword)));
    EXPECT_TRUE(controller->PasswordVerified());
    ExpectFetchPage(expected::kDisconnectCaption, expected::kStatusConnected, true);

    // A click while connected disconnects and puts the page back in its disconnected state.
    Click(&MaintenanceController::bbtnConnectToServerClick);
    EXPECT_FALSE(controller->ClientSocket1().Active());
    ExpectFetchPage(expected::kConnectCaption, expected::kStatusDisconnected, false);

    Click(&MaintenanceController::bbtnConnectToServerClick);
    EXPECT_TRUE(RunUntil(loop, [&] { return controller->ClientSocket1().Active(); }));
    // The count stays at four, the fourth being the Connect above, so reconnecting asked for no
    // password.
    EXPECT_EQ(view.password_queries.size(), 4u);
    EXPECT_TRUE(view.boxes.empty());
}

TEST_F(ConnectionTest, ALocalNetworkConnectionUsesTheServerNameAsHostAndTheSavedLogin) {
    SaveSettingsFor("PLAIN");
    ASSERT_TRUE(Connect(kPassword));
    TClientSocket& session = controller->ClientSocket1();
    // With the local network type, the saved server name is used as the host directly, and no
    // lookup is made.
    EXPECT_EQ(session.Host(), "127.0.0.1");
    EXPECT_EQ(session.Port(), ServerPort("PLAIN"));
    // The user name sent is the application title, and the password and application name come from
    // the saved login.
    EXPECT_EQ(session.UserName, expected::kAppTitle);
    EXPECT_EQ(session.Password, "secret");
    EXPECT_EQ(session.ApplicationName, "Counter 1");
    EXPECT_TRUE(lookups.empty());
}

// Over the Internet the lookup alternates usual, spare, usual, whether an attempt succeeds or
// not; the looked-up address is what the session connects to.
TEST_F(ConnectionTest, InternetAttemptsAlternateBetweenTheUsualAndTheSpareAddress) {
    // With "1" as the third setting, 4711 goes into the lookup instead of being used as a host.
    SaveSettings("4711", std::to_string(ServerPort("PLAIN")), "1");
    // The first lookup fails, which gives one network problem box and no connection; it still uses
    // the usual address.
    lookup_answer = {false, false, ""};
    view.typed_passwords.push_back(kPassword);
    Click(&MaintenanceController::bbtnConnectToServerClick);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, std::string(expected::kNetworkProblem) + ".");
    EXPECT_FALSE(controller->ClientSocket1().Active());

    // A connection on the local network in between does not move the switch.
    SaveSettingsFor("PLAIN");
    Click(&MaintenanceController::bbtnConnectToServerClick);
    ASSERT_TRUE(RunUntil(loop, [&] { return controller->ClientSocket1().Active(); }));
    // This click disconnects, and Host still shows the local name.
    Click(&MaintenanceController::bbtnConnectToServerClick);
    EXPECT_EQ(controller->ClientSocket1().Host(), "127.0.0.1");

    SaveSettings("4711", std::to_string(ServerPort("PLAIN")), "1");
    // A successful lookup makes the session connect by Address, leaving Host empty.
    lookup_answer = {true, false, "127.0.0.1"};
    Click(&MaintenanceController::bbtnConnectToServerClick);
    ASSERT_TRUE(RunUntil(loop, [&] { return controller->ClientSocket1().Active(); }));
    EXPECT_EQ(controller->ClientSocket1().Address(), "127.0.0.1");
    EXPECT_EQ(controller->ClientSocket1().Host(), "");
    // Disconnecting and connecting again makes the third lookup, which goes back to the usual
    // address.
    Click(&MaintenanceController::bbtnConnectToServerClick);
    Click(&MaintenanceController::bbtnConnectToServerClick);
    ASSERT_TRUE(RunUntil(loop, [&] { return controller->ClientSocket1().Active(); }));

    const std::string prefix = controller->WebInfoConstants().ServiceBaseAddress + " 4711 " +
                               controller->Machine().DeviceSerial;
    // Each lookup records the service base address, the id, the device serial and which address
    // was asked for.
    EXPECT_THAT(lookups, ElementsAre(prefix + " usual", prefix + " spare", prefix + " usual"));
    EXPECT_EQ(view.boxes.size(), 1u);
}

TEST_F(ConnectionTest, ARefusedConnectShowsTheDisconnectedPageAndTheSessionsText) {
    // Port 1 on the loopback address is expected to refuse the connection.
    SaveSettings("127.0.0.1", "1");
    view.typed_passwords.push_back(kPassword);
    Click(&MaintenanceController::bbtnConnectToServerClick);
    ASSERT_TRUE(RunUntil(loop, [&] { return !view.boxes.empty(); }));

    ExpectFetchPage(expected::kConnectCaption, expected::kStatusDisconnected, false);
    EXPECT_EQ(view.boxes[0].text,
              std::string(expected::kConnectionRefused) + " at 127.0.0.1 on Port:1.");
    EXPECT_EQ(view.boxes[0].icon, MessageIcon::Stop);
}

// Settings that are missing or malformed are reported in Chinese, naming the file or the field,
// and no connection is attempted.
TEST_F(ConnectionTest, MissingOrMalformedSettingsAreReportedWithoutAConnectionAttempt) {
    struct Case {
        std::function<void()> save;
        std::string mentioned;
    };
    // In order: no settings file, an empty server name, a port that is not a number, port 65536,
    // port 0 and NetType 2.
    const std::vector<Case> cases = {
        {[] {}, "Connection.ini"},
        {[&] { SaveSettings("", "6000"); }, "Connection.ini"},
        {[&] { SaveSettings("server", "port"); }, "ServerPort"},
        {[&] { SaveSettings("server", "65536"); }, "ServerPort"},
        {[&] { SaveSettings("server", "0"); }, "ServerPort"},
        {[&] { SaveSettings("server", "6000", "2"); }, "NetType"},
    };
    for (const Case& c : cases) {
        // Each case starts without a settings file, so one case's file cannot leak into the next.
        std::filesystem::remove(Folder() / "Connection.ini");
        c.save();
        view.boxes.clear();
        view.typed_passwords.push_back(kPassword);
        Click(&MaintenanceController::bbtnConnectToServerClick);
        ASSERT_EQ(view.boxes.size(), 1u) << c.mentioned;
        EXPECT_THAT(view.boxes[0].text, HasSubstr(c.mentioned));
        EXPECT_EQ(view.boxes[0].caption, expected::kAppTitle);
        // Even after Settle the session must be inactive and the status must read not connected.
        Settle();
        EXPECT_FALSE(controller->ClientSocket1().Active());
        EXPECT_EQ(view.Text(Control::lblConnectionStatus), expected::kStatusNotConnected);
    }
}

TEST_F(ConnectionTest, ARefusedLoginIsShownAndEndsTheTool) {
    // With the REFUSE settings the login is refused. The controller terminates and closes the view
    // once, while the status label still reads connected.
    SaveSettingsFor("REFUSE");
    view.typed_passwords.push_back(kPassword);
    Click(&MaintenanceController::bbtnConnectToServerClick);
    ASSERT_TRUE(RunUntil(loop, [&] { return controller->Terminated(); }));
    ASSERT_FALSE(view.boxes.empty());
    EXPECT_EQ(view.boxes[0].text, expected::kLoginRefused);
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(view.Text(Control::lblConnectionStatus), expected::kStatusConnected);
}

TEST_F(ConnectionTest, ReadProgressSetsTheBarsTotalAndPosition) {
    TClientSocket& session = controller->ClientSocket1();
    // The first argument sets the bar's total and the second its position.
    controller->ClientSocket1ReadProgress(session, 5000, 2500);
    EXPECT_EQ(view.progress_total, 5000);
    EXPECT_EQ(view.progress_position, 2500);
    controller->ClientSocket1ReadProgress(session, 0, 0);
    // A total of 0 keeps the earlier total of 5000, while the position still goes to 0.
    EXPECT_EQ(view.progress_total, 5000);
    EXPECT_EQ(view.progress_position, 0);
}

}  // namespace
}  // namespace px3::testing
