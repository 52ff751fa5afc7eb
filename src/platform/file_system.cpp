#include "platform/file_system.h"

#include <utility>

namespace px3 {

namespace {

std::function<bool(std::size_t)>& SaveFaultHook() {
    static std::function<bool(std::size_t)> hook;
    return hook;
}

}  // namespace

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
    return SaveFaultHook() && SaveFaultHook()(written);
}

}  // namespace px3
