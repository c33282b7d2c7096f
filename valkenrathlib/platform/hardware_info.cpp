/*
 * Reports the drives and the memory of a Linux machine. The mount table is parsed once, in the
 * constructor, into a list of fixed drives and a list of optical ones, and the index arguments are
 * positions in those lists. Memory figures and free space are asked of the system at each call
 * instead, so two calls may differ. The null variant answers with empty names and zeros.
 */
#include "platform/hardware_info.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <sys/statvfs.h>
#include <sys/sysinfo.h>

namespace
{
// The mount table writes blanks, tabs, newlines and backslashes in names as
// three octal digits after a backslash.
std::string DecodeMountName(const std::string& text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 3 < text.size())
        {
            const std::string digits = text.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; }))
            {
                // Each octal digit gives three bits: the digits 040 make 4 x 8 = 32, a blank.
                name += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) | (digits[2] - '0'));
                // With the loop's own increment this passes the backslash and its digits, so a
                // decoded backslash is not taken for the start of another escape.
                i += 3;
                continue;
            }
        }
        name += text[i];
    }
    return name;
}

bool IsOptical(const std::string& device, const std::string& type)
{
    // rfind from position 0 can match only at the start, which makes it a prefix test: /dev/sr0
    // passes.
    return type == "iso9660" || type == "udf" || device.rfind("/dev/sr", 0) == 0 || device == "/dev/cdrom";
}

void AddOnce(std::vector<std::string>& list, const std::string& name)
{
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

std::string ReadWholeFile(const char* path)
{
    // A file that cannot be opened gives an empty text, which the parsers here read as having no
    // entries.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SMemory
{
    std::uint64_t m_TotalPhysical = 0;
    std::uint64_t m_AvailablePhysical = 0;
    std::uint64_t m_TotalSwap = 0;
    std::uint64_t m_FreeSwap = 0;
};

SMemory ReadMemory()
{
    SMemory memory;
    struct sysinfo info{};
    if (sysinfo(&info) == 0)
    {
        // sysinfo counts in blocks of mem_unit bytes; a unit of 0 is taken as single bytes so that
        // the sizes do not all become 0.
        const std::uint64_t unit = info.mem_unit != 0 ? info.mem_unit : 1;
        memory.m_TotalPhysical = static_cast<std::uint64_t>(info.totalram) * unit;
        memory.m_AvailablePhysical = (static_cast<std::uint64_t>(info.freeram) + info.bufferram) * unit;
        memory.m_TotalSwap = static_cast<std::uint64_t>(info.totalswap) * unit;
        memory.m_FreeSwap = static_cast<std::uint64_t>(info.freeswap) * unit;
    }
    // The kernel's estimate of what can be had without swapping is better than
    // the free memory alone.
    std::istringstream meminfo(ReadWholeFile("/proc/meminfo"));
    std::string key;
    unsigned long long kilobytes = 0;
    while (meminfo >> key >> kilobytes)
    {
        if (key == "MemAvailable:")
            memory.m_AvailablePhysical = static_cast<std::uint64_t>(kilobytes) * 1024;
        // Drops the rest of the line, such as the kB unit, so that the next read starts at a name.
        meminfo.ignore(64, '\n');
    }
    // GetMemoryLoad subtracts the available amount from the total in unsigned arithmetic, which
    // would wrap if it were the larger. When sysinfo failed, the total is 0 and this makes the
    // available amount 0 too.
    memory.m_AvailablePhysical = std::min(memory.m_AvailablePhysical, memory.m_TotalPhysical);
    return memory;
}

const std::string& At(const std::vector<std::string>& list, int index)
{
    // Static because a reference to it is returned and must outlive the call.
    static const std::string empty;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return empty;
    return list[static_cast<std::size_t>(index)];
}
} // namespace

CHardwareInfo::~CHardwareInfo() = default;

std::string CNullHardwareInfo::GetFixedDrive(int) const
{
    return {};
}

int CNullHardwareInfo::GetFixedDriveCount() const
{
    return 0;
}

std::uint64_t CNullHardwareInfo::GetFreeSpace(int) const
{
    return 0;
}

std::string CNullHardwareInfo::GetCdDrive(int) const
{
    return {};
}

int CNullHardwareInfo::GetCdDriveCount() const
{
    return 0;
}

std::uint64_t CNullHardwareInfo::GetAvailablePhysicalMemory() const
{
    return 0;
}

std::uint64_t CNullHardwareInfo::GetTotalPhysicalMemory() const
{
    return 0;
}

std::uint64_t CNullHardwareInfo::GetAvailableVirtualMemory() const
{
    return 0;
}

std::uint64_t CNullHardwareInfo::GetTotalVirtualMemory() const
{
    return 0;
}

int CNullHardwareInfo::GetMemoryLoad() const
{
    return 0;
}

CLinuxHardwareInfo::CLinuxHardwareInfo() : CLinuxHardwareInfo(ReadWholeFile("/proc/self/mounts"))
{
}

CLinuxHardwareInfo::CLinuxHardwareInfo(const std::string& mountTable)
{
    ReadMountTable(mountTable);
}

void CLinuxHardwareInfo::ReadMountTable(const std::string& text)
{
    // Added before the table is read, so index 0 is the root even with an empty table; AddOnce
    // drops the root when the table names it again.
    m_FixedDrives.push_back("/");
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        // Decoded only after the line was split, since a blank inside a name would otherwise break
        // it into two fields.
        mountPoint = DecodeMountName(mountPoint);
        device = DecodeMountName(device);
        // The optical test goes first because /dev/sr0 would also pass the /dev/ test below.
        // Entries such as proc or tmpfs, whose device is no /dev/ path, enter neither list.
        if (IsOptical(device, type))
            AddOnce(m_CdDrives, mountPoint);
        else if (device.rfind("/dev/", 0) == 0 && type != "squashfs")
            AddOnce(m_FixedDrives, mountPoint);
    }
}

