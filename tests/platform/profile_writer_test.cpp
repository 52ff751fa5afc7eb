/*
 * Checks SystemProfileWriter().WriteString on Config.ini in a temporary folder: creating the file,
 * replacing a value in place, adding a missing key at the end of its section or a missing section
 * at the end of the file, and failing for a missing folder. Each test writes a starting file,
 * calls WriteString and compares the whole file text, so every untouched line is checked too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/profile_writer.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;

class ProfileWriterTest : public ::testing::Test {
  protected:
    void WriteFile(const std::string& text) { temp_.Write("Config.ini", text); }
    std::string ReadFile() { return temp_.Read("Config.ini"); }
    void Write(std::string_view section, std::string_view key, std::string_view value) {
        SystemProfileWriter().WriteString(path_, section, key, value);
    }

    testing::TempFolder temp_;
    // temp_ is declared first, so it is constructed before folder_ and path_ read its path.
    const fs::path folder_ = temp_.Path();
    const std::string path_ = (folder_ / "Config.ini").string();
};

TEST_F(ProfileWriterTest, CreatesTheFileWithItsSection) {
    Write("BASE", "Reg5", "0A1B2C");
    EXPECT_EQ(ReadFile(), "[BASE]\r\nReg5=0A1B2C\r\n");
}

TEST_F(ProfileWriterTest, ReplacesAValueInPlaceAndKeepsEveryOtherLine) {
    WriteFile(
        "; client settings\r\n[BASE]\r\nServer=1.2.3.4\r\nReg5=OLD\r\nPort=6000\r\n"
        "[OTHER]\r\nReg5=keep\r\n");
    Write("BASE", "Reg5", "NEW");
    EXPECT_EQ(ReadFile(),
              "; client settings\r\n[BASE]\r\nServer=1.2.3.4\r\nReg5=NEW\r\nPort=6000\r\n"
              "[OTHER]\r\nReg5=keep\r\n");
    // An empty value still writes the key, as Reg5= with nothing after it.
    Write("OTHER", "Reg5", "");
    EXPECT_EQ(ReadFile(),
              "; client settings\r\n[BASE]\r\nServer=1.2.3.4\r\nReg5=NEW\r\nPort=6000\r\n"
              "[OTHER]\r\nReg5=\r\n");
}

TEST_F(ProfileWriterTest, MatchesSectionAndKeyIgnoringCase) {
    WriteFile("[base]\r\nreg5=OLD\r\nX=1\r\n");
    Write("BASE", "Reg5", "NEW");
    // The file's own spelling of the section and key is kept; only the value changes.
    EXPECT_EQ(ReadFile(), "[base]\r\nreg5=NEW\r\nX=1\r\n");
}

TEST_F(ProfileWriterTest, AddsAMissingKeyAtTheEndOfItsSection) {
    WriteFile("[BASE]\r\nServer=1.2.3.4\r\n[OTHER]\r\nA=1\r\n");
    Write("BASE", "LastConnectDateTime", "2024-05-06 07:08:09");
    // The new key goes after the last line of BASE, before the [OTHER] header.
    EXPECT_EQ(ReadFile(),
              "[BASE]\r\nServer=1.2.3.4\r\nLastConnectDateTime=2024-05-06 07:08:09\r\n"
              "[OTHER]\r\nA=1\r\n");
}

TEST_F(ProfileWriterTest, AddsAMissingSectionAtTheEndOfTheFile) {
    WriteFile("[OTHER]\r\nA=1\r\n");
    Write("BASE", "Reg5", "77");
    EXPECT_EQ(ReadFile(), "[OTHER]\r\nA=1\r\n[BASE]\r\nReg5=77\r\n");
}

TEST_F(ProfileWriterTest, FailsWhenTheFolderDoesNotExist) {
    const std::string path = (folder_ / "missing" / "Config.ini").string();
    EXPECT_EQ(
        testing::ErrorOf([&] { SystemProfileWriter().WriteString(path, "BASE", "Reg5", "77"); }),
        "Unable to write to " + path);
    // The writer must not create the missing folder.
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(ProfileWriterTest, ABareFileNameIsInTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    EXPECT_NO_THROW(SystemProfileWriter().WriteString("Config.ini", "BASE", "Reg5", "77"));
    // Restored before reading back; EXPECT_NO_THROW does not return early, so this runs even if
    // the write throws.
    fs::current_path(previous);
    EXPECT_EQ(ReadFile(), "[BASE]\r\nReg5=77\r\n");
}

// Our own writer keeps every other line byte for byte, whatever its layout. Under Wine the
// system's profile functions rewrite the whole file tidied (blank lines dropped, blanks around
// names and values removed), so this layout is checked on the own writer only.
TEST_F(ProfileWriterTest, LeavesBlankLinesCommentsAndOddLayoutAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "the Windows profile functions own the layout of other lines";
#endif
    WriteFile(
        "; comment\r\n\r\n [BASE]  \r\n  Server = 1.2.3.4  \n;Reg5=x\r\n  reg5 = OLD\r\n\r\n"
        "[OTHER]\nA=1\n\nB");
    Write("BASE", "Reg5", "NEW");
    Write("OTHER", "C", "3");
    Write("BASE", "LastConnectDateTime", "now");
    // The matched key line is rewritten as reg5=NEW with CRLF while the commented ;Reg5=x stays.
    // LastConnectDateTime goes after the last key line of BASE, before the blank line. The final B
    // had no line end, so CRLF is added before C=3.
    EXPECT_EQ(ReadFile(),
              "; comment\r\n\r\n [BASE]  \r\n  Server = 1.2.3.4  \n;Reg5=x\r\nreg5=NEW\r\n"
              "LastConnectDateTime=now\r\n\r\n[OTHER]\nA=1\n\nB\r\nC=3\r\n");
}

}  // namespace
}  // namespace px3
