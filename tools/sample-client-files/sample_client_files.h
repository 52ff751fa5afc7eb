#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "sample-client-files/binary_like_content.h"

namespace px3 {

// One file of the sample client file set.
struct SampleClientFile {
    // Relative path with "/" between folder names, as the bytes stored in the file system (the
    // Chinese name in GBK).
    std::string path;
    ContentKind kind;
    std::size_t size;
};

// The sample set, about 20 MiB: PX3.EXE, DLL-like files, folders three levels deep, a file with a
// Chinese name, a zero-byte file. In the server's order (sorted by name), each folder's parent
// holds an earlier file, since the wizard creates only one missing folder level per file.
const std::vector<SampleClientFile>& SampleClientFiles();

// The content of a file of the set.
std::string SampleContent(const SampleClientFile& file);

// Writes the whole set under root, creating the folders it needs.
void WriteSampleClientFiles(const std::filesystem::path& root);

}  // namespace px3
