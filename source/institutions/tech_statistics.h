#pragma once
// The effect values one level of a technology carries. The same record is the
// base of a technology's definition, holding the values of its block, and of
// a country's research state, holding the sum of every technology's values
// times its level.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "rules/modifier_key.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The scalar values in the order of the record; the effect texts and the
// sums walk them in this order.
enum ETechValue
{
    TECH_GROUND_DEFENCE_EFFIENCY,
    TECH_SUPPLY_TRANSFER_COST,
    TECH_SUPPLY_THROUGHPUT,
    TECH_DIG_IN_CAP,
    TECH_ATTACK_DELAY,
    TECH_DIVISION_SIZE,
    TECH_REFINERY_EFFICIENCY,
    TECH_RADAR_EFFICIENCY,
    TECH_RADIO_STRENGTH,
    TECH_ENCRYPTION,
    TECH_DECRYPTION,
    TECH_CONVOY_BUILD_COST,
    TECH_CONVOY_BUILD_TIME,
    TECH_ESCORT_BUILD_COST,
    TECH_ESCORT_BUILD_TIME,
    TECH_ATTACK_MOVEMENT_SPEED,
    TECH_REINFORCE_CHANCE,
    TECH_UNIT_COOPERATION,
    TECH_TARGETING_CHANCE,
    TECH_TARGETING_CHOICE,
    TECH_ESCORT_EFFICIENCY,
    TECH_NAVAL_BASE_EFFICIENCY,
    TECH_CASUALTY_TRICKLEBACK,
    TECH_MAXIMUM_ATTRITION,
    TECH_MANPOWER_GAIN,
    TECH_IC_MODIFIER,
    TECH_IC_EFFICIENCY,
    TECH_ENERGY_TO_OIL_CONVERSION,
    TECH_IC_TO_SUPPLIES,
    TECH_PROVINCIAL_AA_EFFICIENCY,
    TECH_COMBAT_EFFICIENCY,
    TECH_RESEARCH_EFFICIENCY,
    TECH_METAL_PRODUCTION,
    TECH_RARES_PRODUCTION,
    TECH_ENERGY_PRODUCTION,
    TECH_LEADERSHIP_GAIN,
    TECH_NUCLEAR_PRODUCTION,
    TECH_RADAR_IMPACT,
    TECH_REPAIR_RATE,
    TECH_BOMBER_TARGETING,
    TECH_FIGHTER_TARGETING,
    TECH_FRONTLINE_FOCUS,
    TECH_RESERVE_FOCUS,
    TECH_NAVAL_AIR_TARGET_CHANCE,
    TECH_VALUE_COUNT
};

// The combat tactics as technologies see them: how many are loaded and the
// index of a valid tactic by its whole name. The combat code installs its
// table once the tactics are loaded; until then there are none.
class CCombatTacticLookup
{
public:
    virtual ~CCombatTacticLookup();
    virtual int GetCount() const = 0;
    // -1 when no tactic has the name or the tactic found is not valid.
    virtual int FindValidIndex(std::string_view name) const = 0;
    virtual std::string GetName(int index) const = 0;
};

// Not owned; null restores the empty table.
void SetCombatTacticLookup(const CCombatTacticLookup* lookup);
const CCombatTacticLookup& GetCombatTacticLookup();

// The order indices: 0 "none" to 32, those of the mission types.
constexpr int ORDER_COUNT = MISSION_TYPE_COUNT;

class CTechStatistics : public CPersistent
{
public:
    // Every value 0, both flags false; the tactic, unit-group and decay arrays
    // sized to the tactics, unit groups and categories loaded now.
    CTechStatistics();

    // One effect key; an unknown key is logged with the place and its whole
    // value skipped. Always answers true.
    bool ReadMember(CReader& reader, int token) override;
    // Moves the pending tactic values into the per-tactic array, sized anew.
    virtual void ResolveTactics();

    void Reset();
    // Adds the other record's values times factor / 1000 (64-bit, saturated);
    // the flags are or-ed in only for a positive factor.
    void AddScaled(const CTechStatistics& other, CFixedPoint factor);

    CFixedPoint GetValue(ETechValue value) const { return m_Values[value]; }
    void SetValue(ETechValue value, CFixedPoint amount) { m_Values[value] = amount; }
    CFixedPoint GetIcModifier() const { return m_Values[TECH_IC_MODIFIER]; }
    bool AllowsEscorts() const { return m_AllowEscorts; }
    bool HasListeningStation() const { return m_ListeningStation; }
    const std::vector<CFixedPoint>& GetTacticValues() const { return m_Tactics; }
    const std::vector<std::pair<std::string, CFixedPoint>>& GetPendingTactics() const { return m_PendingTactics; }
    const std::vector<CFixedPoint>& GetUnitGroupValues() const { return m_UnitGroups; }
    CFixedPoint GetOrderEfficiency(int order) const { return m_OrderEfficiency[static_cast<unsigned>(order)]; }
    CFixedPoint GetOrderReduction(int order) const { return m_OrderReduction[static_cast<unsigned>(order)]; }
    const std::vector<CFixedPoint>& GetDecay() const { return m_Decay; }

    // The scalar value a keyword names; -1 for any other token.
    static int FindValue(int token);

private:
    void ReadDecay(CReader& reader);
    void ReadOrder(CReader& reader, int order);

    std::array<CFixedPoint, TECH_VALUE_COUNT> m_Values{};
    bool m_AllowEscorts = false;
    bool m_ListeningStation = false;
    std::vector<CFixedPoint> m_Tactics;
    std::vector<std::pair<std::string, CFixedPoint>> m_PendingTactics;
    std::vector<CFixedPoint> m_UnitGroups;
    std::array<CFixedPoint, ORDER_COUNT> m_OrderEfficiency{};
    std::array<CFixedPoint, ORDER_COUNT> m_OrderReduction{};
    std::vector<CFixedPoint> m_Decay;
};

// a × b / 1000 in 64 bits, truncated toward zero and saturated to 32 bits.
CFixedPoint MulScaled(CFixedPoint a, CFixedPoint b);
