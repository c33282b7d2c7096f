#pragma once
// One side of a battle: its units, the countries on it, this round's state
// (battle-modifier flags, dice, tactic) and the tallies of the battle report.
// The battle owns its two sides; a side refers to its units, never owns them.
// The kinds (land, naval, air) are in combat/combatant_kinds.h.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/persistent.h"
#include "units/unit_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CCombat;
class CCombatTactic;
class CLeader;
class CReader;
class CSubUnit;
class CUnit;
class CWriter;

class CCombatant : public CPersistent
{
public:
    // The battle-modifier types 0 to 29.
    static constexpr int MODIFIER_COUNT = 30;

    CCombatant(CCombat& battle, bool attacker);
    ~CCombatant() override;
    CCombatant(const CCombatant&) = delete;
    CCombatant& operator=(const CCombatant&) = delete;

    // The base keys, then the optional keys of the round state; the kinds
    // append theirs.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // After the battle's block was read: the kinds check what they read
    // against the side's units. Runs whatever errors the block held.
    virtual void FinishReading() {}

    virtual bool IsLand() const { return false; }
    virtual bool IsNaval() const { return false; }
    virtual bool IsAir() const { return false; }
    virtual bool IsNavalTarget() const { return false; }
    // Only the bomber side bombs.
    virtual void DoStrategicBombing() {}
    CFixedPoint GetCombatValue() const;
    // Joins the unit: its sub-units' targets cleared, the unit appended, its
    // owner listed; the kinds add its size.
    virtual void AddUnit(CUnit& unit);
    // The unit leaves; the countries are rebuilt from the units left.
    virtual void RemoveUnit(CUnit& unit);
    // The side's shots of the hour. Nothing until the kind's rounds fire.
    virtual void Fight(CCombatant& enemy);
    virtual bool IsDefeated() const;
    // The unit may fight against this side; false for an empty side.
    bool CanEngage(const CUnit& unit) const;
    virtual int GetAttackDirections() const { return 1; }
    // The round reset; the kinds add their preparation.
    virtual void PrepareRound(CCombatant& enemy);
    virtual CFixedPoint GetAverageOrganisation() const;
    virtual bool IsDisorganised() const;
    bool IsBroken() const;
    virtual bool HasFrontLine() const { return true; }

    // The real leader of the highest rank, the first of equal ranks; the
    // null leader for none.
    const CLeader& GetBestLeader() const;
    // Pending damage of the round turned into losses and tallied.
    void TallyRoundLosses();
    // Takes the unit out of the battle towards its retreat province.
    void RetreatUnit(CUnit& unit);
    // Every unit retreats, in list order.
    void RetreatAll();
    // The end of the battle: every unit let go and the list emptied.
    void ReleaseAll();
    // One combat hour for the real leader of each unit, once per hour of the day.
    void CountLeaderHours(const std::vector<CUnit*>& units) const;
    void CountLeaderHours() const;
    // The leaders' combat hours of the units turned into trait progress.
    void SettleTraitGain() const;
    // The trait-gain combat keyword of the battle's kind: land, naval, or air
    // for the air battles and the bombings.
    int GetTraitGainCombat() const;
    // Raises every country of the side in the named practical, when the
    // technology database has it; the kinds' rounds call it every hour.
    void AddDoctrineExperience(const std::string& practical, CFixedPoint amount) const;
    // Picks this side's tactic by weighted chance (two draws).
    void ChooseTactic(CFixedPoint aggressiveness, int preferredIndex, int skillAdvantage);

    bool IsAttacker() const { return m_Attacker; }
    CCombat& GetBattle() const { return m_Battle; }
    // The other side of the battle.
    CCombatant& GetEnemy() const;
    CUnitList& GetUnits() { return m_Units; }
    const CUnitList& GetUnits() const { return m_Units; }
    bool HasUnit(const CUnit& unit) const;
    int GetDice() const { return m_Dice; }
    void SetDice(int dice) { m_Dice = dice; }
    const std::vector<CCountryTag>& GetCountries() const { return m_Countries; }
    const std::vector<CCountryTag>& GetParticipants() const { return m_Participants; }
    // The side's block held its countries; a save without them has them
    // rebuilt from the units linked.
    bool HasReadCountries() const { return m_CountriesRead; }
    const std::vector<CFixedPoint>& GetSize() const { return m_Size; }
    CFixedPoint GetLosses() const { return m_Losses; }
    const std::vector<CFixedPoint>& GetTypeLosses() const { return m_TypeLosses; }
    const std::vector<CFixedPoint>& GetTypeDamage() const { return m_TypeDamage; }
    const std::vector<CID>& GetSunkShips() const { return m_SunkShips; }
    // A ship of this side lost in the battle.
    void AddSunkShip(const CSubUnit& ship);
    // Null when the side has no tactic.
    const CCombatTactic* GetTactic() const { return m_Tactic; }
    void SetTactic(const CCombatTactic* tactic) { m_Tactic = tactic; }
    bool GetModifierFlag(int type) const;
    void SetModifierFlag(int type, bool set);

protected:
    // The size a sub-unit adds when its unit joins: its strength on land,
    // one per ship or wing.
    void AddSize(const CSubUnit& subUnit, CFixedPoint amount);
    // Resolves a CID block to a unit that may join this side; null (logged)
    // for none.
    CUnit* ReadUnitId(CReader& reader) const;
    // A regiment's unit multiplier of the round: its defence and attack
    // multipliers, each with its amphibious one.
    virtual CFixedPoint GetUnitRoundMultiplier(const CUnit& unit) const;
    // Lists the country on the side without a unit of it (a bombed province's controller).
    void AddCountry(const CCountryTag& tag);
    // Writes a list of units as CID blocks under the key.
    static void WriteUnitIds(CWriter& writer, int key, const std::vector<CUnit*>& units);

private:
    void RebuildCountries();
    void ReadCountries(CReader& reader);
    void ReadParticipants(CReader& reader);
    void ReadModifierFlags(CReader& reader);
    void ReadTargets(CReader& reader);
    void WriteTargets(CWriter& writer) const;
    void LinkReadUnit(CUnit& unit);
    void ReadSunkShip(CReader& reader);

    std::array<bool, MODIFIER_COUNT> m_ModifierFlags{};
    std::vector<CID> m_SunkShips;
    bool m_Attacker;
    CCombat& m_Battle;
    CUnitList m_Units;
    int m_Dice = 0;
    std::vector<CCountryTag> m_Countries;
    bool m_CountriesRead = false;
    std::vector<CCountryTag> m_Participants;
    bool m_ParticipantsRead = false;
    std::vector<CFixedPoint> m_Size;
    CFixedPoint m_Losses;
    std::vector<CFixedPoint> m_TypeLosses;
    std::vector<CFixedPoint> m_TypeDamage;
    const CCombatTactic* m_Tactic = nullptr;
    std::vector<CUnit*> m_TallyUnits;
    std::vector<std::int64_t> m_TacticWeights;
};

// The first of the side's countries, or no country.
inline CCountryTag FirstCountry(const CCombatant& side)
{
    return side.GetCountries().empty() ? CCountryTag() : side.GetCountries().front();
}
