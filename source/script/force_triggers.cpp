// Force-size and battle-statistics conditions.

#include "script/force_triggers.h"

#include "ai/ai_goals.h"
#include "country/country.h"
#include "country/country_lists.h"
#include "gamestate/current_game_state.h"
#include "institutions/strategic_warfare.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <algorithm>
#include <limits>

namespace
{
// Script conditions on a country's forces come down to one row of data each: two text keys, a
// comparison rule, a text layout and a function that computes the quantity. The keyword classes
// bind their row in the constructor, and two shared bases do the comparing and describing, one for
// fixed-point values and one for integers. MakeForceTrigger turns a token into such a class.
// Quantities are recomputed from the country or the game state on each call. The sub-unit type
// condition stands apart: it has no row, compares amounts in thousandths and can pass a goal to
// the AI.
const char* const CURRENT_KEY = "CURRENT_NUMBER_OF_DIVISIONS";

// Adds up value(unit) over the country's units that pass the filter. The value function never sees
// a rejected unit, so it may rely on what the filter established. A null country gives 0, which
// spares the callers their own check.
template <class TFilter, class TValue>
std::int64_t SumUnits(const CCountry* country, TFilter filter, TValue value)
{
    std::int64_t sum = 0;
    if (country == nullptr)
        return 0;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
    {
        if (filter(*unit))
            sum += value(*unit);
    }
    return sum;
}

// A named function rather than a lambda, because the ship and plane counts share it as their value
// function.
std::int64_t SubUnitCount(const CUnit& unit)
{
    return unit.GetSubUnitCount();
}

std::int64_t Divisions(const CCountry* country)
{
    // A land unit with a single sub-unit is no division here, though Brigades still looks at that
    // sub-unit. Units of 1, 3 and 4 sub-units make 2 divisions.
    return SumUnits(country, [](const CUnit& u) { return u.IsLand() && u.GetSubUnitCount() > 1; },
                    [](const CUnit&) -> std::int64_t { return 1; });
}

std::int64_t Brigades(const CCountry* country)
{
    // The headquarters type is looked up by name on each call and compared by index. Without such
    // a definition, -1 stands in for the index to skip.
    const CSubUnitDefinition* headquarters = CSubUnitDataBase::GetInstance().FindByName("hq_brigade");
    const int skipped = headquarters != nullptr ? headquarters->GetIndex() : -1;
    return SumUnits(country, [](const CUnit& u) { return u.IsLand(); }, [skipped](const CUnit& u) {
        std::int64_t count = 0;
        // Counts sub-units by type, so a land unit of one hq_brigade and three others adds 3, and
        // one holding nothing but its hq_brigade adds 0.
        for (const std::unique_ptr<CSubUnit>& subUnit : u.GetSubUnits())
            count += subUnit->GetType().GetIndex() != skipped ? 1 : 0;
        return count;
    });
}

std::int64_t Ships(const CCountry* country)
{
    // The sum is of sub-units, not of fleets: two naval units with 4 and 6 sub-units give 10.
    return SumUnits(country, [](const CUnit& u) { return u.IsNaval(); }, SubUnitCount);
}

std::int64_t Planes(const CCountry* country)
{
    return SumUnits(country, [](const CUnit& u) { return u.IsAir(); }, SubUnitCount);
}

std::int64_t Convoys(const CCountry* country)
{
    return country != nullptr ? static_cast<std::int64_t>(country->GetConvoys().size()) : 0;
}

// Null maps to index 0, which could also be a real country's index, so both callers rule out null
// before they compare.
int CountryIndex(const CCountry* country)
{
    return country != nullptr ? country->GetTag().GetIndex() : 0;
}

// Sinkers are found by identity: a destroyed sinker no longer resolves, and
// an identity that now names something else than a sub-unit counts for nobody.
std::int64_t SunkByUs(const CCountry* country)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // Without a game state there is no list of sunk ships, and the count is 0 rather than an
    // error.
    if (state == nullptr || country == nullptr)
        return 0;
    const int index = CountryIndex(country);
    const CIdRegistry& registry = CIdRegistry::GetInstance();
    std::int64_t count = 0;
    for (const std::unique_ptr<CShip>& ship : state->GetSunkShips())
    {
        // The cast turns both a failed lookup and an object of another type into null, so the one
        // test on the next line covers both cases.
        const CSubUnit* sinker = dynamic_cast<const CSubUnit*>(registry.FindById(ship->GetSunkBy()));
        count += sinker != nullptr && sinker->GetOwner().GetIndex() == index ? 1 : 0;
    }
    return count;
}

