#include "win32_driver/central_servers.h"

#include <cstdlib>

namespace px3::uitest {

int CentralServerPort(const std::string& name) {
    const char* port = std::getenv(("PX3_CENTRAL_SERVER_" + name).c_str());
    return port == nullptr ? 0 : std::atoi(port);
}

std::string ServedFile(const std::string& folder, const std::string& relativePath) {
    // The servers run natively: their folders are reached through Wine's drive Z:.
    const char* roots = std::getenv("PX3_CENTRAL_SERVER_ROOTS");
    return std::string("Z:") + (roots == nullptr ? "" : roots) + "/" + folder + "/" + relativePath;
}

}  // namespace px3::uitest
