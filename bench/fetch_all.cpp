// Fetching a whole client file set of 1000 files and 100 MiB from our central server over
// loopback: the client's CPU time from the send to the reply list in hand against plain zlib
// uncompress of the same compressed reply plus one memcpy of 100 MiB, and the client's peak
// memory growth during the request against 100 MiB.

#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "central_server_process.h"
#include "client_file_set.h"
#include "messaging/client_socket.h"
#include "messaging/session_application.h"
#include "messaging/zlib_stream.h"
#include "platform/event_loop.h"
#include "process_memory.h"
#include "ratio_report.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileCount = 1000;
constexpr size_t kTotalSize = size_t{100} << 20;
constexpr int kIterations = 3;
// The request code sent for the whole client file set, together with an empty parameter list.
constexpr int32_t kWholeClientCode = 5200;

// A minimal session application: Terminate only records a flag, messages and errors go to stderr,
// and ProcessMessages does nothing.
class BenchApplication : public px3::TSessionApplication {
  public:
    void Terminate() override { terminated_ = true; }
    bool Terminated() const override { return terminated_; }
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    void HandleException(const std::exception& error) override {
        std::fprintf(stderr, "error: %s\n", error.what());
    }
    void ProcessMessages() override {}
    std::string ExeName() const override { return "bench_fetch_all"; }

  private:
    bool terminated_ = false;
};

// Sums the data length of every item in the list; FetchAll compares the result with kTotalSize, so
// each of the kFileCount items must carry one file's bytes.
size_t ContentBytes(const px3::TParamList& list) {
    size_t total = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        total += list.Items(i).DataLength();
    }
    return total;
}

struct Fixture {
    px3::EventLoop loop;
    BenchApplication application;
    // Built from loop and application, which are declared before it and so are constructed first.
    px3::TClientSocket session{loop, application};
    // The compressed payload of the last large frame received.
    std::string payload;
    size_t unpacked_size = 0;
    double peak_growth = 0;
};

Fixture* fixture = nullptr;

// Uses the global fixture's session; a missing reply, a wrong item count or a wrong byte total
// throws instead of returning.
std::unique_ptr<px3::TParamList> FetchAll() {
    px3::TParamList empty;
    std::unique_ptr<px3::TParamList> reply =
        fixture->session.RequestCodedParamList(kWholeClientCode, &empty);
    if (!reply || reply->Count() != static_cast<int32_t>(kFileCount) ||
        ContentBytes(*reply) != kTotalSize) {
        throw std::runtime_error("the reply does not hold the client files");
    }
    return reply;
}

// The time runs from the send to the reply list in hand; freeing the list is left out.
void FetchAllOverLoopback(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<px3::TParamList> reply = FetchAll();
        // Keeps the compiler from treating the received list as unused.
        benchmark::DoNotOptimize(reply.get());
        state.PauseTiming();
        reply.reset();
        state.ResumeTiming();
    }
}

// Decompresses the captured reply into a buffer of the known size, then copies kTotalSize bytes of
// it into a second buffer; both frees happen with the clock paused.
void PlainUncompressAndCopy(benchmark::State& state) {
    const std::string& compressed = fixture->payload;
    for (auto _ : state) {
        uLongf size = fixture->unpacked_size;
        std::unique_ptr<Bytef[]> unpacked(new Bytef[size]);
        const int code =
            uncompress(unpacked.get(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                       compressed.size());
        std::unique_ptr<char[]> copy(new char[kTotalSize]);
        std::memcpy(copy.get(), unpacked.get(), kTotalSize);
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        unpacked.reset();
        copy.reset();
        state.ResumeTiming();
        // A result other than Z_OK marks the benchmark as failed.
        if (code != Z_OK) {
            state.SkipWithError("uncompress failed");
        }
    }
}

// The user, password and application name match the login the server process is started with;
// login runs without a dialog, and zlib compression is what makes the reply a zlib payload for the
// baseline. The loop pumps events in 100 ms slices for up to 20 s until the session is active.
void Connect(Fixture& f, int port) {
    f.session.SetAddress("127.0.0.1");
    f.session.SetPort(port);
    f.session.UserName = "bench";
    f.session.Password = "bench";
    f.session.ApplicationName = "bench";
    f.session.ApplicationVersion = "6";
    f.session.AutoLoginDlg = px3::ltLoginNoDlg;
    f.session.SetCompression(px3::acZLib);
    // An empty handler, so a disconnect produces no further action.
    f.session.OnDisconnect = [](px3::TClientSocket&) {};
    f.session.SetActive(true);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!f.session.Active() && std::chrono::steady_clock::now() < give_up) {
        f.loop.WaitAndProcess(100);
    }
    if (!f.session.Active()) {
        throw std::runtime_error("cannot connect to the central server");
    }
}

