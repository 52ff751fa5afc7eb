#include "app/machine_identity.h"

#include <optional>

#include "app/machine_identity_text.h"
#include "base/exception.h"
#include "base/text.h"

namespace px3 {

namespace {

constexpr std::string_view kThisComputer = ".";
constexpr std::string_view kNamespace = "root\\cimv2";
constexpr char kUnreadable[] = "error";

// The operating system's texts: null or empty gives empty text, an array its first element.
std::string OsText(const ManagementValue& value) {
    return value.texts.empty() ? std::string() : value.texts.front();
}

// The drive's texts: a missing, null or empty value gives "error", an array its first element.
std::string DriveText(const std::optional<ManagementValue>& value) {
    if (!value || value->texts.empty() || value->texts.front().empty()) {
        return kUnreadable;
    }
    return value->texts.front();
}

// Any other property: its one value, empty for null; fails when it is missing or an array.
std::string DirectText(std::string_view name, const std::optional<ManagementValue>& value) {
    if (!value || value->kind == ManagementValue::Kind::kArray) {
        throw Exception("The management service gives no text for the property " +
                        std::string(name));
    }
    return OsText(*value);
}

std::string DirectText(ManagementObject& object, std::string_view name) {
    return DirectText(name, object.Property(name));
}

// A text literal of the query language: between single quotes, single quotes inside doubled.
std::string QuotedText(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return quoted + "'";
}

std::size_t FindIgnoringCase(std::string_view text, std::string_view part) {
    return UpperCaseAscii(text).find(UpperCaseAscii(part));
}

std::string OsDescriptionOf(ManagementService& service) {
    try {
        const auto connection = service.ConnectServer(kThisComputer, kNamespace);
        const auto system = connection->FirstObject("select * from Win32_OperatingSystem");
        const std::optional<ManagementValue> caption =
            system ? system->Property("Caption") : std::nullopt;
        if (!caption) {
            return std::string();
        }
        std::string description(Trim(OsText(*caption)));
        if (const std::optional<ManagementValue> architecture =
                system->Property("OSArchitecture")) {
            description += " " + OsText(*architecture);
        }
        return description;
    } catch (...) {
        return std::string();
    }
}

struct BootPartition {
    std::string systemName;
    std::string deviceId;
};

BootPartition BootPartitionOf(ManagementConnection& connection) {
    const auto partition = connection.FirstObject(
        "Select DeviceID, SystemName From Win32_DiskPartition Where Bootable = True");
    if (!partition) {
        return {};
    }
    BootPartition boot;
    boot.deviceId = DirectText(*partition, "DeviceID");
    const std::optional<ManagementValue> systemName = partition->Property("SystemName");
    if (systemName) {
        boot.systemName = DirectText("SystemName", systemName);
    } else {
        // Wine's partitions have no SystemName. On Windows it is the computer's name, which the
        // computer system object carries as well.
        const auto computer = connection.FirstObject("Select Name From Win32_ComputerSystem");
        boot.systemName = computer ? DirectText(*computer, "Name") : std::string();
    }
    return boot;
}

std::string AntecedentOf(ManagementConnection& connection, const BootPartition& boot) {
    const std::string query =
        "Select Antecedent From Win32_DiskDriveToDiskPartition Where Dependent=";
    const std::string partitionKey = "Win32_DiskPartition.DeviceID=\"" + boot.deviceId + "\"";
    auto link = connection.FirstObject(
        query + QuotedText(R"(\\\\)" + boot.systemName + R"(\\root\\cimv2:)" + partitionKey));
    if (!link) {
        // Wine compares the reference as the literal is written, without reading its "\\" as
        // one backslash. Windows finds the link with the first form.
        link = connection.FirstObject(
            query + QuotedText(R"(\\)" + boot.systemName + R"(\root\cimv2:)" + partitionKey));
    }
    return link ? DirectText(*link, "Antecedent") : std::string();
}

// The drive's identifier as a quoted literal: what remains of the antecedent without the
// reference's leading part.
std::string DriveIdentifierOf(std::string antecedent, std::string_view systemName) {
    const std::string leadingPart =
        R"(\\)" + std::string(systemName) + R"(\root\cimv2:Win32_DiskDrive.DeviceID=)";
    std::size_t at = antecedent.find(leadingPart);
    if (at == std::string::npos) {
        // Wine writes the reference in other letter cases ("\ROOT\CIMV2", "DeviceId").
        at = FindIgnoringCase(antecedent, leadingPart);
    }
    if (at != std::string::npos) {
        antecedent.erase(at, leadingPart.size());
    }
    return antecedent;
}

int32_t BootDiskNumber(ManagementService& service) {
    const auto connection = service.ConnectServer(kThisComputer, kNamespace);
    const BootPartition boot = BootPartitionOf(*connection);
    const std::string driveIdentifier =
        DriveIdentifierOf(AntecedentOf(*connection, boot), boot.systemName);
    const auto drive =
        connection->FirstObject("select * from Win32_DiskDrive Where DeviceID=" + driveIdentifier);
    std::string model;
    std::string serial;
    if (drive) {
        model = DriveText(drive->Property("Model"));
        const std::optional<ManagementValue> serialNumber = drive->Property("SerialNumber");
        serial = DriveText(serialNumber);
        serial = !serialNumber || serial == kUnreadable ? DriveText(drive->Property("Signature"))
                                                        : DecodeDriveSerial(serial);
    }
    return DeviceNumberOf(model, serial);
}

}  // namespace

void CollectMachineInfo(ManagementService& service, MachineInfo& info) {
    info.OsDescription = OsDescriptionOf(service);
    if (info.OsDescription.empty()) {
        return;
    }
    info.DeviceNumber = BootDiskNumber(service);
    info.DeviceSerial = DeviceSerialOf(info.DeviceNumber);
}

}  // namespace px3