// Needs no registry lookup, unlike SunkByUs: the sunk ships themselves are still held by the game
// state, so their owner can be read directly.
std::int64_t OursSunk(const CCountry* country)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr || country == nullptr)
        return 0;
    const int index = CountryIndex(country);
    std::int64_t count = 0;
    for (const std::unique_ptr<CShip>& ship : state->GetSunkShips())
        count += ship->GetOwner().GetIndex() == index ? 1 : 0;
    return count;
}

// Returns raw thousandths, as do the two impact functions below, so their rows must use
// RULE_FIXED. An impact of 1.5 comes back as 1500.
std::int64_t ConvoyImpact(const CCountry* country)
{
    return country != nullptr ? country->GetStrategicWarfare().GetConvoyImpact().GetRaw() : 0;
}

std::int64_t AlliesImpact(const CCountry* country)
{
    return country != nullptr ? country->GetStrategicWarfare().GetAlliesImpact().GetRaw() : 0;
}

std::int64_t BombImpact(const CCountry* country)
{
    return country != nullptr ? country->GetStrategicWarfare().GetBombingImpact().GetRaw() : 0;
}

// The tally index is a template argument because m_Quantity is a plain function pointer and cannot
// carry captured data; each instantiation is a separate function with the required signature.
template <int TALLY>
std::int64_t Tally(const CCountry* country)
{
    return country != nullptr ? country->GetLists().m_Battles[TALLY] : 0;
}

template <int KIND>
std::int64_t BattlesFought(const CCountry* country)
{
    return country != nullptr ? country->GetBattlesFought(KIND) : 0;
}

// The country is ignored: these figures belong to the game state as a whole, so the condition
// gives the same answer for every country in scope. The parameter is there only to fit m_Quantity.
template <int FIGURE>
std::int64_t LastBattle(const CCountry*)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetLastBattleFigure(FIGURE) : 0;
}

using S = SForceStatistic;

// Rows are filled by position: positive key, negative key, rule, text layout, quantity function.
// The triggers keep references to them, so they must stay objects of static lifetime. Their
// initialisers are constants, which makes them ready before any dynamic initialisation runs.
const S DIVISIONS{"AMOUNT_OF_DIVISIONS_IS_ATLEAST_TRIGGER", "AMOUNT_OF_DIVISIONS_IS_NOT_TRIGGER", S::RULE_INTEGER,
                  S::TEXT_PARAMETERS, Divisions};
const S BRIGADES{"AMOUNT_OF_BRIGADES_IS_ATLEAST_TRIGGER", "AMOUNT_OF_BRIGADES_IS_NOT_TRIGGER", S::RULE_INTEGER,
                 S::TEXT_PARAMETERS, Brigades};
// RULE_FLOORED drops the fraction of the scripted value: 12.9 is met by 12 ships.
const S SHIPS{"TOTAL_NUM_OF_SHIPS_MORE", "TOTAL_NUM_OF_SHIPS_LESS", S::RULE_FLOORED, S::TEXT_CURRENT_COUNT, Ships};
const S PLANES{"TOTAL_NUM_OF_PLANES_MORE", "TOTAL_NUM_OF_PLANES_LESS", S::RULE_FLOORED, S::TEXT_CURRENT_COUNT, Planes};
const S CONVOYS{"TOTAL_NUM_OF_CONVOYS_MORE", "TOTAL_NUM_OF_CONVOYS_LESS", S::RULE_FLOORED, S::TEXT_KEY_AND_VALUE,
                Convoys};
const S SUNK_BY_US{"TOTAL_SUNK_BY_US_MORE", "TOTAL_SUNK_BY_US_LESS", S::RULE_FLOORED, S::TEXT_KEY_AND_VALUE, SunkByUs};
const S OURS_SUNK{"TOTAL_LOST_SHIPS_MORE", "TOTAL_LOST_SHIPS_LESS", S::RULE_FLOORED, S::TEXT_KEY_AND_VALUE, OursSunk};
// RULE_FIXED keeps the fraction: a value of 2.5 is compared as 2500, so an impact of 2499
// thousandths does not meet it.
const S CONVOY_IMPACT{"TOTAL_CONVOY_IMPACT_MORE", "TOTAL_CONVOY_IMPACT_LESS", S::RULE_FIXED, S::TEXT_KEY_AND_VALUE,
                      ConvoyImpact};