// The first request, in a fresh process, is measured for memory.
void MeasurePeakMemory(Fixture& f) {
    // Resetting the peak right after reading VmRSS makes VmHWM afterwards the highest size reached
    // while the reply was fetched and held.
    const int64_t before = px3::bench::ProcessMemory("VmRSS");
    px3::bench::ResetPeakMemory();
    std::unique_ptr<px3::TParamList> reply = FetchAll();
    f.peak_growth = static_cast<double>(px3::bench::ProcessMemory("VmHWM") - before);
}

// Keeps the compressed reply as it arrived, for the baseline.
void CaptureCompressedReply(Fixture& f) {
    // Each incoming chunk replaces payload only if it is larger, so payload ends as the largest
    // single chunk of the fetch.
    f.session.OnBytesInEvent = [&f](px3::TClientSocket&, const std::string& data, int64_t,
                                    int64_t) {
        if (data.size() > f.payload.size()) {
            f.payload = data;
        }
    };
    FetchAll();
    // Cleared so the handler, which holds f by reference, copies nothing during the timed runs.
    f.session.OnBytesInEvent = nullptr;
    // Fixes the output buffer size for each iteration of the baseline.
    f.unpacked_size = px3::ZlibDecompress(f.payload, px3::kMaxDecompressedSize).size();
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path work =
        fs::temp_directory_path() / ("px3-fetch-all-" + std::to_string(std::random_device()()));
    fs::create_directories(work / "root");
    int status = 0;
    try {
        px3::bench::WriteClientFiles(work / "root", kFileCount, kTotalSize);
        // Declared inside the try block, so the server is stopped when the block ends, before the
        // work folder is removed.
        px3::bench::CentralServerProcess process(
            px3::bench::CentralServerProcess::ProgramOfThisBuild(), work / "root", work);
        Fixture f;
        fixture = &f;
        Connect(f, process.Port());
        // Must precede CaptureCompressedReply so that the measured fetch is the first one in the
        // process.
        MeasurePeakMemory(f);
        CaptureCompressedReply(f);
        for (auto [name, function] : {std::pair{"plain_uncompress_copy", &PlainUncompressAndCopy},
                                      std::pair{"fetch_all", &FetchAllOverLoopback}}) {
            benchmark::RegisterBenchmark(name, function)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kIterations);
        }
        px3::bench::CollectingReporter reporter;
        px3::bench::RunAll(argc, argv, reporter);
        // Results are stored under the registered name plus this suffix, because Iterations was
        // fixed.
        const std::string suffix = "/iterations:" + std::to_string(kIterations);
        px3::bench::PrintRatio("fetch_all_100mb", reporter.Nanoseconds("fetch_all" + suffix),
                               reporter.Nanoseconds("plain_uncompress_copy" + suffix), 1.3);
        px3::bench::PrintRatio("fetch_all_peak_mem", f.peak_growth, static_cast<double>(kTotalSize),
                               3.0);
        f.session.SetActive(false);
        fixture = nullptr;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fetch_all: %s\n", error.what());
        status = 1;
    }
    // Runs on success and on failure alike; the server object has already left scope by then.
    fs::remove_all(work);
    return status;
}
