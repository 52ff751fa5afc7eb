/*
 * Implements FileSystem on the ANSI Win32 file API. SaveFile writes the bytes to a temporary file
 * beside the target and flushes it; only then does it move the temporary file over the target, so
 * a failed save leaves the old file as it was. WriteAll writes in pieces and stops early when
 * SaveFaultAt returns true for the offset reached.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "base/gbk_path.h"
#include "platform/file_system.h"

namespace px3 {

namespace {

// At most kSavePieceSize bytes go to each WriteFile call. A call that writes nothing counts as a
// failure, so the loop cannot spin.
bool WriteAll(HANDLE file, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        if (SaveFaultAt(written)) {
            return false;
        }
        const auto piece = static_cast<DWORD>(std::min(bytes.size() - written, kSavePieceSize));
        DWORD done = 0;
        if (!WriteFile(file, bytes.data() + written, piece, &done, nullptr) || done == 0) {
            return false;
        }
        written += done;
    }
    return true;
}

class Win32FileSystem : public FileSystem {
  public:
    bool FileExists(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool FolderExists(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    void CreateFolder(const std::string& path) override {
        if (!CreateDirectoryA(path.c_str(), nullptr)) {
            throw FolderCreateError(path);
        }
    }

    // GetModuleFileNameA returns the full buffer size when the path was cut short, so the buffer
    // doubles until the length fits below that size. Example: a 300-character path in 260 bytes
    // returns 260, and the call is retried with 520.
    std::string ExecutablePath() override {
        std::string buffer(MAX_PATH, '\0');
        for (;;) {
            const DWORD length =
                GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
            if (length < buffer.size()) {
                buffer.resize(length);
                return buffer;
            }
            buffer.resize(buffer.size() * 2);
        }
    }

    void SaveFile(const std::string& path, std::string_view bytes) override {
        // The process id in the name keeps two processes that save the same path from sharing one
        // temporary file.
        const std::string temporary = path + ".~" + std::to_string(GetCurrentProcessId()) + ".tmp";
        const HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            throw CannotCreateFileError(path);
        }
        const bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
        // The handle is closed even when writing failed, before the temporary file is deleted.
        if (!CloseHandle(file) || !written) {
            DeleteFileA(temporary.c_str());
            throw StreamWriteError();
        }
        // MOVEFILE_WRITE_THROUGH makes the call return only after the move is flushed to disk.
        if (!MoveFileExA(temporary.c_str(), path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            DeleteFileA(temporary.c_str());
            throw CannotCreateFileError(path);
        }
    }
};

}  // namespace

FileSystem& SystemFileSystem() {
    static Win32FileSystem fileSystem;
    return fileSystem;
}

}  // namespace px3
