#pragma once
// The combat manager: owns the game's running battles in their hourly order
// (every bombing before every other battle), starts, fights and removes them
// each hour into a week-long history, ends those whose sides are no longer
// at war, and decides on a unit's arrival whether it joins or starts a battle
// there or takes the province. Its entry points run on the main thread.

#include "combat/combat_history.h"
#include "combat/combat_unit_owners.h"
#include "combat/convoy_battle.h"
#include "core/list.h"
#include "persistence/persistent.h"

#include <array>
#include <unordered_set>
#include <vector>

class CCombat;
class CCountry;
class CProvince;
class CUnit;

class CCombatManager : public CPersistent
{
public:
    CCombatManager();
    CCombatManager(const CCombatManager&) = delete;
    CCombatManager& operator=(const CCombatManager&) = delete;
    // Frees the nodes only; the battles are deleted by Clear or their end.
    ~CCombatManager() override;

    // The hourly pass: the history purged, then every battle of the list as
    // it stood, in order: begun when new, one round, ended when over. A
    // battle made during the pass waits for the next hour; one ended during
    // the pass by anything but its own round is passed over.
    void Update();
    // A unit that stands in the province: joins or starts a battle there,
    // takes the province, starts or joins a bombing.
    void HandleUnitArrival(CUnit& unit, CProvince& province);
    // After the country's war status changed: its battles whose sides are no
    // longer at war end, and its units out of battle arrive again.
    void EndCountryCombats(CCountry* country);
    // Removes a battle that is over into the history and runs the arrival
    // again for the units of its province.
    void EndCombat(CCombat& battle);
    // Takes the battle: a bombing at the head, any other at the tail.
    void AddCombat(CCombat& battle);
    // Makes and registers a battle of the kind with its first units; null
    // for a number that names no kind.
    CCombat* CreateCombat(CProvince& province, int kind, CUnit& attacker, CUnit* defender);
    // The sighting test of a fleet or air unit looking for the target.
    bool CanIntercept(const CUnit& unit, const CUnit& target) const;
    // A unit that leaves the game leaves every battle of the list.
    void RemoveFromBattles(CUnit& unit);
    // The convoy raids found during the units' hourly step, fought after it
    // on the main thread (combat/convoy_battle.h) into the history.
    CConvoyRaidQueue& GetConvoyRaids() { return m_ConvoyRaids; }
    void FightConvoyRaids();

    // Every battle taken off its units and provinces without messages,
    // history or draws, then deleted; the history, the queued convoy raids
    // and the units' battle lists emptied (the game state's reset).
    void Clear();

    // The battles (bombings first), then "history", then "last_battle".
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A battle read with a bad location: the load must fail.
    bool HasReadFailed() const { return m_ReadFailed; }

    const CList<CCombat*>& GetBattles() const { return m_Battles; }
    CCombatHistory& GetHistory() { return m_History; }
    const CCombatHistory& GetHistory() const { return m_History; }
    // The six last-battle figures the combat block saves; they live in the
    // game state and are handed over here to be written and read.
    void SetLastBattleFigures(const std::array<int, 6>& figures) { m_LastBattle = figures; }
    const std::array<int, 6>& GetLastBattleFigures() const { return m_LastBattle; }
    bool HasReadLastBattle() const { return m_ReadLastBattle; }

    // The manager whose battles the units' owners answer from; null for none.
    static CCombatManager* GetCurrent();
    static void SetCurrent(CCombatManager* manager);

private:
    int JoinCombat(CProvince& province, CUnit& unit);
    int StartCombat(CProvince& province, CUnit& unit);
    int JoinProvinceBombing(CUnit& unit, CProvince& province);
    int StartBombing(CProvince& province, CUnit& bomber);
    void TakeControl(CUnit& unit, CProvince& province);
    void ShowProvinceLost(CProvince& province);
    void RemoveCombat(CCombat& battle);
    void RerunArrivals(CProvince& province);
    bool IsListed(const CCombat& battle) const;

    void List(CCombat& battle, bool atHead);

    CList<CCombat*> m_Battles;
    // The battles of m_Battles by address, once per entry, so that whether a
    // battle is still listed is answered without walking the list. Only the
    // addresses are used: a battle that has left may already be gone.
    std::unordered_multiset<const CCombat*> m_Listed;
    CCombatHistory m_History;
    CConvoyRaidQueue m_ConvoyRaids;
    std::array<int, 6> m_LastBattle{};
    bool m_ReadLastBattle = false;
    bool m_ReadFailed = false;
    // While the hourly pass runs, removed battles wait here to be deleted at
    // its end, so that no new battle takes a removed one's address in the
    // pass's copy.
    bool m_InPass = false;
    std::vector<CCombat*> m_Deferred;
};

// The units' owners of a running game: the battles' answers and the
// manager's arrival and removal.
class CCombatManagerOwners : public CCombatUnitOwners
{
public:
    void HandleUnitArrival(CUnit& unit, CProvince& province) const override;
    void RemoveFromBattles(CUnit& unit) const override;
};
const CCombatManagerOwners& GetCombatManagerOwners();

// The frame of a land battle's status marker by the attacker's share in
// thousandths: the local player defending sees 2 above 660, 1 above 330,
// else 0; attacking the other way round. The text is the share in whole per cent.
int GetStatusMarkerFrame(int attackerShare, bool playerDefends);
int GetStatusMarkerPercent(int attackerShare);