const S ALLIES_IMPACT{"TOTAL_ALLIED_IMPACT_MORE", "TOTAL_ALLIED_IMPACT_LESS", S::RULE_FIXED, S::TEXT_KEY_AND_VALUE,
                      AlliesImpact};
const S BOMB_IMPACT{"TOTAL_BOMB_IMPACT_MORE", "TOTAL_BOMB_IMPACT_LESS", S::RULE_FIXED, S::TEXT_KEY_AND_VALUE,
                    BombImpact};
const S SEA_BATTLES{"TOTAL_SEA_BATTLES_MORE", "TOTAL_SEA_BATTLES_LESS", S::RULE_FLOORED, S::TEXT_KEY_AND_VALUE,
                    Tally<SCountryLists::BATTLES_SEA>};
const S OFFENSIVES{"TOTAL_LAND_OFFENSIVES_MORE", "TOTAL_LAND_OFFENSIVES_LESS", S::RULE_FLOORED, S::TEXT_KEY_AND_VALUE,
                   Tally<SCountryLists::BATTLES_OFFENSIVE>};
const S WE_BOMB{"TOTAL_BOMBINGS_MORE", "TOTAL_BOMBINGS_LESS", S::RULE_FLOORED, S::TEXT_KEY_AND_VALUE,
                Tally<SCountryLists::BATTLES_AIR_ATTACKS>};
const S DEFENSIVES{"TOTAL_LAND_DEFENSE_BATTLES_MORE", "TOTAL_LAND_DEFENSE_BATTLES_LESS", S::RULE_FLOORED,
                   S::TEXT_KEY_AND_VALUE, Tally<SCountryLists::BATTLES_DEFENSIVE>};
// These rows read GetBattlesFought, a separate source from the m_Battles tallies used above, so
// the two groups need not agree.
const S LAND_FOUGHT{"LAND_BATTLES_FOUGHT_MORE", "LAND_BATTLES_FOUGHT_LESS", S::RULE_INTEGER, S::TEXT_CURRENT_COUNT,
                    BattlesFought<CCountry::BATTLE_LAND>};
const S AIR_FOUGHT{"AIR_BATTLES_FOUGHT_MORE", "AIR_BATTLES_FOUGHT_LESS", S::RULE_INTEGER, S::TEXT_CURRENT_COUNT,
                   BattlesFought<CCountry::BATTLE_AIR>};
const S NAVAL_FOUGHT{"NAVAL_BATTLES_FOUGHT_MORE", "NAVAL_BATTLES_FOUGHT_LESS", S::RULE_INTEGER, S::TEXT_CURRENT_COUNT,
                     BattlesFought<CCountry::BATTLE_NAVAL>};
// RULE_STRICT asks for more than the value: 100 needs losses of at least 101, and a value of 0 is
// not met while the figure is 0.
const S LAND_WINNER{"LAST_BATTLE_WINNER_LOSSES_MORE", "LAST_BATTLE_WINNER_LOSSES_LESS", S::RULE_STRICT,
                    S::TEXT_KEY_AND_VALUE, LastBattle<CGameState::LAST_LAND_WINNER_LOSSES>};
const S LAND_LOSER{"LAST_BATTLE_LOSER_LOSSES_MORE", "LAST_BATTLE_LOSER_LOSSES_LESS", S::RULE_STRICT,
                   S::TEXT_KEY_AND_VALUE, LastBattle<CGameState::LAST_LAND_LOSER_LOSSES>};
const S AIR_WINNER{"LAST_AIR_BATTLE_WINNER_LOSSES_MORE", "LAST_AIR_BATTLE_WINNER_LOSSES_LESS", S::RULE_STRICT,
                   S::TEXT_KEY_AND_VALUE, LastBattle<CGameState::LAST_AIR_WINNER_LOSSES>};
const S AIR_LOSER{"LAST_AIR_BATTLE_LOSER_LOSSES_MORE", "LAST_AIR_BATTLE_LOSER_LOSSES_LESS", S::RULE_STRICT,
                  S::TEXT_KEY_AND_VALUE, LastBattle<CGameState::LAST_AIR_LOSER_LOSSES>};
const S NAVAL_WINNER{"LAST_NAVAL_BATTLE_WINNER_LOSSES_MORE", "LAST_NAVAL_BATTLE_WINNER_LOSSES_LESS", S::RULE_STRICT,
                     S::TEXT_KEY_AND_VALUE, LastBattle<CGameState::LAST_NAVAL_WINNER_LOSSES>};
