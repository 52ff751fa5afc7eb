#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/exception.h"

namespace px3 {

// A folder that the file system refused to create.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

// The file operations of the tool. Paths are GBK byte strings with "\" between folder names; the
// POSIX implementation takes "/" as well and reads every "\" as "/".
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Whether a file (not a folder) exists at path.
    virtual bool FileExists(const std::string& path) = 0;
    virtual bool FolderExists(const std::string& path) = 0;

    // Creates the folder at path; its parent must exist. Fails with FolderCreateError.
    virtual void CreateFolder(const std::string& path) = 0;

    // The full path of the running executable.
    virtual std::string ExecutablePath() = 0;

    // The folder of the running executable, without a trailing separator unless it is a root
    // ("C:\", "/").
    std::string ExecutableFolder();

    // Creates or replaces the file at path with bytes, safely: they go to a temporary file in the
    // same folder, which replaces the file only once it is complete and flushed to the disk. On
    // failure the old file is as it was and no temporary file is left. Fails with
    // CannotCreateFileError when the file cannot be created or replaced, StreamWriteError when
    // writing or flushing fails.
    virtual void SaveFile(const std::string& path, std::string_view bytes) = 0;
};

// The system's file operations.
FileSystem& SystemFileSystem();

// The failures of the file operations, for the system's implementation and for fakes alike.
Exception CannotCreateFileError(std::string_view path);  // "Cannot create file PATH"
Exception StreamWriteError();                            // "Stream write error"
EInOutError FolderCreateError(std::string_view path);    // "I/O error: cannot create folder PATH"

// SaveFile writes its bytes in pieces of at most this size.
constexpr std::size_t kSavePieceSize = std::size_t{1} << 20;

// Fault injection for tests: before each piece, SaveFile asks the hook (when one is set) with the
// number of bytes already written; true makes that write fail as a full disk would.
void SetSaveFaultHook(std::function<bool(std::size_t written)> hook);
bool SaveFaultAt(std::size_t written);

}  // namespace px3
