#pragma once

#include <string>
#include <string_view>

namespace px3 {

// Whether name, a path relative to the tool's folder with "\" between folder names (GBK), stays
// inside that folder and names an ordinary file there: not empty, not absolute, no drive or UNC
// prefix, no part that is empty or only dots and blanks (such as ".."), no ":" (which would name
// an alternate data stream), none of the characters that Windows file names cannot hold, and no
// reserved device name (CON, NUL, COM1, ...) as a part.
bool IsSafeClientFileName(std::string_view name);

// A chooser entry split at its first "\": the remote folder before it and the file name after it
// (further "\" stay in the file name); without one, no folder and the whole entry.
struct ChosenFile {
    std::string folder;
    std::string fileName;
};
ChosenFile SplitChosenEntry(std::string_view entry);

}  // namespace px3
