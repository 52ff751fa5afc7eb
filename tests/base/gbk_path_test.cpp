/*
 * Checks that FolderPartOf, WithForwardSlashes and LastPathSeparator treat a backslash byte as a
 * separator only when it is not the second byte of a two-byte character. Plain forward slashes and
 * ordinary backslashes still count as separators.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/gbk_path.h"

namespace px3 {
namespace {

// "\x81\x5C" is one two-byte character whose second byte is the byte of "\".
TEST(GbkPath, SeparatorsInsideTwoByteCharactersAreNoSeparators) {
    const struct {
        std::string path;
        std::string folderPart;
        std::string forwardSlashes;
    } cases[] = {
        {"C:\\PX3\\PX3.EXE", "C:\\PX3\\", "C:/PX3/PX3.EXE"},
        {"C:\\PX3.EXE", "C:\\", "C:/PX3.EXE"},
        {"PX3.EXE", "", "PX3.EXE"},
        {"/opt/px3\\Bin\\a.dll", "/opt/px3\\Bin\\", "/opt/px3/Bin/a.dll"},
        {"C:\\\x81\x5C\\PX3.EXE", "C:\\\x81\x5C\\", "C:/\x81\x5C/PX3.EXE"},
        {"C:\\Bin\\\x81\x5C", "C:\\Bin\\", "C:/Bin/\x81\x5C"},
        {"C:\\\xBF\xCD\xBB\xA7\xB6\xCB\\x", "C:\\\xBF\xCD\xBB\xA7\xB6\xCB\\",
         "C:/\xBF\xCD\xBB\xA7\xB6\xCB/x"},
    };
    // Both functions are checked against each case, so a path that splits wrongly fails in both
    // places.
    for (const auto& c : cases) {
        EXPECT_EQ(FolderPartOf(c.path), c.folderPart) << c.path;
        EXPECT_EQ(WithForwardSlashes(c.path), c.forwardSlashes) << c.path;
    }
    // The string is a single two-byte character ending in the backslash byte, so it holds no
    // separator at all.
    EXPECT_EQ(LastPathSeparator("\x81\x5C"), std::string::npos);
}

}  // namespace
}  // namespace px3
