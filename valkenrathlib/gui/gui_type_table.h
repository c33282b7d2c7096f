#pragma once
// A table of element types by name, looked up without regard to case: the GUI
// manager's type table, a window type's child table and the containers' child
// tables. The table owns every type inserted into it. A type whose name is
// inserted again leaves the look-ups but stays alive until the table goes, so
// that elements built from it before a reload never point at freed memory.

#include "core/ternary.h"
#include "gui/gui_type.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CGuiTypeTable
{
public:
    CGuiTypeTable();
    ~CGuiTypeTable();
    CGuiTypeTable(const CGuiTypeTable&) = delete;
    CGuiTypeTable& operator=(const CGuiTypeTable&) = delete;

    // Until EndBatch, inserted types are collected; EndBatch files them in an
    // order that keeps the tree balanced. Of two collected types of one name
    // the one inserted later is found.
    void BeginBatch();
    void EndBatch();
    // Files the type under its name (a nameless type is kept but never found).
    void Insert(std::unique_ptr<CGuiType> type);

    CGuiType* Find(std::string_view name) const { return m_Index.Find(name); }
    // Every type that a look-up finds, in ascending order of the lowered names.
    template <class F>
    void ForEach(F visit) const
    {
        m_Index.ForEach(visit);
    }
    // The number of types a look-up finds.
    int GetCount() const;
    // Every type kept, the replaced ones included.
    int GetKeptCount() const { return static_cast<int>(m_Kept.size()); }
    // Changes with every insertion and differs between any two tables, so a
    // type resolved against this revision needs no second resolve.
    std::uint64_t GetRevision() const { return m_Revision; }

private:
    CTernary<CGuiType*> m_Index;
    std::vector<std::unique_ptr<CGuiType>> m_Kept;
    std::vector<CGuiType*> m_Pending;
    bool m_Batch = false;
    std::uint64_t m_Revision;
};
