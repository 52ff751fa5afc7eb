#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/maintenance_controller.h"
#include "controller/fake_view.h"
#include "platform/desktop_shell.h"
#include "platform/event_loop.h"
#include "platform/file_system.h"
#include "platform/management_service.h"
#include "platform/profile_reader.h"
#include "platform/profile_writer.h"

namespace px3::testing {
namespace {

// The system's files, with the tool placed in config_ini/ of the working folder, where the
// ctest entry check_config_ini reads the Config.ini written here with Python's configparser.
class ConfigFolderFiles : public FileSystem {
  public:
    ConfigFolderFiles() : folder_(std::filesystem::absolute("config_ini").string()) {
        std::filesystem::create_directories(folder_);
        std::filesystem::remove(std::filesystem::path(folder_) / "Config.ini");
    }
    bool FileExists(const std::string& path) override { return system_.FileExists(path); }
    bool FolderExists(const std::string& path) override { return system_.FolderExists(path); }
    void CreateFolder(const std::string& path) override { system_.CreateFolder(path); }
    std::string ExecutablePath() override { return folder_ + "\\Maintain.exe"; }
    void SaveFile(const std::string& path, std::string_view bytes) override {
        system_.SaveFile(path, bytes);
    }

  private:
    FileSystem& system_ = SystemFileSystem();
    std::string folder_;
};

// The wizard with the real services of Windows: its first show collects a device serial from
// the management service, and a copy-data message writes Config.ini through the profile
// functions.
TEST(ControllerServices, FirstShowAndAnIpInjectionWithTheServicesOfWindows) {
    EventLoop loop;
    FakeView view;
    ConfigFolderFiles files;
    MaintenanceController controller(
        loop, view,
        MaintenanceServices{files, SystemDesktopShell(), SystemManagementService(),
                            SystemProfileReader(), SystemProfileWriter()});

    controller.FormActivate();
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_EQ(view.page, 0);
    EXPECT_FALSE(controller.Machine().DeviceSerial.empty());

    // "IP注入" in GBK, with an address and a time for the configparser check to find.
    controller.WMCopyData(
        "{\"InfoType\":\"IP\xd7\xa2\xc8\xeb\",\"LastSuccessIP\":\"192.0.2.17\","
        "\"LastConnectDateTime\":\"2026-12-12 09:30:00\"}");
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_EQ(SystemProfileReader().ReadString(files.ExecutableFolder() + "\\Config.ini", "BASE",
                                               "LastConnectDateTime"),
              "2026-12-12 09:30:00");
}

}  // namespace
}  // namespace px3::testing
