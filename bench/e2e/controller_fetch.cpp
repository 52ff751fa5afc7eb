// Usage: e2e_controller_fetch PORT TOOL_FOLDER [RUNS]
// The wizard's whole-client fetch without windows: the controller with a view that answers every
// question with Yes, fetching from our central server on the loopback PORT (login of the
// maintenance user, password "secret", application "Counter 1") into TOOL_FOLDER. Built natively
// and for Windows, so that the end-to-end benchmark tells the Wine overhead apart from the
// windows'. One fetch first, unmeasured; then RUNS fetches that replace the files. Prints the
// median wall time of a fetch and of its file writes, and the median number of progress reports
// that a window would show:
//   controller_fetch_ms=F write_ms=W progress_reports=N
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/connection_settings.h"
#include "app/maintenance_controller.h"
#include "median.h"
#include "platform/desktop_shell.h"
#include "platform/event_loop.h"
#include "platform/file_system.h"
#include "platform/management_service.h"
#include "platform/profile_reader.h"
#include "platform/profile_writer.h"
#include "quiet_view.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The system's files with the tool placed in the benchmark's folder, timing the file writes.
class TimedFiles : public px3::FileSystem {
  public:
    explicit TimedFiles(fs::path folder) : folder_(std::move(folder)) {}
    bool FileExists(const std::string& path) override { return system_.FileExists(path); }
    bool FolderExists(const std::string& path) override { return system_.FolderExists(path); }
    void CreateFolder(const std::string& path) override { system_.CreateFolder(path); }
    std::string ExecutablePath() override { return (folder_ / "PX3Maintain.exe").string(); }
    void SaveFile(const std::string& path, std::string_view bytes) override {
        const Clock::time_point start = Clock::now();
        system_.SaveFile(path, bytes);
        write_ms += MsSince(start);
    }

    double write_ms = 0;

  private:
    px3::FileSystem& system_ = px3::SystemFileSystem();
    fs::path folder_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: e2e_controller_fetch PORT TOOL_FOLDER [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    try {
        fs::create_directories(argv[2]);
        px3::EventLoop loop;
        QuietView view;
        TimedFiles files(argv[2]);
        px3::MaintenanceController controller{
            loop, view,
            px3::MaintenanceServices{files, px3::SystemDesktopShell(),
                                     px3::SystemManagementService(), px3::SystemProfileReader(),
                                     px3::SystemProfileWriter()}};
        px3::ConnectionSettings settings;
        settings.ServerName = "127.0.0.1";
        settings.ServerPort = std::atoi(argv[1]);
        settings.ServerPwd = "secret";
        settings.SDName = "Counter 1";
        if (!controller.ConfigureConnection(settings)) {
            throw std::runtime_error("the connection could not be configured");
        }
        px3::TClientSocket& session = controller.ClientSocket1();
        session.SetActive(true);
        const Clock::time_point give_up = Clock::now() + std::chrono::seconds(30);
        while (session.ServerInfoNumber() == 0 && Clock::now() < give_up) {
            loop.WaitAndProcess(100);
        }
        if (!session.Active() || session.ServerInfoNumber() == 0) {
            throw std::runtime_error("cannot log in to the central server");
        }
        controller.btnGetRomoteFileClick();
        std::vector<double> fetch_ms, write_ms, reports;
        for (int run = 0; run < runs; ++run) {
            files.write_ms = 0;
            view.progress_reports = 0;
            const Clock::time_point start = Clock::now();
            controller.btnGetRomoteFileClick();
            fetch_ms.push_back(MsSince(start));
            write_ms.push_back(files.write_ms);
            reports.push_back(view.progress_reports);
        }
        session.SetActive(false);
        std::printf("controller_fetch_ms=%.1f write_ms=%.1f progress_reports=%.0f\n",
                    Median(fetch_ms), Median(write_ms), Median(reports));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "e2e_controller_fetch: %s\n", error.what());
        return 1;
    }
    return 0;
}
