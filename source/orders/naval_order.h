#pragma once
// The base of the fleets' missions: the step every mission takes first (a
// fleet without a base, home again after a saved return, or past its end
// date ends its mission), sailing, going home for repairs, and choosing an
// enemy fleet to attack. The missions run in the serial hourly and daily
// unit steps, so the few that touch a second fleet need no lock.

#include "orders/order.h"

class CNavy;

class CNavalOrder : public COrder
{
public:
    // The naval keys come after the order's own; "return_to_base" and
    // "priority" therefore appear twice in a naval block.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // Naval missions describe themselves by their status alone.
    std::string GetDescription() const override { return std::string(); }
    // The target within the fleet's range of its base; false without one.
    bool IsTargetInRange() const override;
    // The order's name, " :" and the target's name.
    std::string GetStatusText() const override;
    int GetNavalPriority() const override { return m_NavalPriority; }
    bool IsNavalOrder() const override { return true; }

    // The return flag read from a saved block, apart from the order's own.
    bool IsNavalReturn() const { return m_NavalReturn; }
    void SetNavalReturn(bool value) { m_NavalReturn = value; }
    void SetNavalPriority(int priority) { m_NavalPriority = priority; }
    int GetCapitalShips() const { return m_Capital; }
    int GetSubmarines() const { return m_Submarines; }
    int GetOtherShips() const { return m_Other; }

    // Gives the unit a path from the province to the target, found or empty,
    // unless it stands in the target or may not move there.
    static void SailTo(CUnit& unit, const CProvince& target, const CProvince* from, bool safe);
    // The same from the unit's location over the safe sea path.
    static void SailToSafely(CUnit& unit, const CProvince& target);
    // A human player's fleet whose damaged ships are at least as many as its
    // sound ones, by the limit of its stance; a fleet without ships too.
    bool NeedsRepair() const;
    // A fleet at sea, out of combat and without a path sails for the nearest
    // naval base of its owner (or of its owner's faction).
    void GoToNearestPort();
    // The strongest fleet in the province, hostile and within reach, whose
    // combat value is not above this fleet's; null for none or on land.
    CUnit* FindTargetFleet(const CProvince& province) const;

protected:
    // The counts of the fleet's ships are taken here, once.
    CNavalOrder(CUnit* unit, CProvince* target);

    // The step every mission takes first; false when the mission is over.
    bool ExecuteBaseStep();

    // Small tests on provinces the missions share.
    static bool IsSea(const CProvince* province);
    static bool IsSeaInPlay(const CProvince* province);
    static bool HasNavalBase(const CProvince& province);
    // The unit's base province; null without a base.
    static CProvince* GetBaseProvince(const CUnit& unit);
    // The fleet may find and engage the other this hour.
    static bool CanEngageNow(const CUnit& unit, const CUnit& other);
    // Reads a province id; an id outside the map refuses the block.
    CProvince* ReadProvince(CReader& reader);

private:
    bool m_NavalReturn = false;
    int m_NavalPriority = 0;
    int m_Capital = 0;
    int m_Submarines = 0;
    int m_Other = 0;
    // The occurrences of the doubled keys read so far, and the first value of
    // each: with two, the first belongs to the order and the second to the
    // mission; a single one is the mission's.
    int m_ReturnReads = 0;
    int m_PriorityReads = 0;
    bool m_FirstReturn = false;
    int m_FirstPriority = 0;
};

// A mission that keeps station around its target sea, sailing a beat over
// the sea's neighbours, and raids passing convoys every RAID_HOURS hours on
// station: the patrol and the convoy raid. The kinds give the beat's step.
class CStationOrder : public CNavalOrder
{
public:
    static constexpr int RAID_HOURS = 12;

    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    bool IsAreaMission() const override { return true; }

    int GetNextNeighbour() const { return m_NextNeighbour; }
    int GetRaidCountdown() const { return m_RaidCountdown; }

protected:
    using CNavalOrder::CNavalOrder;

    // The hour's move on station; the unit and the target are set.
    virtual void StationStep() = 0;
    // The beat's position and the countdown go with the block, so that a
    // loaded mission sails and raids as the running one would.
    bool ReadStationMember(CReader& reader, int token);

    int m_NextNeighbour = 0;
    int m_RaidCountdown = 0;
};
