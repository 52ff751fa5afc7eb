/*
 * Writes a reproducible set of count files under root whose sizes add up to exactly total bytes,
 * placing file i as File<i>.dat in Folder<i % 7>, so the files spread over Folder0 to Folder6.
 */
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "file_like_data.h"

namespace px3::bench {

// A client file set of count files of varied sizes, total bytes in all, in a few folders.
inline void WriteClientFiles(const std::filesystem::path& root, std::size_t count,
                             std::size_t total) {
    // A fixed seed gives the same sizes and contents on every run; the same generator also feeds
    // AppendFileLikeData.
    std::mt19937_64 random(20240601);
    std::vector<double> weights(count);
    double sum = 0;
    for (double& weight : weights) {
        // Each weight lies between 0.2 and 2.198, so the largest file is at most about 11 times
        // the smallest.
        weight = 0.2 + static_cast<double>(random() % 1000) / 500.0;
        sum += weight;
    }
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The last file takes whatever the truncated shares of the others left, so the sizes sum
        // to total exactly.
        const std::size_t size =
            i + 1 == count ? total - written : static_cast<std::size_t>(weights[i] / sum * total);
        const std::filesystem::path folder = root / ("Folder" + std::to_string(i % 7));
        std::filesystem::create_directories(folder);
        std::string data;
        AppendFileLikeData(data, size, random);
        std::ofstream(folder / ("File" + std::to_string(i) + ".dat"), std::ios::binary)
            .write(data.data(), static_cast<std::streamsize>(data.size()));
        written += size;
    }
}

}  // namespace px3::bench
