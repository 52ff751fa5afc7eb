// The wizard's whole-client fetch of 1000 files and 100 MiB from our central server over loopback,
// into an empty folder through the safe writes: the client's CPU time against plain zlib
// uncompress of the same compressed reply plus writing the same files plainly (one fwrite each),
// and the client's peak memory growth during the fetch against 100 MiB.

#include <malloc.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/connection_settings.h"
#include "app/maintenance_controller.h"
#include "central_server_process.h"
#include "client_file_set.h"
#include "messaging/zlib_stream.h"
#include "platform/desktop_shell.h"
#include "platform/event_loop.h"
#include "platform/file_system.h"
#include "platform/management_service.h"
#include "platform/profile_reader.h"
#include "platform/profile_writer.h"
#include "process_memory.h"
#include "quiet_view.h"
#include "ratio_report.h"

namespace {

namespace fs = std::filesystem;

// Must match the count given to WriteClientFiles; FetchAll checks the file of index kFileCount -
// 1, here File999.dat in Folder5, since 999 % 7 is 5.
constexpr size_t kFileCount = 1000;
// 100 shifted left by 20 is 104,857,600 bytes, the total of the client files and the reference for
// the peak-memory ratio.
constexpr size_t kTotalSize = size_t{100} << 20;
// Each benchmark runs exactly this many iterations, and main looks results up under names ending
// in /iterations:3.
constexpr int kIterations = 3;

// The system's files, with the tool placed in a folder of the benchmark's own.
class BenchFiles : public px3::FileSystem {
  public:
    explicit BenchFiles(fs::path folder) : folder_(std::move(folder)) {}
    bool FileExists(const std::string& path) override { return system_.FileExists(path); }
    bool FolderExists(const std::string& path) override { return system_.FolderExists(path); }
    void CreateFolder(const std::string& path) override { system_.CreateFolder(path); }
    // The controller learns the tool's location from here, so the fetch is expected to land under
    // folder_, which is the same folder the fixture later checks and empties.
    std::string ExecutablePath() override { return (folder_ / "Maintain.exe").string(); }
    void SaveFile(const std::string& path, std::string_view bytes) override {
        system_.SaveFile(path, bytes);
    }

  private:
    // Every call other than ExecutablePath goes unchanged to the process-wide system file system.
    px3::FileSystem& system_ = px3::SystemFileSystem();
    fs::path folder_;
};

// loop, view and files are declared before controller, so the language constructs them first and
// destroys them after the controller that is built from them.
struct Fixture {
    // The same path feeds files, as the tool's location, and tool_folder, where FetchAll looks for
    // the written files and which is emptied between fetches.
    explicit Fixture(const fs::path& tool) : files(tool), tool_folder(tool) {}

