/*
 * Holds the platform-neutral parts of the file operations. It derives the executable's folder,
 * builds the failure exceptions, and keeps the process-wide fault hook that SaveFile consults
 * before each piece.
 */
#include "platform/file_system.h"

#include <utility>

#include "base/gbk_path.h"

namespace px3 {

namespace {

// A function-local static, so the hook is built on first use whatever the order of static
// initialisation.
std::function<bool(std::size_t)>& SaveFaultHook() {
    static std::function<bool(std::size_t)> hook;
    return hook;
}

}  // namespace

std::string FileSystem::ExecutableFolder() {
    const std::string path = ExecutablePath();
    const std::size_t separator = LastPathSeparator(path);
    if (separator == std::string::npos) {
        return std::string();
    }
    // A root keeps its separator: "C:\" and "/", not the drive-relative "C:" or nothing.
    const bool isRoot = separator == 0 || path[separator - 1] == ':';
    // Example: "C:\tools\px.exe" gives "C:\tools", "C:\px.exe" gives "C:\", and "/px" gives "/".
    return path.substr(0, isRoot ? separator + 1 : separator);
}

Exception CannotCreateFileError(std::string_view path) {
    return Exception("Cannot create file " + std::string(path));
}

Exception StreamWriteError() {
    return Exception("Stream write error");
}

EInOutError FolderCreateError(std::string_view path) {
    return EInOutError("I/O error: cannot create folder " + std::string(path));
}

void SetSaveFaultHook(std::function<bool(std::size_t written)> hook) {
    SaveFaultHook() = std::move(hook);
}

bool SaveFaultAt(std::size_t written) {
    // Without a hook set, no fault is injected.
    return SaveFaultHook() && SaveFaultHook()(written);
}

}  // namespace px3
