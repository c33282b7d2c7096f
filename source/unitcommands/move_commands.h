#pragma once
// The unit commands that start and stop a unit's movement: a move along a
// path the command searches itself (a withdrawal, a sortie's new waypoint,
// a fleet's disengagement, or a path replaced or extended), and a stop.
// Both are valid from the machine that controls the unit's owner or from
// the host; neither reserves identities or is kept for synchronisation.

#include "net/command.h"
#include "orders/prepared_search.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

#include <cstdint>
#include <memory>
#include <vector>

class CProvince;
class CUnit;

class CMoveCommand : public TCommand<CMoveCommand, TOKEN_move_order, false>
{
public:
    // Asks the command to choose a province to fall back into.
    static constexpr int WITHDRAW = -1;

    CMoveCommand() = default;
    // "location" takes the unit's province now.
    CMoveCommand(CUnit& unit, int province, bool clear, bool safe, bool avoid);

    // The command's keys, then the base keys.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;

    // Searches the path ahead of the batch, from the game as it stands when
    // the watch over the searches' inputs opened; any thread. Execute takes
    // the path found while the watch shows nothing it read has changed.
    void PreparePath(std::uint64_t watch) const;

    const CRef<CUnit>& GetUnit() const { return m_Unit; }
    int GetProvince() const { return m_Province; }
    int GetLocation() const { return m_Location; }
    bool IsClear() const { return m_Clear; }
    bool IsSafe() const { return m_Safe; }
    bool IsAvoid() const { return m_Avoid; }

private:
    // The province to fall back into; null when there is none.
    CProvince* ChooseWithdrawal(CUnit& unit) const;
    // A fleet still disengaging only notes where it will go; true then.
    bool NoteDisengagement(CUnit& unit, int destination) const;
    void SearchAndSetPath(CUnit& unit, CProvince& destination) const;
    // Where the search starts: the end of the path kept, or the unit's place.
    const CProvince* GetSearchStart(const CUnit& unit) const;
    CPreparedSearch::EFinder GetFinder() const;

    mutable CRef<CUnit> m_Unit;
    std::int32_t m_Province = 0;
    bool m_Clear = false;
    bool m_Safe = false;
    bool m_Avoid = false;
    std::int32_t m_Location = 0;
    // Shared by the copies: what PreparePath found, taken at most once.
    mutable std::shared_ptr<const CPreparedSearch> m_Prepared;
};

class CCancelMovementCommand : public TCommand<CCancelMovementCommand, TOKEN_cancel_movement, false>
{
public:
    CCancelMovementCommand() = default;
    explicit CCancelMovementCommand(CUnit& unit);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    // The unit stops where it is and takes the null order.
    void Execute() override;

    const CRef<CUnit>& GetUnit() const { return m_Unit; }

private:
    mutable CRef<CUnit> m_Unit;
};
