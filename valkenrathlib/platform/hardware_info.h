#pragma once
// Facts about the machine for the system report: the drives and the memory. An
// index outside the drives answers the empty name and 0 bytes.

#include <cstdint>
#include <string>
#include <vector>

class CHardwareInfo
{
public:
    virtual ~CHardwareInfo();
    virtual std::string GetFixedDrive(int index) const = 0;
    virtual int GetFixedDriveCount() const = 0;
    // Free bytes available to this user on the fixed drive.
    virtual std::uint64_t GetFreeSpace(int index) const = 0;
    virtual std::string GetCdDrive(int index) const = 0;
    virtual int GetCdDriveCount() const = 0;
    // Bytes.
    virtual std::uint64_t GetAvailablePhysicalMemory() const = 0;
    virtual std::uint64_t GetTotalPhysicalMemory() const = 0;
    virtual std::uint64_t GetAvailableVirtualMemory() const = 0;
    virtual std::uint64_t GetTotalVirtualMemory() const = 0;
    // Percent of the physical memory in use.
    virtual int GetMemoryLoad() const = 0;
};

// Every answer 0 or empty.
class CNullHardwareInfo : public CHardwareInfo
{
public:
    std::string GetFixedDrive(int index) const override;
    int GetFixedDriveCount() const override;
    std::uint64_t GetFreeSpace(int index) const override;
    std::string GetCdDrive(int index) const override;
    int GetCdDriveCount() const override;
    std::uint64_t GetAvailablePhysicalMemory() const override;
    std::uint64_t GetTotalPhysicalMemory() const override;
    std::uint64_t GetAvailableVirtualMemory() const override;
    std::uint64_t GetTotalVirtualMemory() const override;
    int GetMemoryLoad() const override;
};

// Drives are mount points: the fixed drives are the root folder and the folders
// where block devices are mounted, the CD drives those of optical discs, each once,
// in the order of the mount table. Memory comes from /proc/meminfo and sysinfo;
// virtual memory is the physical memory and the swap space together.
class CLinuxHardwareInfo : public CHardwareInfo
{
public:
    CLinuxHardwareInfo();
    // Reads the given mount table (the format of /proc/self/mounts) instead.
    explicit CLinuxHardwareInfo(const std::string& mountTable);

    std::string GetFixedDrive(int index) const override;
    int GetFixedDriveCount() const override;
    std::uint64_t GetFreeSpace(int index) const override;
    std::string GetCdDrive(int index) const override;
    int GetCdDriveCount() const override;
    std::uint64_t GetAvailablePhysicalMemory() const override;
    std::uint64_t GetTotalPhysicalMemory() const override;
    std::uint64_t GetAvailableVirtualMemory() const override;
    std::uint64_t GetTotalVirtualMemory() const override;
    int GetMemoryLoad() const override;

private:
    void ReadMountTable(const std::string& text);

    std::vector<std::string> m_FixedDrives;
    std::vector<std::string> m_CdDrives;
};
