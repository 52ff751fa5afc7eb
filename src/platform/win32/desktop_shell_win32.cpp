#include <windows.h>

#include <shlobj.h>

#include "base/gbk_path.h"
#include "platform/desktop_shell.h"
#include "platform/win32/com_support.h"

namespace px3 {

namespace {

class Win32DesktopShell : public DesktopShell {
  public:
    std::string GetSpecialFolderPath(int folderNumber) override {
        LPITEMIDLIST items = nullptr;
        if (FAILED(SHGetSpecialFolderLocation(nullptr, folderNumber, &items))) {
            return std::string();
        }
        char path[MAX_PATH] = {};
        SHGetPathFromIDListA(items, path);
        CoTaskMemFree(items);
        return path;
    }

    // Every failure, also of creating the shell link object or its file interface, gives false,
    // which the tool reports as a failed shortcut.
    bool CreateShellLink(const std::string& name, const std::string& folder,
                         const std::string& target, const std::string& arguments,
                         const std::string& description) override {
        const std::string fileName = folder + "\\" + name + ".lnk";
        const ComLibrary com;
        ComRef<IShellLinkA> link;
        ComRef<IPersistFile> file;
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    link.ReceiveVoid())) ||
            FAILED(link->QueryInterface(IID_IPersistFile, file.ReceiveVoid()))) {
            return false;
        }
        link->SetPath(target.c_str());
        link->SetDescription(description.c_str());
        link->SetWorkingDirectory(std::string(FolderPartOf(target)).c_str());
        link->SetArguments(arguments.c_str());
        link->SetIconLocation(target.c_str(), 0);
        link->SetShowCmd(SW_SHOWNORMAL);
        // A name longer than the buffer does not convert, and then nothing is saved.
        wchar_t wideName[MAX_PATH];
        if (MultiByteToWideChar(CP_ACP, 0, fileName.c_str(), -1, wideName, MAX_PATH) == 0) {
            return false;
        }
        return SUCCEEDED(file->Save(wideName, TRUE));
    }
};

}  // namespace

DesktopShell& SystemDesktopShell() {
    static Win32DesktopShell shell;
    return shell;
}

}  // namespace px3
