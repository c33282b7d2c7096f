#pragma once
// The units of one country: it owns them, top-level and attached alike, in the
// order they joined. A unit's children are not owned by the unit, so every
// unit of a hierarchy lives here.

#include "persistence/id.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class CUnit;

class COwnedUnits
{
public:
    COwnedUnits() = default;
    COwnedUnits(const COwnedUnits&) = delete;
    COwnedUnits& operator=(const COwnedUnits&) = delete;
    // Deletes the units, children before the units above them.
    ~COwnedUnits();

    CUnit& Add(std::unique_ptr<CUnit> unit);
    // Deletes the unit; false when the list does not hold it.
    bool Delete(const CUnit& unit);
    // Hands the unit over undeleted; null when the list does not hold it.
    std::unique_ptr<CUnit> Release(const CUnit& unit);
    void Clear();
    // Constant time: the hourly walk asks it of every unit.
    bool Contains(const CUnit& unit) const { return m_Members.count(&unit) != 0; }

    const std::vector<std::unique_ptr<CUnit>>& GetUnits() const { return m_Units; }
    // How many units have left the list (deleted or handed over) so far: while
    // it stands still, every unit the list held is alive and still held.
    std::uint64_t GetLeaveCount() const { return m_LeaveCount; }
    int GetCount() const { return static_cast<int>(m_Units.size()); }
    // The units at the top of their hierarchy, in list order.
    std::vector<CUnit*> GetTopLevelUnits() const;
    // Clears the written flags before the units are written.
    void ClearWritten();
    // The identities of the units in list order.
    std::vector<CID> GetOrder() const;
    // The units of the identities first, in that order, the others after
    // them as they stood; an identity the list does not hold is passed over.
    void Reorder(const std::vector<CID>& order);

private:
    std::vector<std::unique_ptr<CUnit>> m_Units;
    // The units of m_Units; an entry leaves before its unit is deleted, so
    // that a unit's destruction never finds itself still held.
    std::unordered_set<const CUnit*> m_Members;
    std::uint64_t m_LeaveCount = 0;
};
