// The identity registry: two chained hash tables of registered objects, split at
// type 4712, the run-time identity counter and the named objects.

#include "persistence/id_registry.h"

#include "platform/log.h"

#include <algorithm>

// One table: chains of entries, new entries at the front of their chain, the
// chains doubling in number when the entries reach half their number, so a
// look-up seldom walks past the first entry. The front entry of each chain lies in the
// chain array itself: most look-ups then read one place in memory, not a
// pointer and the entry behind it. Each entry remembers the identity it was
// filed under, so an object whose identity was overwritten afterwards (a read
// into a registered object) is still found and removed where it was filed,
// and never left behind in the table.
class CIdRegistry::CTable
{
public:
    CTable() : m_Heads(INITIAL_CHAINS) {}
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;
    ~CTable() { Clear(nullptr); }

    void Insert(CReferenceObject& object, const CID& id)
    {
        if (2 * static_cast<std::size_t>(m_Count) >= m_Heads.size())
            Grow();
        if (Find(id) != nullptr)
            ++m_HiddenCount;
        SEntry& head = m_Heads[ChainOf(id)];
        // The old front entry moves behind the new one.
        if (!IsFree(head))
            head.m_Next = new SEntry(head);
        head.m_Id = id;
        head.m_Object = &object;
        ++m_Count;
    }

    // Only the entry of this very object: another object may share the
    // identity. One hidden entry fewer when the entry was hidden, or when it
    // hid the one behind it.
    void Remove(const CReferenceObject& object, const CID& id)
    {
        SEntry& head = m_Heads[ChainOf(id)];
        if (IsFree(head))
            return;
        if (head.m_Id == id && head.m_Object == &object)
        {
            RemoveFront(head);
            if (Find(id) != nullptr)
                --m_HiddenCount;
            return;
        }
        bool shared = head.m_Id == id;
        for (SEntry** link = &head.m_Next; *link != nullptr; link = &(*link)->m_Next)
        {
            SEntry* entry = *link;
            if (entry->m_Id != id)
                continue;
            if (entry->m_Object == &object)
            {
                *link = entry->m_Next;
                delete entry;
                --m_Count;
                if (shared || Find(id) != nullptr)
                    --m_HiddenCount;
                return;
            }
            shared = true;
        }
    }

    CReferenceObject* Find(const CID& id) const
    {
        const SEntry& head = m_Heads[ChainOf(id)];
        if (head.m_Id == id && !IsFree(head))
            return head.m_Object;
        for (const SEntry* entry = head.m_Next; entry != nullptr; entry = entry->m_Next)
            if (entry->m_Id == id)
                return entry->m_Object;
        return nullptr;
    }

    // The highest id of each reported run-time type; the order of the walk does not matter.
    void RaiseHighestIds(CHighestIds& ids) const
    {
        for (const SEntry& head : m_Heads)
            for (const SEntry* entry = IsFree(head) ? nullptr : &head; entry != nullptr; entry = entry->m_Next)
            {
                const uint32_t type = entry->m_Id.GetType();
                if (type < CID::RUN_TIME_TYPE_BASE || type - CID::RUN_TIME_TYPE_BASE >= HIGHEST_ID_COUNT ||
                    entry->m_Id.GetId() >= FIRST_TRANSFER_ID)
                    continue;
                CID& highest = ids[type - CID::RUN_TIME_TYPE_BASE];
                highest.SetId(std::max(highest.GetId(), entry->m_Id.GetId()));
            }
    }

    // Frees every entry; each object is handed to forget first, when given.
    void Clear(void (*forget)(CReferenceObject&))
    {
        for (SEntry& head : m_Heads)
        {
            if (IsFree(head))
                continue;
            if (forget != nullptr)
                forget(*head.m_Object);
            SEntry* entry = head.m_Next;
            head = SEntry();
            while (entry != nullptr)
            {
                SEntry* next = entry->m_Next;
                if (forget != nullptr)
                    forget(*entry->m_Object);
                delete entry;
                entry = next;
            }
        }
        m_Count = 0;
        m_HiddenCount = 0;
    }

    int GetCount() const { return m_Count; }
    bool HasHiddenEntries() const { return m_HiddenCount != 0; }

private:
    static constexpr std::size_t INITIAL_CHAINS = 8192;

