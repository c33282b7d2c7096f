#pragma once
// The machine information service: the drives and the memory of the machine,
// answered from the installed system's hardware facts. Before a platform
// system is installed the inert system answers, so every name is empty and
// every count, size and load 0.

#include <cstdint>
#include <string>

class CMachineInfo
{
public:
    virtual ~CMachineInfo();
    // The fixed drive's name (a mount point here); empty outside the drives.
    virtual std::string GetFixedDriveName(int index) const = 0;
    virtual int GetFixedDriveCount() const = 0;
    // Free bytes of the fixed drive.
    virtual std::uint64_t GetFreeDiskSpace(int index) const = 0;
    virtual std::string GetCdDriveName(int index) const = 0;
    virtual int GetCdDriveCount() const = 0;
    // Bytes; kept 64 bits wide, as machines hold more than 4 GB.
    virtual std::uint64_t GetAvailablePhysicalMemory() const = 0;
    virtual std::uint64_t GetTotalPhysicalMemory() const = 0;
    virtual std::uint64_t GetAvailableVirtualMemory() const = 0;
    virtual std::uint64_t GetTotalVirtualMemory() const = 0;
    // Percent of the memory in use.
    virtual int GetMemoryLoad() const = 0;
};

// The process's service: it asks the current system's hardware facts at every
// call, so it follows the system that is installed.
CMachineInfo& GetMachineInfo();
