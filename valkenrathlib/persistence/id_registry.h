#pragma once
// The process-wide registry of identities: finds the live object of an identity,
// hands out run-time identities, and keeps those of different machines apart.
// The counter and the machine id are guarded by a one-byte spin lock, so
// identities may be taken on several threads; the tables are not locked, and
// must not be changed on one thread while another uses them.

#include "persistence/id.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CReferenceObject;

class CIdRegistry
{
public:
    static constexpr int BUCKET_COUNT = 8191;
    // GetHighestIds reports the run-time types 4712 to 4712 + 4710.
    static constexpr int HIGHEST_ID_COUNT = 4711;
    // Types up to this one may be held by several objects at once; the last
    // registered hides the others.
    static constexpr uint32_t HIGHEST_SHARED_TYPE = 100;
    using CHighestIds = std::array<CID, HIGHEST_ID_COUNT>;
    // The ids of this machine's type from here up name its file transfers:
    // they leave the game's counter alone and never count as its highest.
    static constexpr uint32_t FIRST_TRANSFER_ID = 0x7F000000u;

    // The registry of the process. It lives until the process ends, so objects
    // destroyed at exit may still leave it.
    static CIdRegistry& GetInstance();

    CIdRegistry();
    CIdRegistry(const CIdRegistry&) = delete;
    CIdRegistry& operator=(const CIdRegistry&) = delete;
    ~CIdRegistry();

    // Sets the machine id. A starting counter of 0 also empties the run-time
    // table (its objects are no longer registered) and the named objects, and
    // restarts the counter; any other value becomes the counter. Makes the tables
    // when they do not exist yet.
    void SetMachineId(uint32_t startingCounter, uint16_t machineId);
    // Sets the machine id alone: the counter and the tables stay as they are
    // (made when they do not exist yet).
    void SetMachineSlot(uint16_t machineId);
    // The counter back to 0, the next identity the first; the tables and the
    // objects registered in them stay.
    void RestartCounter();
    uint16_t GetMachineId() const;
    // The last id handed out; the next is one more (wrapping).
    uint32_t GetCounter() const;
    bool IsInitialised() const { return m_Initialised; }

    // The next run-time identity: {4712 + machine id, counter + 1}.
    CID CreateId();
    // Takes count consecutive run-time identities in one step and returns the
    // first; the others follow it with ids one higher each. A count of 0 takes
    // none and returns the identity that the next CreateId would give.
    CID ReserveIds(uint32_t count);
    // A file transfer's identity: {4712 + machine id, FIRST_TRANSFER_ID and
    // up}, from a count of its own.
    CID CreateTransferId();

    // The object registered last under the identity, or null. Types up to 4712
    // are looked up in the data-file table, larger ones in the run-time table.
    CReferenceObject* FindById(const CID& id) const;
    CReferenceObject* Find(const CID& id) const { return FindById(id); }

    // Entry i gets the type 4712 + i and the highest id registered under that
    // type in either table, 0 when none. Types outside 4712 to 9422 (a save or a
    // message may carry any type) are passed over.
    void GetHighestIds(CHighestIds& ids) const;

    // True while some object is filed behind another of the same identity
    // (only shared types allow it), so that FindById does not give it.
    bool HasHiddenEntries() const;

    // Registered objects in the data-file table and in the run-time table.
    int GetDataFileCount() const;
    int GetRunTimeCount() const;

    // Named objects, kept in the order added. Adding makes the registry with
    // SetMachineId(0, 0) when it is not initialised.
    void AddNamedObject(std::string_view name, CReferenceObject* object);
    // The object of the first pair of exactly this name, or null.
    CReferenceObject* FindNamedObject(std::string_view name) const;
    // Removes the last pair of exactly this name.
    void RemoveNamedObject(std::string_view name);

    // Hash of an identity among the buckets: (id + type * 65536) mod 8191, unsigned.
    static uint32_t GetBucket(const CID& id);

private:
    friend class CReferenceObject;
    class CTable;

    // The identity that an object asking for the requested one gets: the
    // requested one, unless another object holds it (logged; types up to 100
    // are shared anyway, others get a new run-time identity) or it is null (a
    // new run-time identity).
    CID TakeId(const CReferenceObject& object, const CID& requested);
    // Files the object under the identity at the front of its bucket; false for
    // a run-time identity (machine 0's included) before the registry is set up.
    // A data-file identity makes its table when there is none yet: the
    // databases may be read before the machine is known, and their objects
    // must be found by every later game of the process.
    bool Insert(CReferenceObject& object, const CID& id);
    // Removes the entry of this very object filed under the identity, if any.
    void Remove(const CReferenceObject& object, const CID& filedId);
    // Marks an object as no longer registered when its table is emptied.
    static void ClearRegistered(CReferenceObject& object);

    CTable* GetTable(const CID& id) const;
    CID NextRunTimeId();
    void ResetRunTimeTable();
    // Makes the tables that do not exist yet; the caller holds the lock.
    void MakeTables();

    class CSpinLock
    {
    public:
        void Lock()
        {
            while (m_Flag.test_and_set(std::memory_order_acquire))
                while (m_Flag.test(std::memory_order_relaxed))
                {
                }
        }
        void Unlock()
        {
            m_Flag.clear(std::memory_order_release);
        }

    private:
        std::atomic_flag m_Flag;
    };
    class CSpinGuard
    {
    public:
        explicit CSpinGuard(CSpinLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        CSpinGuard(const CSpinGuard&) = delete;
        CSpinGuard& operator=(const CSpinGuard&) = delete;
        ~CSpinGuard() { m_Lock.Unlock(); }

    private:
        CSpinLock& m_Lock;
    };

    std::unique_ptr<CTable> m_DataFileTable;
    std::unique_ptr<CTable> m_RunTimeTable;
    std::unique_ptr<std::vector<std::pair<std::string, CReferenceObject*>>> m_NamedObjects;
    uint16_t m_MachineId = 0;
    uint32_t m_Counter = 0;
    uint32_t m_TransferCounter = 0;
    bool m_Initialised = false;
    mutable CSpinLock m_Lock;
};
