#pragma once
// The values of a land battle's hourly modifiers for one unit, read without
// a battle: the land side's preparation (land_modifiers.cpp) adds them to its
// units, and the military AI's combat estimate sums them for a fight not yet
// begun, so that both weigh a unit alike. Every value is in thousandths; no
// value means the round adds no modifier of the kind. The command-chain
// bonuses of the unit come from a source the caller chooses: the round reads
// them from the unit, a caller that keeps them may answer from its store.

#include <cstdint>
#include <optional>
#include <string>

class CCountry;
class CProvince;
class CTerrain;
class CUnit;

namespace land_modifier_values
{
using CValue = std::optional<std::int64_t>;

// The unit's command-chain bonus of a trait kind (units/traits.h), and of a
// kind for a terrain; by default as the unit computes it now.
class CChainBonusSource
{
public:
    virtual ~CChainBonusSource() = default;
    virtual std::int64_t GetBonus(const CUnit& unit, int kind) const;
    virtual std::int64_t GetTerrainBonus(const CUnit& unit, int kind, const std::string& terrain) const;
};
// The unit's own answers, for the rounds.
const CChainBonusSource& GetLiveChainBonuses();

// 1.000 less the stacking factor of a side of that many units:
// 1 + BASE_STACKING_PENALTY compounded once for each unit after the first,
// at most 99 times.
std::int64_t StackingValue(std::int64_t units);
// What the stacking value leaves after the country's unit cooperation and
// the skill of the unit's theatre leader, to be subtracted; none when
// nothing is left.
CValue DivisionPenalty(const CUnit& unit, const CCountry* country, std::int64_t stacking);
// A defender's penalty for attacks from more than two directions, to be
// subtracted; never negative.
std::int64_t EnvelopmentPenalty(const CUnit& unit, int directions, const CChainBonusSource& chain);
// A defender's share in more than one battle.
std::int64_t MultipleCombatsPenalty();

CValue DifficultyModifier(const CCountry* country);
CValue ExperienceModifier(const CUnit& unit, const CChainBonusSource& chain);
CValue CombinedArmsModifier(const CUnit& unit);
CValue DissentModifier(const CUnit& unit, const CCountry* country, const CChainBonusSource& chain);
// Short supplies; none for a unit that was dropped by air.
CValue SupplyLackModifier(const CUnit& unit, const CChainBonusSource& chain);
// A defender's entrenchment.
CValue DigInModifier(const CUnit& unit, const CChainBonusSource& chain);
CValue TerrainModifier(const CUnit& unit, const CTerrain& terrain, bool attacker);
// A leader of sufficient rank and some skill, with the chain's offence or
// defence bonus and its bonus for the battle's terrain (the terrain's key).
CValue LeaderModifier(const CUnit& unit, const CCountry* country, bool attacker, const std::string& terrain,
                      const CChainBonusSource& chain);
// An attacker crossing a river.
CValue RiverPenalty(const CUnit& unit, const CChainBonusSource& chain);
// An attacker landing from the sea, softened by the fleet that carries it.
CValue LandingPenalty(const CUnit& unit, const CChainBonusSource& chain);
// The forts of the battle's province: a penalty for an attacker, the
// chain's fort bonus for a defender.
CValue FortModifier(const CUnit& unit, int forts, bool attacker, const CChainBonusSource& chain);
// Fighting in a province that is a core of the unit's owner.
CValue TerritorialPride(const CProvince& province, const CUnit& unit, const CCountry* country);
} // namespace land_modifier_values
