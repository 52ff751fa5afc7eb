/*
 * Feeds JSON texts to the controller's copy-data handler and checks the Config.ini it writes in
 * the tool's folder and the boxes it shows. Each text runs through the loop's guarded runner, so a
 * thrown failure reaches the view as a box instead of leaving the test. Each stored key is read
 * back through the system's INI reader.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/text_cipher.h"
#include "controller/controller_fixture.h"
#include "controller/expected_texts.h"

namespace px3::testing {
namespace {

using ::testing::HasSubstr;

class CopyDataTest : public ControllerTest {
  protected:
    void Send(const char* text) {
        loop.RunGuarded([&] { controller->WMCopyData(text); });
    }
    // Reads one key of the BASE section of Config.ini in the tool's folder.
    std::string Key(const char* key) {
        return SystemProfileReader().ReadString((Folder() / "Config.ini").string(), "BASE", key);
    }
    bool ConfigWritten() const { return std::filesystem::exists(Folder() / "Config.ini"); }
};

TEST_F(CopyDataTest, AnIpInjectionStoresTheAddressEncipheredAndTheTimeAsSent) {
    const std::string message = std::string("{\"InfoType\":\"") + expected::kIpInjection +
                                "\",\"lastsuccessip\":\"10.1.2.3\","
                                "\"LastConnectDateTime\":\"2026-12-12 10:00:00\"}";
    // Sending the same message twice shows that the stored address can be written over and still
    // deciphers the same.
    Send(message.c_str());
    const std::string first = Key("Reg5");
    Send(message.c_str());
    const std::string second = Key("Reg5");

    EXPECT_TRUE(view.boxes.empty());
    EXPECT_EQ(CipherText(first, "", 0), "10.1.2.3");
    EXPECT_EQ(CipherText(second, "", 0), "10.1.2.3");
    EXPECT_EQ(first.size(), 2u + 2u * 8u);
    EXPECT_EQ(Key("LastConnectDateTime"), "2026-12-12 10:00:00");

    // A message of the same type without the two fields blanks both keys instead of keeping the
    // old values.
    Send((std::string("{\"InfoType\":\"") + expected::kIpInjection + "\"}").c_str());
    EXPECT_EQ(Key("Reg5"), "");
    EXPECT_EQ(Key("LastConnectDateTime"), "");
}

// Messages of another type, or of the same type in other letter case, change nothing; texts
// that are not a JSON object (a null data pointer reads as empty text) show the parser's error.
TEST_F(CopyDataTest, OtherMessagesChangeNothingAndMalformedOnesShowTheParsersError) {
    Send("{\"InfoType\":\"Other\",\"LastSuccessIP\":\"10.1.2.3\"}");
    Send("{\"InfoType\":\"ip\xd7\xa2\xc8\xeb\",\"LastSuccessIP\":\"10.1.2.3\"}");
    Send("{\"LastSuccessIP\":\"10.1.2.3\"}");
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_FALSE(ConfigWritten());

    // A null pointer, a non-JSON text and a JSON array each give exactly one box from the parser,
    // and none of them writes Config.ini.
    for (const char* text : {static_cast<const char*>(nullptr), "not json", "[1,2]"}) {
        view.boxes.clear();
        Send(text);
        ASSERT_EQ(view.boxes.size(), 1u) << (text == nullptr ? "null" : text);
        EXPECT_EQ(view.boxes[0].caption, expected::kAppTitle);
        EXPECT_THAT(view.boxes[0].text, HasSubstr("<TJson"));
    }
    EXPECT_FALSE(ConfigWritten());
}

}  // namespace
}  // namespace px3::testing
