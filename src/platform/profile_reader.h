#pragma once

#include <string>
#include <string_view>

namespace px3 {

// Reads keys of INI files. Section and key names match without regard to letter case; the value
// loses the blanks at both of its ends and one pair of quotes around it.
class ProfileReader {
  public:
    virtual ~ProfileReader() = default;

    // The value of key in section, empty when the file, the section or the key is missing.
    virtual std::string ReadString(const std::string& path, std::string_view section,
                                   std::string_view key) = 0;
};

// The system's INI reader.
ProfileReader& SystemProfileReader();

}  // namespace px3
