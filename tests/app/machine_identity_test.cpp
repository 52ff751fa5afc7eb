#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/fake_management_service.h"
#include "app/machine_identity.h"
#include "app/machine_identity_text.h"

namespace px3 {
namespace {

using Value = ManagementValue;

TEST(MachineIdentityText, DecodesHexadecimalSerialsSwappingTheBytesOfEveryPair) {
    const struct {
        std::string serial;
        std::string decoded;
    } cases[] = {
        {"42414443", "ABCD"},
        {"4241444", "AB"},  // an odd last character is dropped
        {"424144", "AB"},   // an odd last byte is dropped
        {"6a6B", "kj"},     // both letter cases are hexadecimal
        {"2020202057202d44435756413231343336353837", "     WD-WCAV12345678"},
        {"WD-WCAV12345678", "WD-WCAV12345678"},  // not hexadecimal: as read
        {"4241G3", "4241G3"},
        {"", ""},
        {"0041", std::string("A\0", 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeDriveSerial(c.serial), c.decoded) << c.serial;
    }
}

TEST(MachineIdentityText, NormalisesDriveModels) {
    const struct {
        std::string model;
        std::string normalised;
    } cases[] = {
        {"ATA WDC WD5000 ATA Device", " WDC WD5000 "},
        {"WDC WD5000AAKX-00ERMA0 ATA Device", "WDC WD5000AAKX-00ERMA0 "},
        {"ATA ST500DM002-1BD14 SCSI Disk Device", " ST500DM002-1BD14 "},
        {"Samsung SSD 860 EVO 500GB", "Samsung SSD 860 EVO 500GB"},
        {"ata Disk ata device", "ata Disk "},  // only an upper-case "ATA" is dropped in front
        {"Disk SCSI DISK DEVICE ATA DEVICE", "Disk "},
        {"ATA", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormaliseDriveModel(c.model), c.normalised) << c.model;
    }
}

TEST(MachineIdentityText, DeviceSerialAddsOneBillionBelowOneBillion) {
    const struct {
        int32_t number;
        std::string serial;
    } cases[] = {
        {123, "1000000123"},
        {0, "1000000000"},
        {999999999, "1999999999"},
        {1000000000, "1000000000"},
        {2147483647, "2147483647"},
        {-5, "999999995"},
        {-2147483647 - 1, "-1147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceSerialOf(c.number), c.serial) << c.number;
    }
}

// A boot disk's drive object and the device number its model and serial give (computed apart).
struct DriveCase {
    const char* what;
    FakeManagementService::Properties drive;
    int32_t deviceNumber;
    std::string deviceSerial;
};

std::vector<DriveCase> DriveCases() {
    const std::string longModel = [] {
        std::string model;
        for (int i = 0; i < 12; ++i) {
            model += "Samsung SSD 860 EVO 500GB";
        }
        return model;
    }();
    return {
        {"hexadecimal serial",
         {{"Model", Value::Scalar("WDC WD5000AAKX-00ERMA0 ATA Device")},
          {"SerialNumber", Value::Scalar("2020202057202d44435756413231343336353837")}},
         179741661,
         "1179741661"},
        {"plain serial",
         {{"Model", Value::Scalar("Samsung SSD 860 EVO 500GB")},
          {"SerialNumber", Value::Scalar("S3Z9NB0K123456A")}},
         215408361,
         "1215408361"},
        {"SCSI model, serial with blanks",
         {{"Model", Value::Scalar("ATA ST500DM002-1BD14 SCSI Disk Device")},
          {"SerialNumber", Value::Scalar("            Z3T4ABCD")}},
         35868015,
         "1035868015"},
        {"null serial: the signature",
         {{"Model", Value::Scalar("ST1000DM003-1CH162")},
          {"SerialNumber", Value::Null()},
          {"Signature", Value::Scalar("-1526726742")}},
         54938413,
         "1054938413"},
        {"no serial, no signature",
         {{"Model", Value::Scalar("Samsung SSD 860 EVO 500GB")}},
         71513117,
         "1071513117"},
        {"null model, empty serial",
         {{"Model", Value::Null()}, {"SerialNumber", Value::Scalar("")}},
         824010,
         "1000824010"},
        {"arrays give their first element",
         {{"Model", Value::Array({"WDC WD10EZEX-08WN4A0", "x"})},
          {"SerialNumber", Value::Array({"WD-WCC6Y1234567", "y"})}},
         132362598,
         "1132362598"},
        {"a sum that wraps",
         {{"Model", Value::Scalar(longModel)}, {"SerialNumber", Value::Scalar("S3Z9NB0K123456A")}},
         -764328647,
         "235671353"},
    };
}

constexpr char kOsQuery[] = "select * from Win32_OperatingSystem";
constexpr char kPartitionQuery[] =
    "Select DeviceID, SystemName From Win32_DiskPartition Where Bootable = True";
constexpr char kComputerQuery[] = "Select Name From Win32_ComputerSystem";
constexpr char kDriveQuery[] =
    R"(select * from Win32_DiskDrive Where DeviceID="\\\\.\\PHYSICALDRIVE0")";

std::string LinkQuery(const std::string& reference) {
    return "Select Antecedent From Win32_DiskDriveToDiskPartition Where Dependent='" + reference +
           "'";
}

FakeManagementService::Properties WindowsOs() {
    return {{"Caption", Value::Scalar("Microsoft Windows 10 Pro ")},
            {"OSArchitecture", Value::Scalar("64-bit")}};
}

// The answers of a Windows PC named DESKTOP-7Q2K1 that boots from the given drive (none: the drive
// query finds nothing).
void AnswerAsWindows(FakeManagementService& service,
                     std::optional<FakeManagementService::Properties> drive) {
    service.Answer(kOsQuery, WindowsOs());
    service.Answer(kPartitionQuery, {{"DeviceID", Value::Scalar("Disk #0, Partition #0")},
                                     {"SystemName", Value::Scalar("DESKTOP-7Q2K1")}});
    service.Answer(
        LinkQuery(
            R"(\\\\DESKTOP-7Q2K1\\root\\cimv2:Win32_DiskPartition.DeviceID="Disk #0, Partition #0")"),
        {{"Antecedent",
          Value::Scalar(
              R"(\\DESKTOP-7Q2K1\root\cimv2:Win32_DiskDrive.DeviceID="\\\\.\\PHYSICALDRIVE0")")}});
    if (drive) {
        service.Answer(kDriveQuery, std::move(*drive));
    }
}

TEST(CollectMachineInfo, WindowsAnswersGiveTheBootDiskIdentity) {
    for (const DriveCase& c : DriveCases()) {
        FakeManagementService service;
        AnswerAsWindows(service, c.drive);
        MachineInfo info;
        CollectMachineInfo(service, info);
        EXPECT_EQ(info.OsDescription, "Microsoft Windows 10 Pro 64-bit") << c.what;
        EXPECT_EQ(info.DeviceNumber, c.deviceNumber) << c.what;
        EXPECT_EQ(info.DeviceSerial, c.deviceSerial) << c.what;
    }
}

TEST(CollectMachineInfo, WindowsNeedsNoFallbackQuery) {
    FakeManagementService service;
    AnswerAsWindows(service, DriveCases().front().drive);
    MachineInfo info;
    CollectMachineInfo(service, info);
    EXPECT_EQ(
        service.Queries(),
        (std::vector<std::string>{
            kOsQuery, kPartitionQuery,
            LinkQuery(
                R"(\\\\DESKTOP-7Q2K1\\root\\cimv2:Win32_DiskPartition.DeviceID="Disk #0, Partition #0")"),
            kDriveQuery}));
}

// Wine: no SystemName on partitions, a reference compared as written, and references in other
// letter cases.
TEST(CollectMachineInfo, WineShapedAnswersReachTheBootDisk) {
    FakeManagementService service;
    service.Answer(kOsQuery, {{"Caption", Value::Scalar("Microsoft Windows 7 Professional")},
                              {"OSArchitecture", Value::Scalar("64-bit")}});
    service.Answer(kPartitionQuery, {{"DeviceID", Value::Scalar("Disk #0, Partition #0")}});
    service.Answer(kComputerQuery, {{"Name", Value::Scalar("VM")}});
    const std::string wineLinkQuery =
        LinkQuery(R"(\\VM\root\cimv2:Win32_DiskPartition.DeviceID="Disk #0, Partition #0")");
    service.Answer(
        wineLinkQuery,
        {{"Antecedent",
          Value::Scalar(R"(\\VM\ROOT\CIMV2:Win32_DiskDrive.DeviceId="\\\\.\\PHYSICALDRIVE0")")}});
    service.Answer(kDriveQuery, {{"Model", Value::Scalar("Wine Disk Drive")},
                                 {"SerialNumber", Value::Scalar("WINEHDISK")}});
    MachineInfo info;
    CollectMachineInfo(service, info);
    EXPECT_EQ(info.OsDescription, "Microsoft Windows 7 Professional 64-bit");
    EXPECT_EQ(info.DeviceNumber, 30452859);
    EXPECT_EQ(info.DeviceSerial, "1030452859");
    EXPECT_EQ(
        service.Queries(),
        (std::vector<std::string>{
            kOsQuery, kPartitionQuery, kComputerQuery,
            LinkQuery(
                R"(\\\\VM\\root\\cimv2:Win32_DiskPartition.DeviceID="Disk #0, Partition #0")"),
            wineLinkQuery, kDriveQuery}));
}

TEST(CollectMachineInfo, QuotesInTheReferenceAreDoubled) {
    FakeManagementService service;
    service.Answer(kOsQuery, WindowsOs());
    service.Answer(kPartitionQuery, {{"DeviceID", Value::Scalar("Disk #0, Partition #0")},
                                     {"SystemName", Value::Scalar("O'NEIL")}});
    MachineInfo info;
    CollectMachineInfo(service, info);
    ASSERT_GE(service.Queries().size(), 3u);
    EXPECT_EQ(
        service.Queries()[2],
        LinkQuery(
            R"(\\\\O''NEIL\\root\\cimv2:Win32_DiskPartition.DeviceID="Disk #0, Partition #0")"));
}

TEST(CollectMachineInfo, NoDriveFoundGivesDeviceNumberZero) {
    FakeManagementService noDrive;
    AnswerAsWindows(noDrive, std::nullopt);
    FakeManagementService noPartition;
    noPartition.Answer(kOsQuery, WindowsOs());
    const struct {
        FakeManagementService* service;
        std::string driveQuery;
    } cases[] = {
        {&noDrive, kDriveQuery},
        {&noPartition, "select * from Win32_DiskDrive Where DeviceID="},
    };
    for (const auto& c : cases) {
        MachineInfo info;
        CollectMachineInfo(*c.service, info);
        EXPECT_EQ(info.DeviceNumber, 0);
        EXPECT_EQ(info.DeviceSerial, "1000000000");
        EXPECT_EQ(c.service->Queries().back(), c.driveQuery);
    }
}

TEST(CollectMachineInfo, OsDescriptionTakesTheCaptionAndArchitecture) {
    const struct {
        FakeManagementService::Properties os;
        std::string description;
    } cases[] = {
        {{{"Caption", Value::Scalar("  Microsoft Windows XP Professional ")}},
         "Microsoft Windows XP Professional"},
        {{{"Caption", Value::Array({"Windows 8", "x"})},
          {"OSArchitecture", Value::Scalar("32-bit")}},
         "Windows 8 32-bit"},
        {{{"OSArchitecture", Value::Scalar("64-bit")}}, ""},
    };
    for (const auto& c : cases) {
        FakeManagementService service;
        service.Answer(kOsQuery, c.os);
        MachineInfo info;
        CollectMachineInfo(service, info);
        EXPECT_EQ(info.OsDescription, c.description);
    }
}

TEST(CollectMachineInfo, WithoutOsDescriptionNothingElseIsAsked) {
    FakeManagementService refused;
    refused.RefuseConnecting();
    FakeManagementService failing;
    failing.Refuse(kOsQuery);
    FakeManagementService empty;
    for (FakeManagementService* service : {&refused, &failing, &empty}) {
        MachineInfo info;
        CollectMachineInfo(*service, info);
        EXPECT_EQ(info.OsDescription, "");
        EXPECT_EQ(info.DeviceNumber, 0);
        EXPECT_EQ(info.DeviceSerial, "");
        EXPECT_LE(service->Queries().size(), 1u);
    }
}

TEST(CollectMachineInfo, AFailingBootDiskQueryEndsWithItsError) {
    FakeManagementService service;
    AnswerAsWindows(service, DriveCases().front().drive);
    service.Refuse(kDriveQuery);
    MachineInfo info;
    try {
        CollectMachineInfo(service, info);
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid query");
    }
    EXPECT_EQ(info.OsDescription, "Microsoft Windows 10 Pro 64-bit");
    EXPECT_EQ(info.DeviceSerial, "");
}

}  // namespace
}  // namespace px3
