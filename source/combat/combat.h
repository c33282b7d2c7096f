#pragma once
// A battle: one fight in one province between an attacking and a defending
// side. The battle owns both sides, counts its hours, runs one round an hour
// in a fixed order of steps and draws, and decides when it is over. The
// kinds (land, naval, air) are in combat/combat_kinds.h; the combat manager
// makes, starts, runs and removes battles.

#include "map/selectable.h"
#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <array>
#include <memory>
#include <string>

class CCombatant;
class CProvince;
class CReader;
class CTerrain;
class CUnit;
class CWriter;

class CCombat : public CPersistent, public CSelectable
{
public:
    enum EKind
    {
        KIND_LAND = 1,
        KIND_NAVAL = 2,
        KIND_AIR = 3,
        KIND_GROUND_BOMBING = 4,
        KIND_LAND_BOMBING = 5,
        KIND_NAVAL_BOMBING = 6,
    };
    // The selectable type of every battle.
    static constexpr int SELECTABLE_TYPE = 7;
    // The tactic effect sums.
    enum ETacticEffect
    {
        EFFECT_COMBAT_WIDTH,
        EFFECT_ATTACKER,
        EFFECT_DEFENDER,
        EFFECT_MOVEMENT_SPEED,
        EFFECT_COUNT
    };

    // Deletes both sides (the attacker first) and releases the markers.
    ~CCombat() override;
    CCombat(const CCombat&) = delete;
    CCombat& operator=(const CCombat&) = delete;

    // location, day, duration, attacker, defender, terrain, then "ended"
    // when the end of the battle has run.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Reads the block; the sides are then re-linked whatever errors it held.
    void Read(CReader& reader) override;
    // Re-links a loaded battle: started, its units and its province know it,
    // a land battle's sides deployed and its tactic sums rebuilt. No draws
    // and no join effects.
    void PostRead() override;
    // A saved location that is no province of the map: the load must fail.
    bool HasReadFailed() const { return m_ReadFailed; }

    // Makes the two sides of the kind; once, right after construction.
    virtual void CreateCombatants() = 0;
    // Takes the battle off every unit, then releases the markers.
    virtual void Detach();
    virtual bool IsBombing() const { return false; }
    // Whether the battle may go on: both sides hold countries and units,
    // no side fights itself, every country is at war with the other side.
    virtual bool AreSidesAtWar() const;
    virtual int GetSaveKey() const = 0;
    virtual int GetKind() const = 0;
    // Whether a disorganised side counts as beaten; also whether a unit may
    // leave the battle now.
    virtual bool AllowsRout() const { return true; }
    // The start: the report, then started.
    virtual void Begin();
    // Called by the combat manager when it removes a battle that is over.
    virtual void Finish();
    // One hourly round; true when the battle is over.
    virtual bool Update();
    // The location and the terrain of its map record.
    virtual void SetLocation(CProvince* province);
    // The attacker's share of both sides' combat values, in thousandths.
    virtual void GetAttackerShare(CFixedPoint& share) const;
    // Puts the unit on the side it fights for; false for neither or both.
    virtual bool AddUnit(CUnit& unit);
    // The unit joins the side: added to it, the battle in the unit's list
    // (its bombing in a bombing) and, but in a bombing, shown fighting. The
    // combat manager joins a new battle's first units so.
    void JoinSide(CUnit& unit, bool attacker);
    // The unit leaves: a side left without units ends the battle with that
    // side as loser, before the unit is taken out.
    void RemoveUnit(CUnit& unit, bool keepModelState);

    // The selection: the battle window opens and closes with it.
    int GetSelectableType() const override { return SELECTABLE_TYPE; }
    bool CanBeSelected() const override { return true; }
    void OnSelected(CSelection& selection) override;
    void OnDeselected() override;
    void Notify(int, int) override {}
    // "BATTLE_OF" (a bombing: "BOMBING_OF"), a space and the province's name.
    std::string GetName() const override;
    // The local player's units of the side it fights on get the map order.
    void OrderUnits(CProvince& target, int flag);

    // Every hostile pair of countries across the sides marks its war's action date.
    void MarkWarAction();
    // Land battles choose their tactics; other kinds do nothing.
    void ChooseTactics();
    void UpdateTacticEffects();
    CFixedPoint GetTacticEffect(ETacticEffect effect) const { return m_TacticEffects[effect]; }
    bool HasSavedTacticEffects() const { return m_TacticEffectsRead; }
    // The defender's tactic counters the attacker's (and the other way round).
    bool IsAttackerTacticCountered() const;
    bool IsDefenderTacticCountered() const;
    // The summed effects: the width always, the attacker's damage and the
    // movement speed with the attacker's lines, the defender's damage with
    // the defender's.
    std::string GetEffectsText(bool attackerLines, bool defenderLines) const;
    // The end of the battle with its loser, at most once.
    void EndBattle(bool attackerLost);
    // The markers hidden and gone; a selected battle clears the selection.
    void ReleaseMarkers();
    // Pushback damage to the province's buildings (one draw per building).
    void DamageProvinceBuildings();

    CCombatant& GetAttacker() const { return *m_Attacker; }
    CCombatant& GetDefender() const { return *m_Defender; }
    CProvince* GetLocation() const { return m_Location; }
    const CTerrain* GetTerrain() const { return m_Terrain; }
    int GetDay() const { return m_Day; }
    int GetDuration() const { return m_Duration; }
    bool IsEnded() const { return m_Ended; }
    bool IsStarted() const { return m_Started; }
    bool IsFinished() const { return m_Finished; }
    bool IsResolvedAtOnce() const { return m_ResolvedAtOnce; }
    void SetResolvedAtOnce(bool atOnce) { m_ResolvedAtOnce = atOnce; }

protected:
    // Air battles and bombing raids last this many rounds.
    static constexpr int AIR_ROUNDS = 3;

    CCombat();
    void SetCombatants(std::unique_ptr<CCombatant> attacker, std::unique_ptr<CCombatant> defender);
    // Takes the battle off every unit of both sides.
    void DetachUnits();
    // The end of re-linking a loaded battle, for the kinds.
    virtual void OnRelinked() {}

private:
    void CreditFirstRound();
    bool IsBeaten(CCombatant& side);
    void LinkUnits();
    void ReadTacticEffects(CReader& reader);

    std::unique_ptr<CCombatant> m_Attacker;
    std::unique_ptr<CCombatant> m_Defender;
    CProvince* m_Location = nullptr;
    int m_Day = -1;
    int m_Duration = 0;
    const CTerrain* m_Terrain = nullptr;
    bool m_Ended = false;
    bool m_Started = false;
    bool m_Finished = false;
    bool m_ResolvedAtOnce = false;
    bool m_ReadFailed = false;
    bool m_Linked = false;
    std::array<CFixedPoint, EFFECT_COUNT> m_TacticEffects{};
    // A read battle took its sums from the save; an older save has them
    // summed again when its units are linked.
    bool m_TacticEffectsRead = false;
};
