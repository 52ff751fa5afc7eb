/*
 * Implements the file system on POSIX: existence checks and folder creation through stat and
 * mkdir, the running program's path through /proc/self/exe, and saving by writing a temporary file
 * beside the target, flushing its data and renaming it over the target. Every path goes through
 * WithForwardSlashes before it reaches a system call. A failed save removes the temporary file and
 * leaves the target as it was.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "base/gbk_path.h"
#include "platform/file_system.h"

namespace px3 {

namespace {

// Writes the bytes in pieces of at most kSavePieceSize and retries a write interrupted by a
// signal; false on any other error, on a write of zero bytes, or when SaveFaultAt reports true for
// the offset reached so far.
bool WriteAll(int descriptor, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        if (SaveFaultAt(written)) {
            return false;
        }
        const std::size_t piece = std::min(bytes.size() - written, kSavePieceSize);
        const ssize_t result = write(descriptor, bytes.data() + written, piece);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        // A write that returns 0 would leave the loop spinning, so it counts as a failure like an
        // error.
        if (result <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// A replaced file keeps its permissions, as it would when written in place.
void TakeModeOf(const std::string& target, int descriptor) {
    // Only a regular file's mode is copied; with no target yet, the temporary file keeps 0666
    // narrowed by the umask.
    struct stat status {};
    if (stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        fchmod(descriptor, status.st_mode & 07777);
    }
}

// Waits until the file's data is on the disk. Only the data: the rename that follows is ordered
// after it by the file system's journal, and committing the journal for every file of a whole
// client set (as fsync does) would cost more than receiving the set.
bool FlushData(int descriptor) {
    constexpr unsigned int kWriteAndWait =
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    if (sync_file_range(descriptor, 0, 0, kWriteAndWait) == 0) {
        return true;
    }
    // Those three errors mark sync_file_range as unusable for this descriptor, so fdatasync
    // flushes instead; any other error fails.
    return (errno == EINVAL || errno == ENOSYS || errno == ESPIPE) && fdatasync(descriptor) == 0;
}

class PosixFileSystem : public FileSystem {
  public:
    bool FileExists(const std::string& path) override {
        struct stat status {};
        // Anything that is not a folder counts as a file, and stat follows symbolic links.
        return stat(WithForwardSlashes(path).c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
    }

    bool FolderExists(const std::string& path) override {
        struct stat status {};
        return stat(WithForwardSlashes(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }

    void CreateFolder(const std::string& path) override {
        // The 0777 mode is narrowed by the umask; a folder that already exists also throws.
        if (mkdir(WithForwardSlashes(path).c_str(), 0777) != 0) {
            throw FolderCreateError(path);
        }
    }

    std::string ExecutablePath() override {
        // readlink neither ends the text with a null nor reports a cut, so a result that fills the
        // buffer is read again with twice the room: a 300-byte path gives 256 first, then 300 in
        // 512 bytes, and the buffer is cut to 300.
        std::string buffer(256, '\0');
        for (;;) {
            const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (length < 0) {
                return "./unknown";
            }
            if (static_cast<std::size_t>(length) < buffer.size()) {
                buffer.resize(static_cast<std::size_t>(length));
                return buffer;
            }
            buffer.resize(buffer.size() * 2);
        }
    }

    void SaveFile(const std::string& path, std::string_view bytes) override {
        const std::string target = WithForwardSlashes(path);
        // The temporary file sits in the target's folder so rename stays within one file system,
        // and the process id keeps two processes apart: "/data/a.ini" is written as
        // "/data/a.ini.~1234.tmp".
        const std::string temporary = target + ".~" + std::to_string(getpid()) + ".tmp";
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor < 0) {
            throw CannotCreateFileError(path);
        }
        TakeModeOf(target, descriptor);
        const bool written = WriteAll(descriptor, bytes) && FlushData(descriptor);
        // close runs even after a failed write, so the descriptor is always released, and a
        // failing close also counts as a write error.
        if (close(descriptor) != 0 || !written) {
            unlink(temporary.c_str());
            throw StreamWriteError();
        }
        // rename replaces the target in one step, so readers see the old file or the whole new
        // one.
        if (rename(temporary.c_str(), target.c_str()) != 0) {
            unlink(temporary.c_str());
            throw CannotCreateFileError(path);
        }
    }
};

}  // namespace

FileSystem& SystemFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

}  // namespace px3
