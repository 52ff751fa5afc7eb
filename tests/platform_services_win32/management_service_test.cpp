/*
 * Checks the Windows management service on the local machine's root\cimv2 namespace. Each fixture
 * test connects in SetUp. FirstObject gives the first result of a query or null when it finds
 * none. Property gives an optional value whose kind and texts carry what was read. Failures throw
 * Exception, carrying the query and the service's code. The last test recomputes the machine
 * identity that CollectMachineInfo derives from the first disk drive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/machine_identity.h"
#include "app/machine_identity_text.h"
#include "base/exception.h"
#include "platform/management_service.h"

namespace px3 {
namespace {

class ManagementServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        connection_ = SystemManagementService().ConnectServer(".", "root\\cimv2");
        // A failed ASSERT in SetUp stops the test body, so connection_ is never used while null.
        ASSERT_TRUE(connection_);
    }

    std::unique_ptr<ManagementConnection> connection_;
};

TEST_F(ManagementServiceTest, ReadsPropertiesOfTheFirstObject) {
    // Caption holds the operating system's name, which contains "Windows".
    const auto system = connection_->FirstObject("select * from Win32_OperatingSystem");
    ASSERT_TRUE(system);
    const std::optional<ManagementValue> caption = system->Property("Caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->kind, ManagementValue::Kind::kScalar);
    ASSERT_EQ(caption->texts.size(), 1u);
    EXPECT_NE(caption->texts[0].find("Windows"), std::string::npos) << caption->texts[0];
    // A missing property gives an empty optional, not an exception.
    EXPECT_FALSE(system->Property("NoSuchProperty"));
}

TEST_F(ManagementServiceTest, ANumberIsReadAsItsDecimalText) {
    const auto drive = connection_->FirstObject("select * from Win32_DiskDrive");
    ASSERT_TRUE(drive);
    const std::optional<ManagementValue> index = drive->Property("Index");
    ASSERT_TRUE(index);
    ASSERT_EQ(index->kind, ManagementValue::Kind::kScalar);
    // Numbers come back as one decimal text; the first drive listed is expected to have index 0.
    EXPECT_EQ(index->texts, std::vector<std::string>{"0"});
}

TEST_F(ManagementServiceTest, AQueryThatFindsNothingGivesNoObject) {
    EXPECT_FALSE(
        connection_->FirstObject("select * from Win32_DiskDrive Where DeviceID=\"no such drive\""));
}

TEST_F(ManagementServiceTest, ARefusedQueryFailsWithTheServiceError) {
    try {
        // A malformed query must throw. The message must hold the query text and the service's
        // code, which begins "0x8004".
        connection_->FirstObject("select from where");
        // Reached only when no exception was thrown.
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("select from where"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("0x8004"), std::string::npos) << e.Message();
    }
}

TEST_F(ManagementServiceTest, AnUnknownNamespaceFailsToConnect) {
    EXPECT_THROW(SystemManagementService().ConnectServer(".", "root\\nowhere"), Exception);
}

// The boot-disk method reaches the drive that the service lists first, on Windows directly and
// under Wine through its fallbacks.
TEST(MachineIdentity, CollectsTheBootDiskIdentity) {
    MachineInfo info;
    CollectMachineInfo(SystemManagementService(), info);
    EXPECT_FALSE(info.OsDescription.empty());
    ASSERT_FALSE(info.DeviceSerial.empty());
    // Skips a leading '-' by adding the bool to begin(). For example, "-4711" has its digits
    // "4711" checked and "47a1" fails.
    EXPECT_TRUE(std::all_of(info.DeviceSerial.begin() + (info.DeviceSerial[0] == '-'),
                            info.DeviceSerial.end(), [](char c) { return c >= '0' && c <= '9'; }))
        << info.DeviceSerial;

    const auto drive = SystemManagementService()
                           .ConnectServer(".", "root\\cimv2")
                           ->FirstObject("select * from Win32_DiskDrive");
    ASSERT_TRUE(drive);
    // at(0) throws instead of reading past an empty list of texts.
    const std::string model = drive->Property("Model")->texts.at(0);
    const std::string serial = drive->Property("SerialNumber")->texts.at(0);
    // Recomputes the number from the first drive's model and decoded serial. CollectMachineInfo
    // must have reached that same drive.
    EXPECT_EQ(info.DeviceNumber, DeviceNumberOf(model, DecodeDriveSerial(serial)))
        << model << " / " << serial;
    EXPECT_EQ(info.DeviceSerial, DeviceSerialOf(info.DeviceNumber));
    // A zero number would mean that no identity was derived.
    EXPECT_NE(info.DeviceNumber, 0);
}

}  // namespace
}  // namespace px3
