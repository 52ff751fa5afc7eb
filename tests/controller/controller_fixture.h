#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/fake_management_service.h"
#include "app/maintenance_controller.h"
#include "controller/fake_view.h"
#include "platform/clock.h"
#include "platform/desktop_shell.h"
#include "platform/event_loop.h"
#include "platform/file_system.h"
#include "platform/loop_test_support.h"
#include "platform/profile_reader.h"
#include "platform/profile_writer.h"

namespace px3::testing {

// The system's files, with the tool's executable placed in a folder of the test's own.
class ToolFolderFiles : public FileSystem {
  public:
    explicit ToolFolderFiles(std::string folder) : folder_(std::move(folder)) {}

    bool FileExists(const std::string& path) override { return system_.FileExists(path); }
    bool FolderExists(const std::string& path) override { return system_.FolderExists(path); }
    void CreateFolder(const std::string& path) override { system_.CreateFolder(path); }
    std::string ExecutablePath() override { return folder_ + "/Maintain.exe"; }
    void SaveFile(const std::string& path, std::string_view bytes) override {
        system_.SaveFile(path, bytes);
    }

  private:
    FileSystem& system_ = SystemFileSystem();
    std::string folder_;
};

// A shell whose desktop is a folder of the test's own; a shortcut is a file holding its
// properties, one per line.
class FakeDesktopShell : public DesktopShell {
  public:
    explicit FakeDesktopShell(std::string desktop) : desktop_(std::move(desktop)) {}

    std::string GetSpecialFolderPath(int folderNumber) override {
        asked.push_back(folderNumber);
        return desktop_;
    }
    bool CreateShellLink(const std::string& name, const std::string& folder,
                         const std::string& target, const std::string& arguments,
                         const std::string& description) override {
        links.push_back(name + "|" + folder + "|" + target + "|" + arguments + "|" + description);
        if (!saves) {
            return false;
        }
        std::ofstream(folder + "/" + name + ".lnk") << target << "\n";
        return true;
    }

    std::vector<int> asked;
    std::vector<std::string> links;
    bool saves = true;

  private:
    std::string desktop_;
};

// The port of one of the central servers the launcher started (PX3_CENTRAL_SERVER_<NAME>).
inline uint16_t ServerPort(const std::string& name) {
    const char* port = std::getenv(("PX3_CENTRAL_SERVER_" + name).c_str());
    if (port == nullptr) {
        ADD_FAILURE() << "PX3_CENTRAL_SERVER_" << name << " is not set";
        return 0;
    }
    return static_cast<uint16_t>(std::atoi(port));
}

// The controller in a tool folder of its own, with a fake view, the system's files, INI reader
// and writer, a fake shell and management service, and a server lookup that records what it is
// asked. Its session meets our central servers on loopback.
class ControllerTest : public ::testing::Test {
  protected:
    ControllerTest()
        : folder_(MakeFolder()), files(folder_.string()), shell((folder_ / "Desktop").string()) {
        std::filesystem::create_directory(folder_ / "Desktop");
        management.Answer("select * from Win32_OperatingSystem",
                          {{"Caption", ManagementValue::Scalar("Microsoft Windows 10 Pro")},
                           {"OSArchitecture", ManagementValue::Scalar("64-bit")}});
    }

    ~ControllerTest() override {
        controller.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Writes the client's saved connection settings into the tool's folder.
    void SaveSettings(const std::string& serverName, const std::string& port,
                      const std::string& netType = "0", const std::string& password = "secret",
                      const std::string& postName = "Counter 1") {
        std::ofstream ini(folder_ / "Connection.ini", std::ios::binary);
        ini << "[Connection]\r\nServerName=" << serverName << "\r\nServerPort=" << port
            << "\r\nNetType=" << netType << "\r\nServerPwd=" << password
            << "\r\nSDNo=01\r\nSDName=" << postName << "\r\nSDPwd=x\r\n";
    }

    void SaveSettingsFor(const std::string& server) {
        SaveSettings("127.0.0.1", std::to_string(ServerPort(server)));
    }

    // Runs a handler as the window does: its failure goes to the controller's error display.
    void Click(void (MaintenanceController::*handler)()) {
        loop.RunGuarded([&] { (controller.get()->*handler)(); });
    }

    // Connects through the connect button, the password typed as given; true once the session's
    // login was answered.
    bool Connect(const std::string& typed) {
        view.typed_passwords.push_back(typed);
        Click(&MaintenanceController::bbtnConnectToServerClick);
        return testing::RunUntil(loop, [&] {
            return controller->ClientSocket1().Active() &&
                   controller->ClientSocket1().ServerInfoNumber() > 0;
        });
    }

    // Runs the loop for a short while, for things that must not happen.
    void Settle() {
        for (int pass = 0; pass < 5; ++pass) {
            loop.WaitAndProcess(20);
        }
    }

    std::string ToolPath(const std::string& relative) const {
        return (folder_ / relative).string();
    }
    std::filesystem::path Folder() const { return folder_; }

    std::vector<std::string> FolderListing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
            names.push_back(std::filesystem::relative(entry.path(), folder_).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ServerIpLookupResult Lookup(const ServerIpLookupInput& input, std::string_view baseAddress,
                                std::string_view, SpareAddressSwitch& spareSwitch) {
        if (input.NetType == 0) {
            return {true, true, input.ServerName};
        }
        const bool spare = spareSwitch.Advance();
        lookups.push_back(std::string(baseAddress) + " " + input.ServerName + " " +
                          input.DeviceSerial + (spare ? " spare" : " usual"));
        return lookup_answer;
    }

  private:
    static std::filesystem::path MakeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "px3-controller.XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }

    std::filesystem::path folder_;

  protected:
    FakeClock clock;
    EventLoop loop{clock};
    FakeView view;
    ToolFolderFiles files;
    FakeDesktopShell shell;
    FakeManagementService management;
    std::vector<std::string> lookups;
    ServerIpLookupResult lookup_answer{true, false, "127.0.0.1"};
    std::unique_ptr<MaintenanceController> controller = std::make_unique<MaintenanceController>(
        loop, view,
        MaintenanceServices{
            files, shell, management, SystemProfileReader(), SystemProfileWriter(),
            [this](const ServerIpLookupInput& input, std::string_view base, std::string_view digits,
                   SpareAddressSwitch& spare) { return Lookup(input, base, digits, spare); }});
};

}  // namespace px3::testing
