#include <windows.h>

#include "platform/profile_reader.h"

namespace px3 {

namespace {

class Win32ProfileReader : public ProfileReader {
  public:
    std::string ReadString(const std::string& path, std::string_view section,
                           std::string_view key) override {
        // A bare file name would be looked for in the Windows folder; keep it in the current one.
        const std::string file =
            path.find_first_of("\\/:") == std::string::npos ? ".\\" + path : path;
        const std::string sectionName(section);
        const std::string keyName(key);
        std::string buffer(256, '\0');
        for (;;) {
            const DWORD length =
                GetPrivateProfileStringA(sectionName.c_str(), keyName.c_str(), "", buffer.data(),
                                         static_cast<DWORD>(buffer.size()), file.c_str());
            // A value that fills the buffer may have been cut short.
            if (length + 1 < buffer.size()) {
                buffer.resize(length);
                return buffer;
            }
            buffer.resize(buffer.size() * 2);
        }
    }
};

}  // namespace

ProfileReader& SystemProfileReader() {
    static Win32ProfileReader reader;
    return reader;
}

}  // namespace px3
