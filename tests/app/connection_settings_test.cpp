#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/connection_settings.h"
#include "base/exception.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;

// GBK texts of the messages' fixed words.
constexpr char kServerPort[] = "ServerPort";
constexpr char kNetType[] = "NetType";
constexpr char kOpenQuote[] = "\xA1\xB0";   // “
constexpr char kCloseQuote[] = "\xA1\xB1";  // ”
constexpr char kCannotConnect[] =
    "\xB2\xBB\xC4\xDC\xC1\xAC\xBD\xD3\xB7\xFE\xCE\xF1\xC6\xF7";  // 不能连接服务器

SavedConnectionTexts ValidTexts() {
    return {"PX3-SERVER", "6000", "0", "secret", "0012", "\xCA\xD5\xD2\xF8\xB8\xDA", "branch"};
}

std::string FailureOf(const SavedConnectionTexts& texts) {
    try {
        ValidateConnectionSettings(texts, "C:\\PX3\\Connection.ini");
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no failure";
}

TEST(ConnectionSettings, ValidTextsBecomeSettings) {
    const struct {
        std::string port;
        std::string netType;
        int32_t expectedPort;
        int32_t expectedNetType;
    } cases[] = {
        {"6000", "0", 6000, kLocalNetwork},
        {"1", "1", 1, kInternet},
        {"65535", "0", 65535, kLocalNetwork},
    };
    for (const auto& c : cases) {
        SavedConnectionTexts texts = ValidTexts();
        texts.ServerPort = c.port;
        texts.NetType = c.netType;
        const ConnectionSettings settings = ValidateConnectionSettings(texts, "Connection.ini");
        EXPECT_EQ(settings.ServerName, "PX3-SERVER");
        EXPECT_EQ(settings.ServerPort, c.expectedPort);
        EXPECT_EQ(settings.NetType, c.expectedNetType);
        EXPECT_EQ(settings.ServerPwd, "secret");
        EXPECT_EQ(settings.SDNo, "0012");
        EXPECT_EQ(settings.SDName, "\xCA\xD5\xD2\xF8\xB8\xDA");
        EXPECT_EQ(settings.SDPwd, "branch");
    }
}

TEST(ConnectionSettings, MissingSettingsNameTheFile) {
    SavedConnectionTexts texts;  // no file: every text empty
    const std::string message = FailureOf(texts);
    EXPECT_NE(message.find(kCannotConnect), std::string::npos) << message;
    EXPECT_NE(message.find("C:\\PX3\\Connection.ini"), std::string::npos) << message;
    EXPECT_NE(message.find("ServerName"), std::string::npos) << message;
}

TEST(ConnectionSettings, InvalidFieldsAreNamedWithTheirText) {
    const struct {
        std::string port;
        std::string netType;
        const char* field;
        std::string shown;
    } cases[] = {
        {"", "0", kServerPort, ""},           {"abc", "0", kServerPort, "abc"},
        {"0", "0", kServerPort, "0"},         {"65536", "0", kServerPort, "65536"},
        {"-6000", "0", kServerPort, "-6000"}, {"60 00", "0", kServerPort, "60 00"},
        {"6000", "2", kNetType, "2"},         {"6000", "", kNetType, ""},
        {"6000", "-1", kNetType, "-1"},       {"6000", "x", kNetType, "x"},
    };
    for (const auto& c : cases) {
        SavedConnectionTexts texts = ValidTexts();
        texts.ServerPort = c.port;
        texts.NetType = c.netType;
        const std::string message = FailureOf(texts);
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        EXPECT_NE(message.find(kOpenQuote + c.shown + kCloseQuote), std::string::npos) << message;
        const char* other = c.field == kServerPort ? kNetType : kServerPort;
        EXPECT_EQ(message.find(other), std::string::npos) << message;
    }
}

TEST(ConnectionSettings, IniPathIsInTheToolFolder) {
    EXPECT_EQ(ConnectionIniPath("C:\\PX3"), "C:\\PX3\\Connection.ini");
    EXPECT_EQ(ConnectionIniPath("C:\\"), "C:\\Connection.ini");
    EXPECT_EQ(ConnectionIniPath("/opt/px3/"), "/opt/px3/Connection.ini");
}

// Through the system's INI reader: natively our own, under Wine the profile functions.
class ConnectionIniTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / (std::string("px3_connection_") + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(ConnectionIniTest, ReadsTheSavedSettings) {
    std::ofstream(folder_ / "Connection.ini", std::ios::binary)
        << "[Connection]\r\nServerName=10001\r\nServerPort=6100\r\nNetType=1\r\n"
           "ServerPwd=pw\r\nSDNo=0012\r\nSDName=\xCA\xD5\xD2\xF8\xB8\xDA\r\nSDPwd=bp\r\n";
    const ConnectionSettings settings =
        ReadConnectionSettings(SystemProfileReader(), folder_.string());
    EXPECT_EQ(settings.ServerName, "10001");
    EXPECT_EQ(settings.ServerPort, 6100);
    EXPECT_EQ(settings.NetType, kInternet);
    EXPECT_EQ(settings.ServerPwd, "pw");
    EXPECT_EQ(settings.SDNo, "0012");
    EXPECT_EQ(settings.SDName, "\xCA\xD5\xD2\xF8\xB8\xDA");
    EXPECT_EQ(settings.SDPwd, "bp");
}

TEST_F(ConnectionIniTest, NoFileMeansNoSettings) {
    const std::string message = [&] {
        try {
            ReadConnectionSettings(SystemProfileReader(), folder_.string());
        } catch (const Exception& e) {
            return e.Message();
        }
        return std::string("no failure");
    }();
    EXPECT_NE(message.find(kCannotConnect), std::string::npos) << message;
    EXPECT_NE(message.find("Connection.ini"), std::string::npos) << message;
}

}  // namespace
}  // namespace px3
