/*
 * Exercises the file layer returned by SystemFileSystem against a real temporary folder for each
 * test. The fixture builds backslash-separated paths with PathOf, while its own helpers write,
 * read and list files through std::filesystem, so each result is checked apart from the layer
 * under test. Saving is the central case: SaveFile must leave either the whole new contents or the
 * untouched old file, with no temporary file beside it, even when the save fault hook makes a
 * write fail partway. The hook is set through a free function, so TearDown clears it after every
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own; paths are handed to the file system with "\" between
// folder names, as the tool builds them.
class FileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the test so tests never share files; removing it first clears
        // anything an interrupted earlier run left behind.
        folder_ = fs::temp_directory_path() / (std::string("px3_files_") + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // Cleared here so a hook set by a failing test cannot reach the next one.
        SetSaveFaultHook({});
        fs::remove_all(folder_);
    }

    std::string PathOf(const std::string& relative) const {
        return folder_.string() + "\\" + relative;
    }
    void WriteFile(const std::string& relative, const std::string& bytes) const {
        // Binary mode writes the bytes exactly, with no line-end translation.
        std::ofstream(folder_ / relative, std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(folder_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in the test's folder, to see that no temporary file is left.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    static std::string Bytes(std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // Position-dependent pattern: i=1 gives 7, and i=251 gives (1757+1)&0xFF = 222; the
            // i/251 term shifts the sequence every 251 bytes, so a piece written at the wrong
            // offset is unlikely to match.
            bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        }
        return bytes;
    }

    // A reference to the shared system instance; the fixture does not own it.
    FileSystem& files_ = SystemFileSystem();
    fs::path folder_;
};

TEST_F(FileSystemTest, TellsFilesFromFolders) {
    WriteFile("a.dll", "x");
    fs::create_directory(folder_ / "Bin");
    const struct {
        std::string path;
        bool file;
        bool folder;
    } cases[] = {
        {PathOf("a.dll"), true, false},       {PathOf("Bin"), false, true},
        {PathOf("Bin\\"), false, true},       {PathOf("missing"), false, false},
        {PathOf("Bin\\a.dll"), false, false},
    };
    // A trailing backslash still names the folder, and a file path reached through the folder
    // counts as neither file nor folder.
    for (const auto& c : cases) {
        EXPECT_EQ(files_.FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(files_.FolderExists(c.path), c.folder) << c.path;
    }
}

TEST_F(FileSystemTest, CreatesOneFolderLevel) {
    files_.CreateFolder(PathOf("Bin"));
    EXPECT_TRUE(fs::is_directory(folder_ / "Bin"));
    files_.CreateFolder(PathOf("Bin\\Sub"));
    EXPECT_TRUE(fs::is_directory(folder_ / "Bin" / "Sub"));
}

TEST_F(FileSystemTest, RefusedFolderIsAnInputOutputError) {
    const std::string path = PathOf("Parent\\Child");
    try {
        // Parent does not exist and only one level is created, so this must throw and leave no
        // partial folder behind.
        files_.CreateFolder(path);
        FAIL() << "no failure";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "I/O error: cannot create folder " + path);
    }
    EXPECT_TRUE(Entries().empty());
}

TEST_F(FileSystemTest, ExecutableFolderHoldsTheTestProgram) {
    const std::string folder = files_.ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // The folder comes without a trailing separator; callers append one themselves, as the checks
    // below do.
    EXPECT_NE(folder.back(), '\\');
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(files_.FolderExists(folder));
#ifdef _WIN32
    EXPECT_TRUE(files_.FileExists(folder + "\\test_platform.exe"));
#else
    EXPECT_TRUE(files_.FileExists(folder + "/test_platform"));
#endif
}

TEST_F(FileSystemTest, SavesNewAndReplacesOldFilesWhole) {
    const std::string large = Bytes(3 * kSavePieceSize + 12345);
    const struct {
        const char* what;
        std::string old;  // empty: no file before
        std::string bytes;
    } cases[] = {
        {"new file", "", "PX3 client"},
        {"empty file", "", ""},
        {"several pieces", "", large},
        {"replaced by a shorter file", large, "short"},
        {"replaced by a longer file", "old", large},
    };
    for (const auto& c : cases) {
        // Each case starts from a known state, since the previous case left its own PX3.EXE.
        fs::remove(folder_ / "PX3.EXE");
        if (!c.old.empty()) {
            WriteFile("PX3.EXE", c.old);
        }
        files_.SaveFile(PathOf("PX3.EXE"), c.bytes);
        // Compared with == so that a failure does not print the large byte strings.
        EXPECT_TRUE(ReadFile("PX3.EXE") == c.bytes) << c.what;
        // A single entry shows the save left no temporary file beside the target.
        EXPECT_EQ(Entries(), std::vector<std::string>{"PX3.EXE"}) << c.what;
    }
}

// The second byte of this two-byte character is the byte of "\": it separates nothing.
TEST_F(FileSystemTest, GbkNamesKeepTheirTrailBytes) {
    fs::create_directory(folder_ / "Bin");
    const std::string name = "Bin\\\x81\x5C.dll";
    files_.SaveFile(PathOf(name), "data");
    EXPECT_TRUE(files_.FileExists(PathOf(name)));
    // Only Bin at the top level shows the trail byte was not split off as a separator, and Bin
    // holds exactly the one saved file.
    EXPECT_EQ(Entries(), std::vector<std::string>{"Bin"});
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "Bin"), fs::directory_iterator()), 1);
}

TEST_F(FileSystemTest, FileThatCannotBeCreatedLeavesNothing) {
    fs::create_directory(folder_ / "Taken");
    // One path has a missing parent folder, the other names an existing folder; both must fail
    // with the same message.
    const std::string cases[] = {PathOf("Missing\\x.dll"), PathOf("Taken")};
    for (const std::string& path : cases) {
        try {
            files_.SaveFile(path, "data");
            FAIL() << "no failure for " << path;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Cannot create file " + path);
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{"Taken"}) << path;
        // Taken must stay empty, so nothing was written into the folder that blocked the save.
        EXPECT_TRUE(fs::is_empty(folder_ / "Taken")) << path;
    }
}

TEST_F(FileSystemTest, InterruptedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string bytes = Bytes(3 * kSavePieceSize);
    // Failure points at the start and at each piece boundary, so the old file must survive a
    // failure before any bytes, after one piece and after two.
    for (const std::size_t failAt : {std::size_t{0}, kSavePieceSize, 2 * kSavePieceSize}) {
        WriteFile("PX3.EXE", "old contents");
        std::size_t asked = 0;
        SetSaveFaultHook([&](std::size_t written) {
            ++asked;
            // The hook receives the bytes written so far; returning true makes the save fail.
            return written >= failAt;
        });
        try {
            files_.SaveFile(PathOf("PX3.EXE"), bytes);
            FAIL() << "no failure at " << failAt;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Stream write error");
        }
        // The hook is consulted once per piece until it fails: failAt 0 fails on the first call,
        // failAt kSavePieceSize on the second, so failAt / kSavePieceSize + 1 calls.
        EXPECT_EQ(asked, failAt / kSavePieceSize + 1);
        EXPECT_EQ(ReadFile("PX3.EXE"), "old contents") << failAt;
        EXPECT_EQ(Entries(), std::vector<std::string>{"PX3.EXE"}) << failAt;
    }
    SetSaveFaultHook({});
    // With the hook cleared, the same data saves normally, so the failed attempts left nothing
    // that blocks a later save.
    files_.SaveFile(PathOf("PX3.EXE"), bytes);
    EXPECT_TRUE(ReadFile("PX3.EXE") == bytes);
}

}  // namespace
}  // namespace px3
