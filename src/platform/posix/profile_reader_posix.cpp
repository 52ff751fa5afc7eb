/*
 * Reads one INI value on POSIX: the whole file is loaded as bytes and GetIniValue picks the value,
 * so a file that cannot be opened gives an empty string just as a missing key does.
 */
#include <fstream>
#include <iterator>

#include "base/gbk_path.h"
#include "platform/posix/ini_text.h"
#include "platform/profile_reader.h"

namespace px3 {

namespace {

class PosixProfileReader : public ProfileReader {
  public:
    std::string ReadString(const std::string& path, std::string_view section,
                           std::string_view key) override {
        std::ifstream in(WithForwardSlashes(path), std::ios::binary);
        if (!in) {
            return std::string();
        }
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        return GetIniValue(text, section, key);
    }
};

}  // namespace

ProfileReader& SystemProfileReader() {
    static PosixProfileReader reader;
    return reader;
}

}  // namespace px3
