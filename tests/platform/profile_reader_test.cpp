/*
 * Checks that SystemProfileReader().ReadString returns INI values the way the profile functions
 * give them: trimmed, unquoted, matched without regard to case and limited to the named section.
 * Each test writes Connection.ini into its own temporary folder and reads it back through a
 * backslash-separated path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/profile_reader.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;

class ProfileReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / (std::string("px3_reader_") + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The reader is handed a backslash path, as the tool builds paths.
        path_ = folder_.string() + "\\Connection.ini";
    }
    void TearDown() override { fs::remove_all(folder_); }

    void WriteFile(const std::string& text) {
        // Binary mode keeps the CRLF line ends exactly as written.
        std::ofstream(folder_ / "Connection.ini", std::ios::binary) << text;
    }
    std::string Read(std::string_view section, std::string_view key) {
        return SystemProfileReader().ReadString(path_, section, key);
    }

    fs::path folder_;
    std::string path_;
};

TEST_F(ProfileReaderTest, ReadsValuesAsTheProfileFunctionsGiveThem) {
    const std::string longValue(1000, 'x');
    WriteFile(
        "; saved by the client\r\n"
        "[Other]\r\nServerName=wrong\r\n"
        "[Connection]\r\n"
        "ServerName=  PX3-SERVER  \r\n"
        "serverport=6000\r\n"
        "ServerPwd=\"pass word\"\r\n"
        "SDNo='0012'\r\n"
        "SDName=\xCA\xD5\xD2\xF8\xB8\xDA\x81\x5C\r\n"
        "SDPwd=\r\n"
        "Long=" +
        longValue +
        "\r\n"
        "[Later]\r\nNetType=1\r\n");
    const struct {
        std::string section;
        std::string key;
        std::string value;
    } cases[] = {
        {"Connection", "ServerName", "PX3-SERVER"},
        {"CONNECTION", "ServerPort", "6000"},
        {"Connection", "ServerPwd", "pass word"},
        {"Connection", "SDNo", "0012"},
        {"Connection", "SDName", "\xCA\xD5\xD2\xF8\xB8\xDA\x81\x5C"},
        {"Connection", "SDPwd", ""},
        {"Connection", "Long", longValue},
        {"Connection", "NetType", ""},
        {"Missing", "ServerName", ""},
        {"Other", "ServerName", "wrong"},
    };
    // NetType sits under [Later], so reading it from Connection gives empty, and the ServerName in
    // [Other] must not be returned for Connection; bytes above 0x7F and the 1000-character value
    // come back unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
}

TEST_F(ProfileReaderTest, AMissingFileGivesEmptyValues) {
    EXPECT_EQ(Read("Connection", "ServerName"), "");
    // Reading a missing file must not create it.
    EXPECT_FALSE(fs::exists(folder_ / "Connection.ini"));
}

}  // namespace
}  // namespace px3