    px3::EventLoop loop;
    QuietView view;
    BenchFiles files;
    px3::MaintenanceController controller{
        loop, view,
        px3::MaintenanceServices{files, px3::SystemDesktopShell(), px3::SystemManagementService(),
                                 px3::SystemProfileReader(), px3::SystemProfileWriter()}};
    fs::path tool_folder;
    // Set by main after construction; the baseline writes its plain copies here.
    fs::path plain_folder;
    // The compressed reply as it arrived, and the files it holds.
    std::string payload;
    // The decompressed length of payload, used as the output buffer size for the baseline's
    // uncompress.
    size_t unpacked_size = 0;
    // Relative paths such as Folder0/File0.dat with their contents, read from the server's root
    // folder.
    std::vector<std::pair<std::string, std::string>> client_files;
    // Bytes by which the peak resident size rose during the first fetch.
    double peak_growth = 0;
};

// Benchmark functions receive only the state, so main points this at its local Fixture for the run
// and clears it before the fixture goes away.
Fixture* fixture = nullptr;

// remove_all followed by create_directories leaves the folder present and empty, whether or not it
// existed before.
void EmptyFolder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

// The click handler must complete the whole fetch before it returns, since the check follows at
// once; a missing last file throws and ends the run.
void FetchAll(Fixture& f) {
    f.controller.btnGetRomoteFileClick();
    const size_t last = kFileCount - 1;
    if (!fs::exists(f.tool_folder / ("Folder" + std::to_string(last % 7)) /
                    ("File" + std::to_string(last) + ".dat"))) {
        throw std::runtime_error("the client files were not written");
    }
}

// Emptying the tool folder is kept out of the timed part, so every timed fetch writes into an
// empty folder, as the first one did.
void WizardFetchAll(benchmark::State& state) {
    for (auto _ : state) {
        FetchAll(*fixture);
        state.PauseTiming();
        EmptyFolder(fixture->tool_folder);
        state.ResumeTiming();
    }
}

// Writes the files captured from disk rather than the decompressed bytes; the uncompress is timed
// alongside, so the baseline pays for both steps.
void PlainUncompressAndWrite(benchmark::State& state) {
    const std::string& compressed = fixture->payload;
    for (auto _ : state) {
        // uncompress reads size as the buffer capacity and overwrites it with the number of bytes
        // produced.
        uLongf size = fixture->unpacked_size;
        std::unique_ptr<Bytef[]> unpacked(new Bytef[size]);
        const int code =
            uncompress(unpacked.get(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                       compressed.size());
        for (const auto& [name, data] : fixture->client_files) {
            // Names carry their subfolder, and fopen does not create folders, so Folder0 to
            // Folder6 must already exist under plain_folder.
            std::FILE* file = std::fopen((fixture->plain_folder / name).c_str(), "wb");
            if (file == nullptr) {
                state.SkipWithError("cannot write a plain file");
                // Only the writing loop stops; the paused cleanup below still runs for this
                // iteration.
                break;
            }
            std::fwrite(data.data(), 1, data.size(), file);
            std::fclose(file);
        }
        state.PauseTiming();
        // Freeing the buffer and recreating the folders happen with the clock paused, as the
        // wizard's cleanup does.
        unpacked.reset();
        EmptyFolder(fixture->plain_folder);
        // Seven folders, matching the i % 7 placement of WriteClientFiles.
        for (int folder = 0; folder < 7; ++folder) {
            fs::create_directories(fixture->plain_folder / ("Folder" + std::to_string(folder)));
        }
        state.ResumeTiming();
        // A result other than Z_OK marks the benchmark as failed once the clock has resumed.
        if (code != Z_OK) {
            state.SkipWithError("uncompress failed");
        }
    }
}

// Configures the controller, activates its session, then pumps the event loop in 100 ms slices for
// up to 20 s until the server has sent its information.
void Connect(Fixture& f, int port) {
    px3::ConnectionSettings settings;
    settings.ServerName = "127.0.0.1";
    settings.ServerPort = port;
    settings.ServerPwd = "bench";
    settings.SDName = "bench";
    if (!f.controller.ConfigureConnection(settings)) {
        throw std::runtime_error("the connection could not be configured");
    }
    px3::TClientSocket& session = f.controller.ClientSocket1();
    session.UserName = "bench";
    session.SetActive(true);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (session.ServerInfoNumber() == 0 && std::chrono::steady_clock::now() < give_up) {
        f.loop.WaitAndProcess(100);
    }
    // Only Active decides success here; a timeout with an active session goes on.
    if (!session.Active()) {
        throw std::runtime_error("cannot connect to the central server");
    }
}

// The first fetch, in a fresh process, is measured for memory.
void MeasurePeakMemory(Fixture& f) {
    // Resetting the peak to the current size right after reading VmRSS makes VmHWM afterwards the
    // highest size reached during this fetch; for example 40 MiB before and 190 MiB peak gives a
    // growth of 150 MiB.
    const int64_t before = px3::bench::ProcessMemory("VmRSS");
    px3::bench::ResetPeakMemory();
    FetchAll(f);
    f.peak_growth = static_cast<double>(px3::bench::ProcessMemory("VmHWM") - before);
    // Leaves the tool folder empty for the capture fetch that follows.
    EmptyFolder(f.tool_folder);
}

// Keeps the compressed reply as it arrived and the files it holds, for the baseline.
void CaptureReply(Fixture& f, const fs::path& served) {
    px3::TClientSocket& session = f.controller.ClientSocket1();
    // Each incoming chunk replaces payload only if it is larger, so after the fetch payload holds
    // the largest single chunk seen.
    session.OnBytesInEvent = [&f](px3::TClientSocket&, const std::string& data, int64_t, int64_t) {
        if (data.size() > f.payload.size()) {
            f.payload = data;
        }
    };
    FetchAll(f);
    // Cleared right after the capture so the handler, which holds f by reference, copies nothing
    // during the timed runs.
    session.OnBytesInEvent = nullptr;
    EmptyFolder(f.tool_folder);
    // One decompression here fixes the buffer size the baseline allocates on each iteration.
    f.unpacked_size = px3::ZlibDecompress(f.payload, px3::kMaxDecompressedSize).size();
    // Paths are taken relative to the served root, so they reproduce the Folder/File layout under
    // plain_folder.
    for (const auto& entry : fs::recursive_directory_iterator(served)) {
        if (entry.is_regular_file()) {
            std::string data(static_cast<size_t>(entry.file_size()), '\0');
            std::FILE* file = std::fopen(entry.path().c_str(), "rb");
            // A file that cannot be opened reads 0 bytes, so the size check below catches it along
            // with a short read.
            const size_t read = file ? std::fread(data.data(), 1, data.size(), file) : 0;
            if (file != nullptr) {
                std::fclose(file);
            }
            if (read != data.size()) {
                throw std::runtime_error("cannot read " + entry.path().string());
            }
            f.client_files.emplace_back(fs::relative(entry.path(), served).string(),
                                        std::move(data));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A random suffix keeps parallel runs from sharing a work folder.
    const fs::path work =
        fs::temp_directory_path() / ("px3-app-fetch-all-" + std::to_string(std::random_device()()));
    fs::create_directories(work / "root");
    int status = 0;
    try {
        px3::bench::WriteClientFiles(work / "root", kFileCount, kTotalSize);
        // Declared inside the try block, so the server is stopped when the block ends, before the
        // work folder is removed.
        px3::bench::CentralServerProcess process(
            px3::bench::CentralServerProcess::ProgramOfThisBuild(), work / "root", work);
        EmptyFolder(work / "tool");
        Fixture f(work / "tool");
        f.plain_folder = work / "plain";
        EmptyFolder(f.plain_folder);
        for (int folder = 0; folder < 7; ++folder) {
            fs::create_directories(f.plain_folder / ("Folder" + std::to_string(folder)));
        }
        fixture = &f;
        Connect(f, process.Port());
        // Runs before the mallopt calls below, so the measured peak comes from the allocator's
        // default settings in a fresh process.
        MeasurePeakMemory(f);
        // From here on freed blocks of 100 MiB stay in the process for the next iteration, for
        // the baseline and the wizard alike, so that the times measure the work of the code
        // rather than the kernel handing out fresh zeroed pages, which on the virtual machines
        // here costs several times a copy.
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        // Needs the live session from Connect; its fetch also warms the server before the timed
        // runs.
        CaptureReply(f, work / "root");
        // Registered only after the fixture is complete, since both functions read it through
        // fixture.
        for (auto [name, function] : {std::pair{"plain_uncompress_write", &PlainUncompressAndWrite},
                                      std::pair{"wizard_fetch_all", &WizardFetchAll}}) {
            benchmark::RegisterBenchmark(name, function)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kIterations);
        }
        px3::bench::CollectingReporter reporter;
        px3::bench::RunAll(argc, argv, reporter);
        // Results are stored under the registered name plus this suffix, because Iterations was
        // fixed.
        const std::string suffix = "/iterations:" + std::to_string(kIterations);
        px3::bench::PrintRatio("app_fetch_all_100mb",
                               reporter.Nanoseconds("wizard_fetch_all" + suffix),
                               reporter.Nanoseconds("plain_uncompress_write" + suffix), 1.3);
        px3::bench::PrintRatio("app_fetch_all_peak_mem", f.peak_growth,
                               static_cast<double>(kTotalSize), 2.2);
        // Closes the session while the fixture is still alive.
        f.controller.ClientSocket1().SetActive(false);
        fixture = nullptr;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "app_fetch_all: %s\n", error.what());
        status = 1;
    }
    // Runs on success and on failure alike; the server object has already left scope by then.
    fs::remove_all(work);
    return status;
}
