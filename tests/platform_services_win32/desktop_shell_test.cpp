/*
 * Checks the desktop shell against Windows itself. Special folders are looked up by number, and a
 * number the system does not know gives an empty path. Shortcuts are created in a fresh folder per
 * test and must appear as .lnk files. For the lnkinfo check, Expect writes what each shortcut must
 * hold into a manifest, and names the system cannot save must give false and leave nothing behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop_shell.h"
#include "platform/file_system.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;

TEST(DesktopShell, TheDesktopFolderExists) {
    const std::string desktop = SystemDesktopShell().GetSpecialFolderPath(kDesktopFolderNumber);
    // Asserted first, so that FolderExists is never asked about an empty path.
    ASSERT_FALSE(desktop.empty());
    EXPECT_TRUE(SystemFileSystem().FolderExists(desktop)) << desktop;
}

TEST(DesktopShell, AnUnknownSpecialFolderIsEmpty) {
    EXPECT_EQ(SystemDesktopShell().GetSpecialFolderPath(0x7FFF), "");
}

// Each test writes its shortcuts into shell_links/TEST-NAME/ in the working folder. The one for
// lnkinfo adds manifest.txt, naming each file and what it must hold; check_shell_links reads them
// back with lnkinfo afterwards.
class ShellLinkTest : public ::testing::Test {
  protected:
    // Uses the test's own name, so the two shortcut tests never share a folder.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path folder = fs::path("shell_links") / info->name();
        // Clears an earlier run's shortcuts; the count in ANameThatCannotBeSavedGivesFalse depends
        // on the folder starting empty.
        fs::remove_all(folder);
        fs::create_directories(folder);
        folder_ = fs::absolute(folder).string();
    }

    // An executable in a subfolder of the links folder.
    std::string Target(const std::string& subfolder, const std::string& name = "PX3.EXE") {
        const std::string folder = folder_ + "\\" + subfolder;
        SystemFileSystem().CreateFolder(folder);
        // "MZ" are the first two bytes of a Windows executable, enough to make the file look like
        // a program.
        SystemFileSystem().SaveFile(folder + "\\" + name, "MZ");
        return folder + "\\" + name;
    }

    // Creates the shortcut in folder_ and checks its .lnk file. It then appends one manifest
    // record: five key=value lines, ended by an empty line. workingFolder goes only into the
    // manifest; the cases expect the target's folder with a trailing backslash.
    void Expect(std::ofstream& manifest, const std::string& title, const std::string& target,
                const std::string& workingFolder, const std::string& arguments,
                const std::string& description) {
        ASSERT_TRUE(
            SystemDesktopShell().CreateShellLink(title, folder_, target, arguments, description))
            << title;
        EXPECT_TRUE(SystemFileSystem().FileExists(folder_ + "\\" + title + ".lnk")) << title;
        manifest << "file=" << title << ".lnk\ntarget=" << target << "\nworking=" << workingFolder
                 << "\narguments=" << arguments << "\ndescription=" << description << "\n\n";
    }

    std::string folder_;
};

TEST_F(ShellLinkTest, SavesShortcutsForLnkinfo) {
    const std::string client = Target("Client");
    // Folder and file names whose first character ends in the byte of "\".
    const std::string chineseFolder = "\x81\x5C\xBF\xCD\xBB\xA7\xB6\xCB";
    const std::string chineseClient = Target(chineseFolder, "\x81\x5C.EXE");
    std::ofstream manifest(folder_ + "\\manifest.txt", std::ios::binary);
    // Empty arguments and description must be saved as empty.
    Expect(manifest, "PX3\xBF\xCD\xBB\xA7\xB6\xCB", client, folder_ + "\\Client\\", "", "");
    Expect(manifest, "\xCE\xAC\xBB\xA4\xB9\xA4\xBE\xDF \x81\x5C", chineseClient,
           folder_ + "\\" + chineseFolder + "\\", "/auto", "PX3 client");
    // An empty title still succeeds and gives a file named ".lnk".
    Expect(manifest, "", client, folder_ + "\\Client\\", "", "");
}

TEST_F(ShellLinkTest, ANameThatCannotBeSavedGivesFalse) {
    const std::string client = Target("Client");
    // '?' and '*' are not allowed in Windows file names, and 300 characters is longer than Windows
    // allows for one.
    const std::string titles[] = {"a?b", "a*b", std::string(300, 'x')};
    for (const std::string& title : titles) {
        EXPECT_FALSE(SystemDesktopShell().CreateShellLink(title, folder_, client, "", "")) << title;
    }
    // Only the Client folder made by Target may be left, so the count is exactly 1.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace px3