const S NAVAL_LOSER{"LAST_NAVAL_BATTLE_LOSER_LOSSES_MORE", "LAST_NAVAL_BATTLE_LOSER_LOSSES_LESS", S::RULE_STRICT,
                    S::TEXT_KEY_AND_VALUE, LastBattle<CGameState::LAST_NAVAL_LOSER_LOSSES>};

// The value's integer part: thousandths divided by 1,000 toward zero.
std::int64_t IntegerPart(CFixedPoint value)
{
    return value.GetRaw() / CFixedPoint::ONE;
}

// The current quantity as CLocalisedText's integer parameter takes it.
std::int32_t Narrow(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The common text of both trigger bases. The caller supplies the value twice: valueText is used by
// the two key-and-value layouts, the number only by TEXT_PARAMETERS.
std::string Describe(const SForceStatistic& statistic, const CEventScope& scope, bool negated,
                     const std::string& valueText, std::int64_t value)
{
    const char* key = ChooseTriggerKey(negated, statistic.m_Positive, statistic.m_Negative);
    const CCountry* country = GetScopeCountry(scope);
    switch (statistic.m_Text)
    {
    case SForceStatistic::TEXT_CURRENT_COUNT:
        // The quantity is computed afresh for the text, so the player sees the figure at the time
        // of the description, not that of an earlier IsTrue.
        return KeyAndValueText(key, valueText) +
               GetLocalisedTextWithParameter("CURRENT", CURRENT_KEY,
                                             std::to_string(statistic.m_Quantity(country))) +
               "\n";
    case SForceStatistic::TEXT_PARAMETERS:
    {
        CLocalisedText text(key);
        // An absent country leaves the name empty, and the quantity functions accept the same null
        // pointer.
        text.SetParameter("COUNTRY", country != nullptr ? country->GetName() : std::string());
        text.SetParameter("VALUE", Narrow(value));
        CLocalisedText current(CURRENT_KEY);
        current.SetParameter("CURRENT", Narrow(statistic.m_Quantity(country)));
        const CTextFormat format = GetCurrentTextFormat();
        // Both texts are formatted with the one format fetched above. No newline is added here, in
        // contrast to the current-count layout.
        return text.Format(format) + current.Format(format);
    }
    case SForceStatistic::TEXT_KEY_AND_VALUE:
    default: return KeyAndValueText(key, valueText);
    }
}
} // namespace

// Tells apart only RULE_FIXED; any other rule is treated as floored. A RULE_STRICT row bound to
// this base would therefore lose its strictness.
bool CForceValueTrigger::IsTrue(const CEventScope& scope) const
{
    const std::int64_t quantity = m_Statistic.m_Quantity(GetScopeCountry(scope));
    if (m_Statistic.m_Rule == SForceStatistic::RULE_FIXED)
        return quantity >= GetValue().GetRaw();
    return quantity >= IntegerPart(GetValue());
}

std::string CForceValueTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // Shows the number that IsTrue compares with: under a floored rule a scripted 12.9 reads 12,
    // while a fixed rule formats the thousandths.
    const std::string text = m_Statistic.m_Rule == SForceStatistic::RULE_FIXED
                                 ? ThousandthsToString(GetValue().GetRaw(), 1)
                                 : std::to_string(IntegerPart(GetValue()));
    return Describe(m_Statistic, scope, negated, text, IntegerPart(GetValue()));
}

// Tells apart only RULE_STRICT. A RULE_FIXED row must not be bound to this base, since its
// thousandths would be compared with a whole number.
bool CForceIntTrigger::IsTrue(const CEventScope& scope) const
{
    const std::int64_t quantity = m_Statistic.m_Quantity(GetScopeCountry(scope));
    if (m_Statistic.m_Rule == SForceStatistic::RULE_STRICT)
        return quantity > GetValue();
    return quantity >= GetValue();
}

std::string CForceIntTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return Describe(m_Statistic, scope, negated, std::to_string(GetValue()), GetValue());
}