std::string CLinuxHardwareInfo::GetFixedDrive(int index) const
{
    return At(m_FixedDrives, index);
}

int CLinuxHardwareInfo::GetFixedDriveCount() const
{
    return static_cast<int>(m_FixedDrives.size());
}

std::uint64_t CLinuxHardwareInfo::GetFreeSpace(int index) const
{
    const std::string& drive = At(m_FixedDrives, index);
    struct statvfs status{};
    // An index out of range arrives here as an empty name. The 0 for that or for a failed query
    // looks the same as a full drive.
    if (drive.empty() || statvfs(drive.c_str(), &status) != 0)
        return 0;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes give 4096000.
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

std::string CLinuxHardwareInfo::GetCdDrive(int index) const
{
    return At(m_CdDrives, index);
}

int CLinuxHardwareInfo::GetCdDriveCount() const
{
    return static_cast<int>(m_CdDrives.size());
}

std::uint64_t CLinuxHardwareInfo::GetAvailablePhysicalMemory() const
{
    return ReadMemory().m_AvailablePhysical;
}

std::uint64_t CLinuxHardwareInfo::GetTotalPhysicalMemory() const
{
    return ReadMemory().m_TotalPhysical;
}

std::uint64_t CLinuxHardwareInfo::GetAvailableVirtualMemory() const
{
    // One reading serves both terms, so the sum comes from a single snapshot.
    const SMemory memory = ReadMemory();
    return memory.m_AvailablePhysical + memory.m_FreeSwap;
}

std::uint64_t CLinuxHardwareInfo::GetTotalVirtualMemory() const
{
    const SMemory memory = ReadMemory();
    return memory.m_TotalPhysical + memory.m_TotalSwap;
}

int CLinuxHardwareInfo::GetMemoryLoad() const
{
    const SMemory memory = ReadMemory();
    if (memory.m_TotalPhysical == 0)
        return 0;
    const std::uint64_t used = memory.m_TotalPhysical - memory.m_AvailablePhysical;
    // Multiplying before dividing keeps the percentage, which is cut to a whole number: 665 used
    // of 1000 gives 66.
    return static_cast<int>(used * 100 / memory.m_TotalPhysical);
}