    // A front entry without an object is a free chain.
    struct SEntry
    {
        CID m_Id;
        CReferenceObject* m_Object = nullptr;
        SEntry* m_Next = nullptr;
    };

    static bool IsFree(const SEntry& head) { return head.m_Object == nullptr; }

    // The entry behind the front one takes its place.
    void RemoveFront(SEntry& head)
    {
        if (SEntry* next = head.m_Next)
        {
            head = *next;
            delete next;
        }
        else
            head = SEntry();
        --m_Count;
    }

    std::size_t ChainOf(const CID& id) const
    {
        // Ids of one type are mostly consecutive: the multiply spreads the
        // type over the high bits, the id keeps neighbours in neighbouring chains.
        const uint64_t key = (uint64_t{id.GetType()} * 0x9E3779B97F4A7C15ull) ^ id.GetId();
        return static_cast<std::size_t>((key ^ (key >> 32)) & (m_Heads.size() - 1));
    }

    // Twice the chains. Entries of one identity all come from one chain and
    // are appended in their old order, so the last registered stays in front.
    void Grow()
    {
        std::vector<SEntry> old(m_Heads.size() * 2);
        old.swap(m_Heads);
        std::vector<SEntry*> tails(m_Heads.size(), nullptr);
        const auto append = [this, &tails](const CID& id, CReferenceObject* object, SEntry* node) {
            const std::size_t chain = ChainOf(id);
            SEntry& head = m_Heads[chain];
            if (IsFree(head))
            {
                head.m_Id = id;
                head.m_Object = object;
                tails[chain] = &head;
                delete node;
                return;
            }
            if (node == nullptr)
                node = new SEntry;
            *node = SEntry{id, object, nullptr};
            tails[chain]->m_Next = node;
            tails[chain] = node;
        };
        for (SEntry& head : old)
        {
            if (IsFree(head))
                continue;
            SEntry* entry = head.m_Next;
            append(head.m_Id, head.m_Object, nullptr);
            while (entry != nullptr)
            {
                SEntry* next = entry->m_Next;
                append(entry->m_Id, entry->m_Object, entry);
                entry = next;
            }
        }
    }

    int m_Count = 0;
    // Entries behind an earlier entry of the same identity, which Find never gives.
    int m_HiddenCount = 0;
    std::vector<SEntry> m_Heads;
};

CIdRegistry& CIdRegistry::GetInstance()
{
    // Never destroyed: objects that are destroyed at exit still find it.
    static CIdRegistry* registry = new CIdRegistry;
    return *registry;
}

CIdRegistry::CIdRegistry() = default;

CIdRegistry::~CIdRegistry()
{
    if (m_DataFileTable)
        m_DataFileTable->Clear(&ClearRegistered);
    if (m_RunTimeTable)
        m_RunTimeTable->Clear(&ClearRegistered);
}

uint32_t CIdRegistry::GetBucket(const CID& id)
{
    return (id.GetId() + id.GetType() * 65536u) % static_cast<uint32_t>(BUCKET_COUNT);
}

void CIdRegistry::SetMachineId(uint32_t startingCounter, uint16_t machineId)
{
    CSpinGuard guard(m_Lock);
    m_MachineId = machineId;
    if (startingCounter == 0)
    {
        ResetRunTimeTable();
        m_Counter = 0;
    }
    else
    {
        m_Counter = startingCounter;
    }
    MakeTables();
}

void CIdRegistry::SetMachineSlot(uint16_t machineId)
{
    CSpinGuard guard(m_Lock);
    m_MachineId = machineId;
    MakeTables();
}

void CIdRegistry::RestartCounter()
{
    CSpinGuard guard(m_Lock);
    m_Counter = 0;
}

void CIdRegistry::MakeTables()
{
    if (!m_DataFileTable)
        m_DataFileTable = std::make_unique<CTable>();
    if (!m_RunTimeTable)
        m_RunTimeTable = std::make_unique<CTable>();
    if (!m_NamedObjects)
        m_NamedObjects = std::make_unique<std::vector<std::pair<std::string, CReferenceObject*>>>();
    m_Initialised = true;
}

void CIdRegistry::ResetRunTimeTable()
{
    m_NamedObjects.reset();
    if (m_RunTimeTable)
        m_RunTimeTable->Clear(&ClearRegistered);
    m_Initialised = false;
}

uint16_t CIdRegistry::GetMachineId() const
{
    CSpinGuard guard(m_Lock);
    return m_MachineId;
}