// Each constructor hands its row to the base, which stores a reference. The base in the header
// must suit the row's rule: integer and strict rows go with CForceIntTrigger, floored and fixed
// rows with CForceValueTrigger.
CAmountOfDivisionsTrigger::CAmountOfDivisionsTrigger() : CForceIntTrigger(DIVISIONS) {}
CAmountOfBrigadesTrigger::CAmountOfBrigadesTrigger() : CForceIntTrigger(BRIGADES) {}
CTotalAmountOfShipsTrigger::CTotalAmountOfShipsTrigger() : CForceValueTrigger(SHIPS) {}
CTotalAmountOfPlanesTrigger::CTotalAmountOfPlanesTrigger() : CForceValueTrigger(PLANES) {}
CNumOfConvoysTrigger::CNumOfConvoysTrigger() : CForceValueTrigger(CONVOYS) {}
CTotalSunkByUsTrigger::CTotalSunkByUsTrigger() : CForceValueTrigger(SUNK_BY_US) {}
CTotalOfOursSunkTrigger::CTotalOfOursSunkTrigger() : CForceValueTrigger(OURS_SUNK) {}
CStratConvoyImpactTrigger::CStratConvoyImpactTrigger() : CForceValueTrigger(CONVOY_IMPACT) {}
CStratAlliesImpactTrigger::CStratAlliesImpactTrigger() : CForceValueTrigger(ALLIES_IMPACT) {}
CStatBombImpactTrigger::CStatBombImpactTrigger() : CForceValueTrigger(BOMB_IMPACT) {}
CTotalSeaBattlesTrigger::CTotalSeaBattlesTrigger() : CForceValueTrigger(SEA_BATTLES) {}
CTotalOffensivesTrigger::CTotalOffensivesTrigger() : CForceValueTrigger(OFFENSIVES) {}
CTotalWeBombTrigger::CTotalWeBombTrigger() : CForceValueTrigger(WE_BOMB) {}
CTotalDefensivesTrigger::CTotalDefensivesTrigger() : CForceValueTrigger(DEFENSIVES) {}
CLandBattlesFoughtTrigger::CLandBattlesFoughtTrigger() : CForceIntTrigger(LAND_FOUGHT) {}
CAirBattlesFoughtTrigger::CAirBattlesFoughtTrigger() : CForceIntTrigger(AIR_FOUGHT) {}
CNavalBattlesFoughtTrigger::CNavalBattlesFoughtTrigger() : CForceIntTrigger(NAVAL_FOUGHT) {}
CLastBattleWinnerLossesTrigger::CLastBattleWinnerLossesTrigger() : CForceIntTrigger(LAND_WINNER) {}
CLastBattleLoserLossesTrigger::CLastBattleLoserLossesTrigger() : CForceIntTrigger(LAND_LOSER) {}
CLastAirBattleWinnerLossesTrigger::CLastAirBattleWinnerLossesTrigger() : CForceIntTrigger(AIR_WINNER) {}
CLastAirBattleLoserLossesTrigger::CLastAirBattleLoserLossesTrigger() : CForceIntTrigger(AIR_LOSER) {}
CLastNavalBattleWinnerLossesTrigger::CLastNavalBattleWinnerLossesTrigger() : CForceIntTrigger(NAVAL_WINNER) {}
CLastNavalBattleLoserLossesTrigger::CLastNavalBattleLoserLossesTrigger() : CForceIntTrigger(NAVAL_LOSER) {}

// Looks through all units, whatever their branch, since a type may be asked for without knowing
// where it serves. A null country gives 0 through SumUnits.
std::int64_t GetSubUnitTypeAmount(const CCountry* country, const CSubUnitDefinition& type)
{
    const int index = type.GetIndex();
    return SumUnits(country, [](const CUnit&) { return true; }, [index](const CUnit& u) {
        // Ships count whole whatever their strength, other sub-units by their strength. Two ships
        // of the type add 2000, while two land sub-units with strengths 1.0 and 0.4 add 1400.
        const bool fleet = u.IsNaval();
        std::int64_t amount = 0;
        for (const std::unique_ptr<CSubUnit>& subUnit : u.GetSubUnits())
        {
            if (subUnit->GetType().GetIndex() == index)
                amount += fleet ? CFixedPoint::ONE : subUnit->GetStrength().GetRaw();
        }
        return amount;
    });
}

// The threshold is in whole points, not thousandths. For "this" and "from" the fraction of the
// other country's amount is dropped: 2600 gives 2, so the country in scope needs only 2000 to
// match it.
std::int64_t CSubUnitTrigger::GetThreshold(const CEventScope& scope) const
{
    if (IsThis())
        return GetSubUnitTypeAmount(GetTriggerCountry(scope.GetThisTag()), m_Type) / CFixedPoint::ONE;
    if (IsFrom())
        return GetSubUnitTypeAmount(GetTriggerCountry(scope.GetFromCountry()), m_Type) / CFixedPoint::ONE;
    return GetValue();
}

