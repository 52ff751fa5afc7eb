#include "sample-client-files/sample_client_files.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace px3 {

namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

// FNV-1a of the path: each file's content has a seed of its own, the same on every machine.
std::uint64_t SeedOf(const std::string& path) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : path) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

const std::vector<SampleClientFile>& SampleClientFiles() {
    static const std::vector<SampleClientFile> files = {
        {"PX3.EXE", ContentKind::kProgram, 6 * kMiB + 123 * kKiB},
        {"PX3Core.dll", ContentKind::kProgram, 3 * kMiB + 77},
        {"PX3Report.dll", ContentKind::kProgram, 2 * kMiB + 512 * kKiB},
        {"Bin/DBAccess.dll", ContentKind::kProgram, 2 * kMiB + 333 * kKiB},
        {"Bin/Net/Messaging.dll", ContentKind::kProgram, 1 * kMiB + 700 * kKiB},
        {"Bin/Net/Plugins/Ledger.bpl", ContentKind::kProgram, 1 * kMiB + 5},
        {"Reports/Daily.fr3", ContentKind::kText, 400 * kKiB},
        {"Reports/Monthly.fr3", ContentKind::kText, 600 * kKiB + 1},
        // "Help/使用说明.txt" in GBK.
        {"Help/\xca\xb9\xd3\xc3\xcb\xb5\xc3\xf7.txt", ContentKind::kText, 64 * kKiB + 3},
        {"Config/Default.ini", ContentKind::kText, 2 * kKiB},
        {"Data/Empty.dat", ContentKind::kText, 0},
        // Sorts before the skins' folders, so that the wizard, which creates one missing folder
        // level per file, has made Skins by the time their files come.
        {"Skins/Active.ini", ContentKind::kText, 300},
        {"Skins/Blue/Background.bmp", ContentKind::kBitmap, 1 * kMiB + 100 * kKiB},
        {"Skins/Blue/Buttons.bmp", ContentKind::kBitmap, 900 * kKiB},
        {"Skins/Green/Background.bmp", ContentKind::kBitmap, 1 * kMiB + 100 * kKiB},
    };
    return files;
}

std::string SampleContent(const SampleClientFile& file) {
    return BinaryLikeContent(file.kind, file.size, SeedOf(file.path));
}

void WriteSampleClientFiles(const std::filesystem::path& root) {
    for (const SampleClientFile& file : SampleClientFiles()) {
        const std::filesystem::path path = root / file.path;
        std::filesystem::create_directories(path.parent_path());
        const std::string content = SampleContent(file);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
}

}  // namespace px3
