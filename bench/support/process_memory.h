#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace px3::bench {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
inline int64_t ProcessMemory(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream value(line.substr(field.size() + 1));
            int64_t kilobytes = 0;
            value >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

// Sets the peak resident size back to the current one.
inline void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace px3::bench
