// The sample client file set that the demo serves: what it promises to hold, written as listed,
// repeatable, and compressible the way program files are.
#include "sample-client-files/sample_client_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "messaging/zlib_stream.h"
#include "support/temp_folder.h"

namespace px3 {
namespace {

TEST(SampleClientFiles, WrittenSetHoldsWhatARealClientHas) {
    testing::TempFolder folder;
    WriteSampleClientFiles(folder.Path());

    std::size_t total = 0;
    std::size_t deepest = 0;
    bool zeroByte = false;
    bool chineseName = false;
    for (const SampleClientFile& file : SampleClientFiles()) {
        SCOPED_TRACE(file.path);
        EXPECT_EQ(folder.Read(file.path), SampleContent(file));
        EXPECT_EQ(std::filesystem::file_size(folder.Path() / file.path), file.size);
        total += file.size;
        deepest =
            std::max<std::size_t>(deepest, std::count(file.path.begin(), file.path.end(), '/'));
        zeroByte = zeroByte || file.size == 0;
        chineseName = chineseName || file.path == "Help/\xca\xb9\xd3\xc3\xcb\xb5\xc3\xf7.txt";
    }
    EXPECT_EQ(folder.Read("PX3.EXE").substr(0, 2), "MZ");
    EXPECT_GE(total, std::size_t{19} << 20);
    EXPECT_LE(total, std::size_t{21} << 20);
    EXPECT_GE(deepest, 3u);
    EXPECT_TRUE(zeroByte);
    EXPECT_TRUE(chineseName);
}

// The wizard creates one missing folder level per file, taking the files in the server's order
// (sorted by their names with "\\" between folders): each file's folder must then exist, or its
// parent.
TEST(SampleClientFiles, WizardCanFetchTheSetCreatingOneFolderLevelPerFile) {
    std::vector<std::string> names;
    for (const SampleClientFile& file : SampleClientFiles()) {
        std::string name = file.path;
        std::replace(name.begin(), name.end(), '/', '\\');
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    const auto folderOf = [](const std::string& path) {
        const std::size_t cut = path.rfind('\\');
        return cut == std::string::npos ? std::string() : path.substr(0, cut);
    };
    std::set<std::string> folders = {""};
    for (const std::string& name : names) {
        const std::string folder = folderOf(name);
        EXPECT_TRUE(folders.count(folder) || folders.count(folderOf(folder))) << name;
        folders.insert(folder);
    }
}

TEST(SampleClientFiles, ContentIsRepeatableAndPartlyCompressible) {
    const SampleClientFile& exe = SampleClientFiles().front();
    const std::string content = SampleContent(exe);
    EXPECT_EQ(SampleContent(exe), content);
    EXPECT_NE(SampleContent(SampleClientFiles()[1]).substr(0, 4096), content.substr(0, 4096));

    // Program files shrink under the wire's zlib, but far from to nothing.
    const double ratio =
        static_cast<double>(ZlibCompress(content).size()) / static_cast<double>(content.size());
    EXPECT_GT(ratio, 0.3);
    EXPECT_LT(ratio, 0.8);
}

}  // namespace
}  // namespace px3
