/*
 * Wraps a path prepared beforehand in a ClientFolder, skipping the constructor's setup.
 */
#include "win32_driver/product_process.h"

namespace px3::uitest {

ClientFolder ClientFolder::Existing(const std::string& path) {
    ClientFolder folder;
    folder.path_ = path;
    return folder;
}

}  // namespace px3::uitest
