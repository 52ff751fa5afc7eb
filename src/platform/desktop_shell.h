#pragma once

#include <string>

namespace px3 {

// The shell's special folder number of the current user's desktop folder in the file system.
constexpr int kDesktopFolderNumber = 16;

// The Windows shell as the desktop shortcut needs it. Texts are GBK byte strings.
class DesktopShell {
  public:
    virtual ~DesktopShell() = default;

    // The file-system path of a shell special folder; empty when the shell cannot give it.
    virtual std::string GetSpecialFolderPath(int folderNumber) = 0;

    // Writes the shortcut file folder + "\" + name + ".lnk" to target, with the given arguments
    // and description, the target's folder (with its trailing separator) as working folder, the
    // target's first icon and a normal window at start. True exactly when the file was saved.
    virtual bool CreateShellLink(const std::string& name, const std::string& folder,
                                 const std::string& target, const std::string& arguments,
                                 const std::string& description) = 0;
};

// The system's shell.
DesktopShell& SystemDesktopShell();

}  // namespace px3
