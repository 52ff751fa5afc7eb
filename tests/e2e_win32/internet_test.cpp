// The wizard over the Internet: the server's address comes from the web information service
// (the fixture e2e_webinfo, where the product's base address points), the usual address and the
// spare one in turn, and a server number that the service refuses.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_win32/expected_boxes.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/central_servers.h"
#include "win32_driver/expected_ui_texts.h"
#include "win32_driver/wizard.h"

namespace px3::uitest {
namespace {

namespace ids = ui_ids;

// The lookups that the service has seen: the request lines of its log.
std::vector<std::string> Lookups() {
    const char* log = std::getenv("PX3_E2E_WEBINFO_LOG");
    std::ifstream file(std::string("Z:") + (log == nullptr ? "" : log));
    std::vector<std::string> lookups;
    for (std::string line; std::getline(file, line);) {
        if (line.find("/csp/ip/") != std::string::npos) {
            lookups.push_back(line);
        }
    }
    return lookups;
}

bool Has(const std::string& line, const char* part) {
    return line.find(part) != std::string::npos;
}

TEST(Internet, UsualAddressThenSpareThenUsualAndARefusedLookup) {
    const int port = CentralServerPort("CLIENT");
    ASSERT_NE(port, 0) << "PX3_CENTRAL_SERVER_CLIENT is not set";
    ASSERT_NE(std::getenv("PX3_E2E_WEBINFO_LOG"), nullptr) << "no web information service";
    const std::size_t lookupsBefore = Lookups().size();
    Wizard wizard("e2e_internet");
    // The service maps server 4711 to 127.0.0.1 and its spare address to 127.0.0.2, where
    // nothing listens.
    wizard.folder.WriteConnectionSettings(port, 1, "4711");

    ASSERT_TRUE(wizard.Connect());
    Click(wizard.Control(ids::bbtnConnectToServer));
    ASSERT_TRUE(wizard.WaitForStatus(expected::kDisconnected));

    Click(wizard.Control(ids::bbtnConnectToServer));
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDOK),
              ErrorBox(std::string(expected::kConnectionRefused) +
                       " at 127.0.0.2 on Port:" + std::to_string(port) + "."));
    EXPECT_EQ(wizard.TextOf(ids::lblConnectionStatus), expected::kDisconnected);
    EXPECT_EQ(wizard.TextOf(ids::bbtnConnectToServer), expected::kConnect);

    Click(wizard.Control(ids::bbtnConnectToServer));
    ASSERT_TRUE(wizard.WaitForStatus(expected::kConnected));
    EXPECT_FALSE(wizard.product.ShowsMessageBox());

    const std::vector<std::string> lookups = Lookups();
    ASSERT_EQ(lookups.size(), lookupsBefore + 3) << ::testing::PrintToString(lookups);
    for (std::size_t i = lookupsBefore; i < lookups.size(); ++i) {
        SCOPED_TRACE(lookups[i]);
        EXPECT_TRUE(Has(lookups[i], "sysid=4711"));
        EXPECT_TRUE(Has(lookups[i], "-> 200"));
        EXPECT_EQ(Has(lookups[i], "spareip=1"), i == lookupsBefore + 1);
    }

    // A server number that the service does not know: the click fails, the session stays closed.
    Click(wizard.Control(ids::bbtnConnectToServer));
    ASSERT_TRUE(wizard.WaitForStatus(expected::kDisconnected));
    wizard.folder.WriteConnectionSettings(port, 1, "4712");
    Click(wizard.Control(ids::bbtnConnectToServer));
    EXPECT_EQ(wizard.product.AnswerNextMessageBox(IDOK),
              ErrorBox(std::string(expected::kNetworkProblem) + "."));
    EXPECT_EQ(wizard.TextOf(ids::lblConnectionStatus), expected::kDisconnected);
    EXPECT_EQ(wizard.TextOf(ids::bbtnConnectToServer), expected::kConnect);
    ASSERT_EQ(Lookups().size(), lookupsBefore + 4);
    EXPECT_TRUE(Has(Lookups().back(), "sysid=4712"));
    EXPECT_TRUE(Has(Lookups().back(), "-> 404"));
}

}  // namespace
}  // namespace px3::uitest
