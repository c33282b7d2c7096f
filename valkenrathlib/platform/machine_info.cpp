// The machine information service over the system's hardware facts.

#include "platform/machine_info.h"

#include "platform/hardware_info.h"
#include "platform/system.h"

namespace
{
// Caches nothing: a drive count and a later name are separate queries, so an index may belong to
// other drives if the system is replaced in between.
class CSystemMachineInfo : public CMachineInfo
{
public:
    std::string GetFixedDriveName(int index) const override { return Facts().GetFixedDrive(index); }
    int GetFixedDriveCount() const override { return Facts().GetFixedDriveCount(); }
    std::uint64_t GetFreeDiskSpace(int index) const override { return Facts().GetFreeSpace(index); }
    std::string GetCdDriveName(int index) const override { return Facts().GetCdDrive(index); }
    int GetCdDriveCount() const override { return Facts().GetCdDriveCount(); }
    std::uint64_t GetAvailablePhysicalMemory() const override { return Facts().GetAvailablePhysicalMemory(); }
    std::uint64_t GetTotalPhysicalMemory() const override { return Facts().GetTotalPhysicalMemory(); }
    std::uint64_t GetAvailableVirtualMemory() const override { return Facts().GetAvailableVirtualMemory(); }
    std::uint64_t GetTotalVirtualMemory() const override { return Facts().GetTotalVirtualMemory(); }
    int GetMemoryLoad() const override { return Facts().GetMemoryLoad(); }

private:
    // Both pointers are dereferenced unchecked, so a current system and its hardware facts must
    // exist at every call. Use the reference only within that call.
    static const CHardwareInfo& Facts() { return *CSystem::GetInstance()->GetHardwareInfo(); }
};
} // namespace

CMachineInfo::~CMachineInfo() = default;

CMachineInfo& GetMachineInfo()
{
    // Built on the first call, which C++ makes thread-safe for a local static.
    static CSystemMachineInfo service;
    return service;
}
