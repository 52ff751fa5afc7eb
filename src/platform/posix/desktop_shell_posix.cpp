#include "base/exception.h"
#include "platform/desktop_shell.h"

namespace px3 {

namespace {

// There is no Windows shell here: no special folders, and shortcuts cannot be made.
class PosixDesktopShell : public DesktopShell {
  public:
    std::string GetSpecialFolderPath(int) override { return std::string(); }

    bool CreateShellLink(const std::string&, const std::string&, const std::string&,
                         const std::string&, const std::string&) override {
        throw Exception("Desktop shortcuts are not available on this system");
    }
};

}  // namespace

DesktopShell& SystemDesktopShell() {
    static PosixDesktopShell shell;
    return shell;
}

}  // namespace px3
