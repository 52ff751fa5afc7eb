/*
 * Starts the central server as a background shell job, sends its output to server.log in the work
 * folder, reads the port it reports there, and kills it by its saved process id when the object is
 * destroyed or startup fails. The constructor passes --port 0, then rereads the log every 20 ms
 * for up to 500 attempts (about 10 s), looking for a log that begins "listening on PORT". Copying
 * is deleted so that only one object stops a given server.
 */
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace px3::bench {

// Our central server, started as a process of its own on a free port of the loopback, accepting
// the login "bench" / "bench" / "bench".
class CentralServerProcess {
  public:
    CentralServerProcess(const std::filesystem::path& program, const std::filesystem::path& root,
                         const std::filesystem::path& work)
        : log_(work / "server.log"), pid_file_(work / "server.pid") {
        // The program and paths are quoted in single quotes for the shell; the trailing & runs the
        // server in the background and $! is its process id, so a zero status from std::system
        // means the shell launched it, not that it is listening.
        const std::string command = "'" + program.string() + "' --root '" + root.string() +
                                    "' --port 0 --user bench --password bench --app bench >'" +
                                    log_.string() + "' 2>&1 & echo $! >'" + pid_file_.string() +
                                    "'";
        if (std::system(command.c_str()) != 0) {
            throw std::runtime_error("cannot start " + program.string());
        }
        for (int attempt = 0; attempt < 500 && port_ == 0; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ifstream log(log_);
            std::string word;
            // The log is opened fresh on each attempt, so a half-written first line just leaves
            // port_ at 0 until a later look.
            if (log >> word && word == "listening" && log >> word && word == "on") {
                log >> port_;
            }
        }
        if (port_ == 0) {
            Stop();
            throw std::runtime_error("the central server did not start");
        }
    }
    ~CentralServerProcess() { Stop(); }
    CentralServerProcess(const CentralServerProcess&) = delete;
    CentralServerProcess& operator=(const CentralServerProcess&) = delete;

    int Port() const { return port_; }

    // The server of the build that holds the running benchmark program.
    static std::filesystem::path ProgramOfThisBuild() {
        // Example: a benchmark at build/bench/fetch_all resolves to
        // build/tools/central-server/central-server.
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        return self.parent_path().parent_path() / "tools" / "central-server" / "central-server";
    }

  private:
    void Stop() {
        std::ifstream pid(pid_file_);
        std::string number;
        if (pid >> number) {
            // "; true" makes the shell status 0 even when the process has already exited, so the
            // message below appears only if the shell itself fails.
            const std::string command = "kill " + number + " 2>/dev/null; true";
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "could not stop the central server\n");
            }
        }
    }

    std::filesystem::path log_;
    std::filesystem::path pid_file_;
    int port_ = 0;
};

}  // namespace px3::bench