uint32_t CIdRegistry::GetCounter() const
{
    CSpinGuard guard(m_Lock);
    return m_Counter;
}

CID CIdRegistry::CreateId()
{
    return ReserveIds(1);
}

CID CIdRegistry::ReserveIds(uint32_t count)
{
    CSpinGuard guard(m_Lock);
    const CID first(CID::RUN_TIME_TYPE_BASE + m_MachineId, m_Counter + 1);
    m_Counter += count;
    return first;
}

CID CIdRegistry::CreateTransferId()
{
    CSpinGuard guard(m_Lock);
    return CID(CID::RUN_TIME_TYPE_BASE + m_MachineId, FIRST_TRANSFER_ID + m_TransferCounter++ % FIRST_TRANSFER_ID);
}

CID CIdRegistry::NextRunTimeId()
{
    return ReserveIds(1);
}

CIdRegistry::CTable* CIdRegistry::GetTable(const CID& id) const
{
    return id.IsDataFileType() ? m_DataFileTable.get() : m_RunTimeTable.get();
}

CReferenceObject* CIdRegistry::FindById(const CID& id) const
{
    const CTable* table = GetTable(id);
    return table != nullptr ? table->Find(id) : nullptr;
}

void CIdRegistry::GetHighestIds(CHighestIds& ids) const
{
    for (int i = 0; i < HIGHEST_ID_COUNT; ++i)
        ids[static_cast<std::size_t>(i)] = CID(CID::RUN_TIME_TYPE_BASE + static_cast<uint32_t>(i), 0);
    if (m_DataFileTable)
        m_DataFileTable->RaiseHighestIds(ids);
    if (m_RunTimeTable)
        m_RunTimeTable->RaiseHighestIds(ids);
}

bool CIdRegistry::HasHiddenEntries() const
{
    return (m_DataFileTable && m_DataFileTable->HasHiddenEntries()) ||
           (m_RunTimeTable && m_RunTimeTable->HasHiddenEntries());
}

int CIdRegistry::GetDataFileCount() const
{
    return m_DataFileTable ? m_DataFileTable->GetCount() : 0;
}

int CIdRegistry::GetRunTimeCount() const
{
    return m_RunTimeTable ? m_RunTimeTable->GetCount() : 0;
}

CID CIdRegistry::TakeId(const CReferenceObject& object, const CID& requested)
{
    const CTable* table = GetTable(requested);
    const CReferenceObject* holder = table != nullptr ? table->Find(requested) : nullptr;
    // An object filed again under the identity it already holds is no duplicate.
    if (holder != nullptr && holder != &object)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to create id " << requested.GetId() << " " << requested.GetType()
                                           << ". Already exists in game." << std::endl;
        if (requested.GetType() <= HIGHEST_SHARED_TYPE)
            return requested;
        return NextRunTimeId();
    }
    if (requested.IsNull())
        return NextRunTimeId();
    return requested;
}

bool CIdRegistry::Insert(CReferenceObject& object, const CID& id)
{
    // The run-time table stands from the set-up on.
    if (id.GetType() >= CID::RUN_TIME_TYPE_BASE && !m_RunTimeTable)
        return false;
    if (!m_DataFileTable)
        m_DataFileTable = std::make_unique<CTable>();
    GetTable(id)->Insert(object, id);
    return true;
}

void CIdRegistry::Remove(const CReferenceObject& object, const CID& filedId)
{
    if (CTable* table = GetTable(filedId))
        table->Remove(object, filedId);
}

void CIdRegistry::AddNamedObject(std::string_view name, CReferenceObject* object)
{
    if (!m_Initialised)
        SetMachineId(0, 0);
    m_NamedObjects->emplace_back(std::string(name), object);
}

CReferenceObject* CIdRegistry::FindNamedObject(std::string_view name) const
{
    if (!m_NamedObjects)
        return nullptr;
    for (const auto& named : *m_NamedObjects)
        if (named.first == name)
            return named.second;
    return nullptr;
}

void CIdRegistry::RemoveNamedObject(std::string_view name)
{
    if (!m_NamedObjects)
        return;
    for (auto named = m_NamedObjects->rbegin(); named != m_NamedObjects->rend(); ++named)
    {
        if (named->first == name)
        {
            m_NamedObjects->erase(std::next(named).base());
            return;
        }
    }
}
