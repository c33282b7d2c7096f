#pragma once
// Whether the machines of a game stay in step. Every machine hashes its state
// at the end of each hour; the keeper of time's tick carries the keeper's
// latest hash and every machine's ping its own, each with its hour. The watch
// keeps this machine's hashes and the keeper's for the last 1,024 hours, and
// compares a ping's hash with the keeper's for its hour once both are known:
// at the ping when the keeper's came first (always, unless the machine
// joined after that hour), else when a tick brings it. It is this machine's
// own bookkeeping: nothing of it is saved or hashed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class CByteBuffer;

// A state hash and the hour (the date in hours) at whose end it was taken.
struct SHourHash
{
    std::int32_t m_Hour = 0;
    std::uint64_t m_Hash = 0;

    bool operator==(const SHourHash&) const = default;
};

// A machine whose hash for an hour differed from the keeper's.
struct SDesync
{
    int m_MachineId = 0;
    std::int32_t m_Hour = 0;
    std::uint64_t m_Hash = 0;
    std::uint64_t m_KeepersHash = 0;
};

class CStepWatch
{
public:
    static constexpr std::int32_t KEPT_HOURS = 1024;
    // Desync dumps: one per machine id, this many in all.
    static constexpr int DUMP_LIMIT = 4;

    // Told of each desync dump with the save written at it.
    using FDumpListener = std::function<void(const SDesync&, const CByteBuffer& save)>;

    CStepWatch();

    void RecordOwn(const SHourHash& hash);
    // The keeper's hash; the pings that waited for it are compared, and the
    // machines that differ added to found.
    void RecordKeepers(const SHourHash& hash, std::vector<SDesync>& found);
    // Known only within the last KEPT_HOURS hours of the latest one recorded.
    std::optional<std::uint64_t> FindOwn(std::int32_t hour) const;
    std::optional<std::uint64_t> FindKeepers(std::int32_t hour) const;
    std::optional<SHourHash> GetLatestOwn() const { return m_LatestOwn; }
    // A ping's hash: compared at once when the keeper's is known (a
    // difference is added to found), else kept until it is.
    void TakePingHash(int machineId, const SHourHash& hash, std::vector<SDesync>& found);
    std::size_t GetWaitingPingCount() const { return m_WaitingPings.size(); }

    // A tick's hash differed from this machine's own: it is out of step.
    bool IsOutOfStep() const { return m_OutOfStep; }
    void SetOutOfStep() { m_OutOfStep = true; }
    // The first desync seen of each machine, in order: a machine out of
    // step stays so, and the pings it sent before it was sent away differ
    // as well.
    const std::vector<SDesync>& GetDesyncs() const { return m_Desyncs; }
    // Whether it was the machine's first.
    bool AddDesync(const SDesync& desync);
    // True, once per machine id and DUMP_LIMIT times in all, when a dump of
    // the machine's desync is to be written.
    bool TakeDumpSlot(int machineId);
    // The machines whose desync this machine dumped.
    const std::set<int>& GetDumpedMachines() const { return m_Dumped; }

    void SetDumpListener(FDumpListener listener) { m_DumpListener = std::move(listener); }
    const FDumpListener& GetDumpListener() const { return m_DumpListener; }

    // Seconds spent hashing, for the tools that print it.
    double GetHashSeconds() const { return m_HashSeconds; }
    void AddHashSeconds(double seconds) { m_HashSeconds += seconds; }

    // Everything forgotten (a game taken up afresh); the dump count stays.
    void Clear();

private:
    struct SSlot
    {
        bool m_Known = false;
        std::int32_t m_Hour = 0;
        std::uint64_t m_Hash = 0;
    };
    struct SWaitingPing
    {
        int m_MachineId = 0;
        SHourHash m_Hash;
    };

    static std::size_t SlotOf(std::int32_t hour);
    static std::optional<std::uint64_t> Find(const std::vector<SSlot>& slots, std::int32_t hour);
    static void Store(std::vector<SSlot>& slots, const SHourHash& hash);
    static void Compare(int machineId, const SHourHash& hash, std::uint64_t keepers, std::vector<SDesync>& found);

    std::vector<SSlot> m_Own;
    std::vector<SSlot> m_Keepers;
    std::optional<SHourHash> m_LatestOwn;
    std::optional<std::int32_t> m_LatestKeepers;
    std::vector<SWaitingPing> m_WaitingPings;
    bool m_OutOfStep = false;
    std::vector<SDesync> m_Desyncs;
    std::set<int> m_Dumped;
    int m_DumpCount = 0;
    FDumpListener m_DumpListener;
    double m_HashSeconds = 0.0;
};
