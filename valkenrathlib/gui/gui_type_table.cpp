// The table of element types by name.

#include "gui/gui_type_table.h"

#include "core/string_helpers.h"

#include <atomic>
#include <string>
#include <unordered_map>

namespace
{
// Revisions are drawn from one counter for every table, starting above the
// zero that marks a type never resolved.
std::uint64_t NextGuiTypeTableRevision()
{
    static std::atomic<std::uint64_t> s_Last{0};
    return ++s_Last;
}
} // namespace

CGuiTypeTable::CGuiTypeTable() : m_Revision(NextGuiTypeTableRevision())
{
}

CGuiTypeTable::~CGuiTypeTable() = default;

void CGuiTypeTable::BeginBatch()
{
    m_Batch = true;
}

void CGuiTypeTable::EndBatch()
{
    m_Batch = false;
    // The tree's batch files names in its balancing order, so of two types of
    // one name only the one inserted later may enter it.
    std::unordered_map<std::string, CGuiType*> latest;
    for (CGuiType* type : m_Pending)
    {
        std::string lowered = type->GetName();
        for (char& c : lowered)
            c = AsciiToLower(c);
        latest[lowered] = type;
    }
    m_Index.BeginBatch();
    for (CGuiType* type : m_Pending)
    {
        std::string lowered = type->GetName();
        for (char& c : lowered)
            c = AsciiToLower(c);
        if (latest[lowered] == type)
            m_Index.Insert(type->GetName(), type);
    }
    m_Index.EndBatch();
    m_Pending.clear();
    m_Revision = NextGuiTypeTableRevision();
}

void CGuiTypeTable::Insert(std::unique_ptr<CGuiType> type)
{
    CGuiType* kept = type.get();
    m_Kept.push_back(std::move(type));
    if (m_Batch)
        m_Pending.push_back(kept);
    else
        m_Index.Insert(kept->GetName(), kept);
    m_Revision = NextGuiTypeTableRevision();
}

int CGuiTypeTable::GetCount() const
{
    int count = 0;
    m_Index.ForEach([&count](CGuiType*) { ++count; });
    return count;
}
