#pragma once

#include <cstdint>
#include <string>

#include "platform/management_service.h"

namespace px3 {

// The identity of the PC the tool runs on.
struct MachineInfo {
    std::string DeviceSerial;   // empty until collected, and when no DeviceNumber could be made
    int32_t DeviceNumber = 0;   // hash of the boot disk's model and serial
    std::string OsDescription;  // the operating system's caption and architecture
};

// Fills info through the management service: the operating system's description (empty on any
// failure), and when there is one, the device number of the boot disk and the device serial.
// Fails with the service's Exception when connecting or a query of the boot disk fails.
void CollectMachineInfo(ManagementService& service, MachineInfo& info);

}  // namespace px3
