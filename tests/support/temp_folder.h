#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace px3::testing {

// A folder of its own under the system's temporary folder, removed with everything in it. Its
// name is random, so that test runs side by side never share one.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("px3_test_" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes a file at a path relative to the folder ("/" between parts), creating its folders.
    void Write(const std::string& relative, const std::string& content) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(File(relative), std::ios::binary) << content;
    }

    // The bytes of a file at a path relative to the folder; empty when it cannot be read.
    std::string Read(const std::string& relative) const {
        std::ifstream in(File(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    // The file's path as the program under test spells it: narrow text in the system's code page
    // (a std::filesystem::path would read a GBK name differently on Windows).
    std::string File(const std::string& relative) const { return path_.string() + "/" + relative; }

    std::filesystem::path path_;
};

}  // namespace px3::testing
