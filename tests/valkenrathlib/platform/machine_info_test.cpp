/*
 * Checks that the machine info object asks the currently installed system on each call. One
 * reference is kept while the process-wide system changes from inert to a stub with two drives and
 * back, which leaves the inert one for later tests.
 */
#include "platform/machine_info.h"

#include "platform/hardware_info.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CTwoDrives : public CNullHardwareInfo
{
public:
    std::string GetFixedDrive(int index) const override { return index == 1 ? "/home" : index == 0 ? "/" : ""; }
    int GetFixedDriveCount() const override { return 2; }
    // Cut to 32 bits, 6 GiB would read as 2 GiB, so a narrowed value cannot match.
    std::uint64_t GetTotalPhysicalMemory() const override { return 6ULL << 30; }
};

class CTwoDrivesSystem : public CNullSystem
{
public:
    CHardwareInfo* GetHardwareInfo() override { return &m_Facts; }
    CTwoDrives m_Facts;
};

TEST(MachineInfo, AnswersFromTheInstalledSystem)
{
    // The inert system answers nothing.
    CSystem::SetInstance(nullptr);
    CMachineInfo& info = GetMachineInfo();
    EXPECT_EQ(info.GetFixedDriveCount(), 0);
    EXPECT_EQ(info.GetFixedDriveName(0), "");
    EXPECT_EQ(info.GetFreeDiskSpace(0), 0u);
    EXPECT_EQ(info.GetTotalPhysicalMemory(), 0u);

    CSystem::SetInstance(std::make_unique<CTwoDrivesSystem>());
    EXPECT_EQ(&GetMachineInfo(), &info);
    EXPECT_EQ(info.GetFixedDriveCount(), 2);
    EXPECT_EQ(info.GetFixedDriveName(1), "/home");
    // More than 32 bits of memory are kept.
    EXPECT_EQ(info.GetTotalPhysicalMemory(), 6ULL << 30);
    CSystem::SetInstance(nullptr);
    // Falling from 2 back to 0 shows that the count was not cached.
    EXPECT_EQ(info.GetFixedDriveCount(), 0);
}
} // namespace
