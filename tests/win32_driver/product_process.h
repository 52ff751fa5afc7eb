#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win32_driver/window_probe.h"

namespace px3::uitest {

// Polls condition every 20 ms until it holds or timeout_ms have passed; returns whether it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeout_ms = 30000);

// The bytes of a file (its path in the ANSI code page), empty when it cannot be read.
std::string ReadBytes(const std::string& path);

// A client folder for one run of the product: a fresh folder under ui_clients/ of the working
// folder, holding a copy of the product executable and a PX3.EXE stand-in.
class ClientFolder {
  public:
    explicit ClientFolder(const std::string& name);
    // A client folder made beforehand (by a script, say), taken as it is.
    static ClientFolder Existing(const std::string& path);

    const std::string& Path() const { return path_; }
    std::string Executable() const { return path_ + "\\PX3Maintain.exe"; }
    // Connection.ini for our central server on the loopback port; over the Internet (net type 1)
    // the server name is the number that the web information service knows the server by.
    void WriteConnectionSettings(int port, int netType = 0,
                                 const std::string& serverName = "127.0.0.1") const;
    // The bytes of a file of the folder, by its path relative to the folder; empty when absent.
    std::string FileBytes(const std::string& relativePath) const;
    // The relative paths of every file in the folder and its subfolders, sorted.
    std::vector<std::string> Files() const;

  private:
    ClientFolder() = default;

    std::string path_;
};

// The product started as a process of its own from a client folder, ended when this goes if it
// has not ended by itself.
class ProductProcess {
  public:
    explicit ProductProcess(const ClientFolder& folder);
    ~ProductProcess();
    ProductProcess(const ProductProcess&) = delete;
    ProductProcess& operator=(const ProductProcess&) = delete;

    DWORD Id() const { return info_.dwProcessId; }
    // The main window, once it has run its first-show steps.
    HWND MainWindow();
    // A visible top-level window of the process with this class and caption (nullptr: any).
    HWND WaitForWindow(const char* windowClass, const char* caption, DWORD timeout_ms = 30000);
    // A visible message box of the process.
    HWND WaitForMessageBox(DWORD timeout_ms = 30000);
    // Whether a message box of the process is shown now.
    bool ShowsMessageBox() const;
    // Waits for the next message box, reads it, answers it with the button of this identifier
    // and waits until it has gone; contents with an empty caption when none came.
    MessageBoxContents AnswerNextMessageBox(int button, DWORD timeout_ms = 30000);
    bool WaitForExit(DWORD timeout_ms = 30000);

  private:
    PROCESS_INFORMATION info_{};
    HWND main_ = nullptr;
};

}  // namespace px3::uitest
