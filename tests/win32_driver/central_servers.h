#pragma once

#include <string>

// The central servers of the test run (the fixture central_servers) as a test program under Wine
// meets them.
namespace px3::uitest {

// The port of the server of this name (PX3_CENTRAL_SERVER_<NAME>); 0 when the run has none.
int CentralServerPort(const std::string& name);
// A file of a folder that the servers serve ("client", "big"), as this process reaches it;
// relativePath with "/" between folder names.
std::string ServedFile(const std::string& folder, const std::string& relativePath);

}  // namespace px3::uitest