// The threshold is scaled up rather than the amount scaled down, which keeps fractions on the
// tested side exact: a value of 3 is not met by 2999.
bool CSubUnitTrigger::IsTrue(const CEventScope& scope) const
{
    // Both sides stay well inside 64 bits: the threshold is at most a
    // 64-bit amount over 1,000, or an int.
    return GetSubUnitTypeAmount(GetScopeCountry(scope), m_Type) >= GetThreshold(scope) * CFixedPoint::ONE;
}

std::string CSubUnitTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // For "this" and "from" the text names the country being compared with, not its amount.
    std::string value;
    if (IsThis())
        value = scope.GetThisTag().GetName();
    else if (IsFrom())
        value = scope.GetFromCountry().GetName();
    else
        value = std::to_string(GetValue());
    // A hex escape takes in as many hex digits as follow it. The letters Y and W are not hex
    // digits, so they end the escape; a letter from A to F in that place would be swallowed.
    return GetLocalisedText(ChooseTriggerKey(negated, "HAVE_MORE", "HAVE_LESS")) + " \xA7Y" + m_Type.GetName() +
           "\xA7W " + GetLocalisedText("THAN") + "\xA7Y" + value + "\xA7W\n";
}

void CSubUnitTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int) const
{
    // A goal arises only for the strategy of the country in scope, and only while the condition is
    // unmet. A negated condition gives none, as building more would not help it.
    if (negated || strategy.GetCountry().GetIndex() != scope.GetCountry().GetIndex() || IsTrue(scope))
        return;
    // Passes the full target, not the shortfall: with a value of 5 and an amount of 3.2 the goal
    // is 5. Narrow guards the conversion from 64 bits.
    strategy.AddSubUnit(m_Type, Narrow(GetThreshold(scope)));
}

// A new keyword needs four things to agree: its row above, its class in the header, its
// constructor, and a case here. CSubUnitTrigger is not made here because it needs a type
// definition, which a token alone does not give.
std::unique_ptr<CTrigger> MakeForceTrigger(int token)
{
    switch (token)
    {
    case TOKEN_total_amount_of_divisions: return std::make_unique<CAmountOfDivisionsTrigger>();
    case TOKEN_total_amount_of_brigades: return std::make_unique<CAmountOfBrigadesTrigger>();
    case TOKEN_total_amount_of_ships: return std::make_unique<CTotalAmountOfShipsTrigger>();
    case TOKEN_total_amount_of_planes: return std::make_unique<CTotalAmountOfPlanesTrigger>();
    case TOKEN_num_of_convoys: return std::make_unique<CNumOfConvoysTrigger>();
    case TOKEN_total_sunk_by_us: return std::make_unique<CTotalSunkByUsTrigger>();
    case TOKEN_total_of_ours_sunk: return std::make_unique<CTotalOfOursSunkTrigger>();
    case TOKEN_strat_convoy_impact: return std::make_unique<CStratConvoyImpactTrigger>();
    case TOKEN_strat_allies_impact: return std::make_unique<CStratAlliesImpactTrigger>();
    case TOKEN_strat_bomb_impact: return std::make_unique<CStatBombImpactTrigger>();
    case TOKEN_total_sea_battles: return std::make_unique<CTotalSeaBattlesTrigger>();
    case TOKEN_total_offensives: return std::make_unique<CTotalOffensivesTrigger>();
    case TOKEN_total_we_bomb: return std::make_unique<CTotalWeBombTrigger>();
    case TOKEN_total_defensives: return std::make_unique<CTotalDefensivesTrigger>();
    case TOKEN_land_battles_fought: return std::make_unique<CLandBattlesFoughtTrigger>();
    case TOKEN_air_battles_fought: return std::make_unique<CAirBattlesFoughtTrigger>();
    case TOKEN_naval_battles_fought: return std::make_unique<CNavalBattlesFoughtTrigger>();
    case TOKEN_last_battle_winner_losses: return std::make_unique<CLastBattleWinnerLossesTrigger>();
    case TOKEN_last_battle_loser_losses: return std::make_unique<CLastBattleLoserLossesTrigger>();
    case TOKEN_last_air_battle_winner_losses: return std::make_unique<CLastAirBattleWinnerLossesTrigger>();
    case TOKEN_last_air_battle_loser_losses: return std::make_unique<CLastAirBattleLoserLossesTrigger>();
    case TOKEN_last_naval_battle_winner_losses: return std::make_unique<CLastNavalBattleWinnerLossesTrigger>();
    case TOKEN_last_naval_battle_loser_losses: return std::make_unique<CLastNavalBattleLoserLossesTrigger>();
    default: return nullptr;
    }
}
