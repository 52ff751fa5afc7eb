/*
 * Starts the product from a prepared client folder and watches it from outside, inside a gtest
 * run. ClientFolder makes a fresh folder that holds a copy of the product executable, writes
 * Connection.ini, and reads or lists the files back. ProductProcess launches that copy with the
 * folder as its working directory. It finds the process's visible top-level windows by polling
 * EnumWindows through WaitUntil. MainWindow waits once for the main window and its first-show
 * steps, then caches the handle. Message boxes are found by their dialog class, read through
 * window_probe, answered, and then awaited until they go.
 */
#include "win32_driver/product_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ui/win32/control_ids.h"
#include "win32_driver/window_probe.h"

#ifndef PX3_PRODUCT_EXE
#error "PX3_PRODUCT_EXE must name the product executable"
#endif

namespace px3::uitest {

namespace {

// Search state that FindProcessWindow shares with its EnumWindows callbacks through the LPARAM; a
// null windowClass or caption matches any, and found stays nullptr when nothing matched.
struct ProcessWindowSearch {
    DWORD process;
    const char* windowClass;
    const char* caption;
    HWND found;
};

// Called once per top-level window; TRUE goes on to the next window, and FALSE stops the
// enumeration at the first visible window of the process that matches.
BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM lparam) {
    auto* search = reinterpret_cast<ProcessWindowSearch*>(lparam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window)) {
        return TRUE;
    }
    // GetClassNameA cuts the name to fit the 64-byte buffer and keeps it null-terminated.
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (search->windowClass != nullptr && std::string(className) != search->windowClass) {
        return TRUE;
    }
    if (search->caption != nullptr && Text(window) != search->caption) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

// Diagnostic pass for a main window that never came: it reports every top-level window on the
// desktop, not only the product's, as a non-fatal failure.
BOOL CALLBACK DescribeProcessWindow(HWND window, LPARAM lparam) {
    auto* search = reinterpret_cast<ProcessWindowSearch*>(lparam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    ADD_FAILURE() << "window of process " << process << " (product " << search->process
                  << "): class " << className << ", caption " << Text(window) << ", visible "
                  << IsWindowVisible(window);
    return TRUE;
}

// One snapshot of the current windows, with no waiting, so callers poll it through WaitUntil.
HWND FindProcessWindow(DWORD process, const char* windowClass, const char* caption) {
    ProcessWindowSearch search{process, windowClass, caption, nullptr};
    EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Walks root\relative recursively; relative is empty or ends in a backslash, so entries come out
// as paths such as sub\file.txt relative to root. A folder that cannot be opened adds nothing.
void CollectFiles(const std::string& root, const std::string& relative,
                  std::vector<std::string>& files) {
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((root + "\\" + relative + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::string name = found.cFileName;
        // Skipping these entries keeps the recursion from revisiting the folder itself or its
        // parent.
        if (name == "." || name == "..") {
            continue;
        }
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CollectFiles(root, relative + name + "\\", files);
        } else {
            files.push_back(relative + name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

// The condition is tested before the deadline is checked, so one that already holds returns true
// even with a zero timeout.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeout_ms) {
    const ULONGLONG deadline = GetTickCount64() + timeout_ms;
    while (!condition()) {
        if (GetTickCount64() > deadline) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

// The path is resolved against the current working folder. A folder of the same name from an
// earlier run is removed first, so it starts holding only what is written here.
ClientFolder::ClientFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::absolute("ui_clients") / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    path_ = folder.string();
    // FALSE lets CopyFileA overwrite an existing file; a failed copy is only a non-fatal
    // expectation, and path_ is already set.
    EXPECT_TRUE(CopyFileA(PX3_PRODUCT_EXE, Executable().c_str(), FALSE))
        << "cannot copy " << PX3_PRODUCT_EXE;
    std::ofstream(folder / "PX3.EXE", std::ios::binary) << "MZ stand-in";
}

// Binary mode with explicit \r\n, so the stream translates no line endings; the values go in
// unquoted.
void ClientFolder::WriteConnectionSettings(int port, int netType,
                                           const std::string& serverName) const {
    std::ofstream(std::filesystem::path(path_) / "Connection.ini", std::ios::binary)
        << "[Connection]\r\nServerName=" << serverName << "\r\nServerPort=" << port
        << "\r\nNetType=" << netType << "\r\nServerPwd=secret\r\nSDName=Counter 1\r\n";
}

// A file that cannot be opened yields the same empty string as an empty file.
std::string ReadBytes(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Paths go through the ANSI functions, so that GBK names of files mean what they mean to the
// product.
std::string ClientFolder::FileBytes(const std::string& relativePath) const {
    std::ifstream file(path_ + "\\" + relativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sorting makes the list independent of the order in which FindNextFileA returns entries.
std::vector<std::string> ClientFolder::Files() const {
    std::vector<std::string> files;
    CollectFiles(path_, "", files);
    std::sort(files.begin(), files.end());
    return files;
}

// CreateProcessA may modify its command-line argument, so the quoted path is copied into a
// writable, null-terminated buffer. The quotes keep a path with spaces as one argument. The
// process starts in the client folder, so its relative file names resolve there. If creation
// fails, info_ stays zeroed.
ProductProcess::ProductProcess(const ClientFolder& folder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string command = "\"" + folder.Executable() + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    EXPECT_TRUE(CreateProcessA(folder.Executable().c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, folder.Path().c_str(), &startup, &info_))
        << "cannot start " << folder.Executable() << ", error " << GetLastError();
}

// A null process handle means CreateProcessA failed, so there is nothing to end or close.
ProductProcess::~ProductProcess() {
    if (info_.hProcess == nullptr) {
        return;
    }
    // A zero wait that times out means the process is still running; it is ended with exit code 1
    // and given up to ten seconds before its handles are closed.
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 10000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

// Only a non-null handle is cached. After a failed search main_ stays nullptr, and the next call
// searches, and waits, again.
HWND ProductProcess::MainWindow() {
    if (main_ != nullptr) {
        return main_;
    }
    // "澜图科技维护工具" in GBK.
    static const char kCaption[] =
        "\xc0\xbd\xcd\xbc\xbf\xc6\xbc\xbc\xce\xac\xbb\xa4\xb9\xa4\xbe\xdf";
    HWND window = WaitForWindow(ui_ids::kMainFormClass, kCaption);
    EXPECT_NE(window, nullptr) << "no main window";
    if (window == nullptr) {
        // With no main window, every top-level window is listed in the failure output.
        ProcessWindowSearch search{Id(), nullptr, nullptr, nullptr};
        EnumWindows(DescribeProcessWindow, reinterpret_cast<LPARAM>(&search));
    }
    if (window != nullptr) {
        // The header of the shortcut page is the last text that the first show fills.
        EXPECT_TRUE(WaitUntil([&] {
            return Text(Descendant(window, ui_ids::lblShortcutHeader)).find('%') ==
                   std::string::npos;
        })) << "the first-show steps did not run";
    }
    // The window is cached even when the first-show wait failed, so later calls do not wait again.
    main_ = window;
    return main_;
}

// WaitUntil's result is ignored because found is still nullptr whenever the wait timed out.
HWND ProductProcess::WaitForWindow(const char* windowClass, const char* caption, DWORD timeout_ms) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            found = FindProcessWindow(Id(), windowClass, caption);
            return found != nullptr;
        },
        timeout_ms);
    return found;
}

HWND ProductProcess::WaitForMessageBox(DWORD timeout_ms) {
    // #32770 is the system dialog class used by message boxes, so any visible dialog of that class
    // in the process counts.
    return WaitForWindow("#32770", nullptr, timeout_ms);
}

// Looks once, without waiting.
bool ProductProcess::ShowsMessageBox() const {
    return FindProcessWindow(info_.dwProcessId, "#32770", nullptr) != nullptr;
}

// The box is read before it is answered, because answering closes it. When none comes within
// timeout_ms, default contents with an empty caption are returned and nothing is pressed.
MessageBoxContents ProductProcess::AnswerNextMessageBox(int button, DWORD timeout_ms) {
    HWND box = WaitForMessageBox(timeout_ms);
    if (box == nullptr) {
        return {};
    }
    const MessageBoxContents contents = ReadMessageBox(box);
    uitest::AnswerMessageBox(box, button);
    // Either destroyed or hidden counts as gone; a box that stays is a non-fatal failure, and its
    // contents are still returned.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }))
        << "the box stayed: " << contents.text;
    return contents;
}

// True only if the process ended within timeout_ms; with no process handle the wait fails and this
// is false.
bool ProductProcess::WaitForExit(DWORD timeout_ms) {
    return WaitForSingleObject(info_.hProcess, timeout_ms) == WAIT_OBJECT_0;
}

}  // namespace px3::uitest
