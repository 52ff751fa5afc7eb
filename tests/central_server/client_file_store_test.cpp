/*
 * Checks that ClientFileStore lists every regular file under its root, with backslash-separated
 * relative names sorted by name, and that Read returns content only for a name spelled exactly as
 * listed. Forward slashes, a leading separator, dot-dot parts, absolute paths, folders and links
 * out of the root all give nullopt. A root that is not an existing folder throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/exception.h"
#include "central-server/client_file_store.h"
#include "central_server/server_test_support.h"

namespace px3 {
namespace {

using testing::TempFolder;

class ClientFileStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A real file beside the root gives the escape attempts a target that exists, so a nullopt
        // shows refusal and not mere absence.
        outside.Write("secret.txt", "outside the root");
        root.Write("a.txt", "A");
        root.Write("Bin/x.dll", "X");
        root.Write("Bin/Sub/y.dat", "Y");
        // An empty file must be listed and read back as an empty string, not treated as missing.
        root.Write("Empty.txt", "");
        // A folder holding no files must not appear in the list.
        std::filesystem::create_directories(root.Path() / "NoFiles");
    }

    TempFolder outside;
    TempFolder root;
};

TEST_F(ClientFileStoreTest, ListsEveryFileBelowTheRootWithBackslashesSortedByName) {
    const ClientFileStore store(root.Path());
    std::vector<std::string> names;
    for (const ClientFile& file : store.List()) {
        names.push_back(file.name);
        EXPECT_TRUE(std::filesystem::is_regular_file(file.path)) << file.name;
    }
    // Uppercase names come before lowercase ones, as in a byte-by-byte comparison, so "Empty.txt"
    // sorts before "a.txt".
    EXPECT_EQ(names,
              (std::vector<std::string>{"Bin\\Sub\\y.dat", "Bin\\x.dll", "Empty.txt", "a.txt"}));
}

TEST_F(ClientFileStoreTest, ReadsOnlyListedFilesAndNothingOutsideTheRoot) {
    const ClientFileStore store(root.Path());
    EXPECT_EQ(store.Read("Bin\\Sub\\y.dat"), "Y");
    EXPECT_EQ(store.Read("Empty.txt"), "");

    const std::string outside_file = (outside.Path() / "secret.txt").string();
    // Climbs from the root to the sibling folder along a relative backslash path.
    const std::string up = "..\\" + outside.Path().filename().string() + "\\secret.txt";
    for (const std::string& refused :
         {std::string("missing.txt"), std::string("Bin"), std::string("NoFiles"), std::string(""),
          std::string("Bin/x.dll"), std::string("\\a.txt"), std::string("Bin\\..\\a.txt"), up,
          "Bin\\..\\" + up, outside_file}) {
        EXPECT_EQ(store.Read(refused), std::nullopt) << refused;
    }
}

#ifndef _WIN32
// Links to a file and to a folder outside the root are neither listed nor readable. This test is
// not built on _WIN32.
TEST_F(ClientFileStoreTest, LeavesOutLinksThatLeadOutOfTheRoot) {
    std::filesystem::create_symlink(outside.Path() / "secret.txt", root.Path() / "link.txt");
    std::filesystem::create_directory_symlink(outside.Path(), root.Path() / "LinkedFolder");
    const ClientFileStore store(root.Path());
    for (const ClientFile& file : store.List()) {
        EXPECT_EQ(file.name.find("link"), std::string::npos) << file.name;
        EXPECT_EQ(file.name.find("Linked"), std::string::npos) << file.name;
    }
    EXPECT_EQ(store.Read("link.txt"), std::nullopt);
    EXPECT_EQ(store.Read("LinkedFolder\\secret.txt"), std::nullopt);
}
#endif

TEST_F(ClientFileStoreTest, RefusesARootThatIsNotAFolder) {
    // A regular file and a path that does not exist both throw Exception.
    EXPECT_THROW(ClientFileStore(root.Path() / "a.txt"), Exception);
    EXPECT_THROW(ClientFileStore(root.Path() / "missing"), Exception);
}

}  // namespace
}  // namespace px3
