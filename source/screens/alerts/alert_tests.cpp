// The alert kinds' tests over the player's country.

#include "screens/alerts/alert_tests.h"

#include "application/element_tooltips.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "country/name_lists.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/war_action_helpers.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_state.h"
#include "gamestate/human_player.h"
#include "institutions/faction.h"
#include "institutions/goods_pool.h"
#include "institutions/law.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "institutions/victory_conditions.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "rules/date_text.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "screens/unitpanel/unit_row_figures.h"
#include "script/decision.h"
#include "script/event_scope.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>

namespace
{
using ElementTooltips::Render;

// Caps a list of lines: the first LINE_CAP lines go in, the next item adds
// the marker once and later ones add nothing.
class CCappedLines
{
public:
    explicit CCappedLines(const char* marker) : m_Marker(marker) {}

    void Add(const std::string& line)
    {
        if (m_Count < AlertTests::LINE_CAP)
            m_Text += line;
        else if (m_Count == AlertTests::LINE_CAP)
            m_Text += m_Marker;
        // The count runs on past the cap, which is what keeps the marker from being added twice.
        // If the cap were 3, the fourth item would add the marker and the fifth would match
        // neither branch.
        ++m_Count;
    }
    const std::string& GetText() const { return m_Text; }

private:
    const char* m_Marker;
    std::string m_Text;
    int m_Count = 0;
};

COrvDate MonthsAfter(const COrvDate& date, int months)
{
    // AddMonths changes the date in place, so a copy is moved and the caller's date stays as it
    // was.
    COrvDate moved = date;
    moved.AddMonths(months);
    return moved;
}

std::string LongDate(const COrvDate& date)
{
    return ToShortText(date, false, false);
}

std::string FlaggedName(const CCountryTag& tag)
{
    return "@" + tag.ToString() + " " + tag.GetName();
}

// Expects the country to be one of the two parties: any country that is not the first party is
// answered with the first.
const CCountryTag& OtherParty(const CNap& pact, const CCountry& country)
{
    return pact.GetFirst().GetIndex() == country.GetTag().GetIndex() ? pact.GetSecond() : pact.GetFirst();
}

// The lines of one pact whose unbreakable period has ended: the first
// balance period still running whose limit the country's balance falls
// short of, with the limit that follows it; or the pact may be broken.
std::string BalanceLines(const CNap& pact, const CCountry& country, const COrvDate& unbreakableEnd,
                         const COrvDate& now, const std::string& countryText)
{
    // Balance and limits are compared as raw numbers and become percent text only for display.
    const std::int64_t balance = GetPactBalanceOf(pact, country.GetTag());
    const int period = WarActionMonths(EDiplomacyDefine::NAP_FORCE_BALANCE_RULE_MONTHS);
    const int limits[3] = {WarActionDefine(EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_1),
                           WarActionDefine(EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_2),
                           WarActionDefine(EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_3)};
    for (int i = 0; i < 3; ++i)
    {
        // The periods follow one another from the unbreakable end. If the period were 6 months and
        // that end fell in January 1938, they would end in July 1938, January 1939 and July 1939.
        const COrvDate periodEnd = MonthsAfter(unbreakableEnd, (i + 1) * period);
        // A period is passed over when it has ended or when its limit is met. The first period may
        // therefore be satisfied and the second still be the one named.
        if (!(now < periodEnd) || balance >= limits[i])
            continue;
        std::string text = "\n - " + Render("alert_nap_expiry_delayed_list_B",
                                            {{"COUNTRY", countryText},
                                             {"LIMIT_PERC", PactBalancePercent(limits[i])},
                                             {"CURR_PERC", PactBalancePercent(balance)}});
        // The last period has no successor, and limits[i + 1] would read past the array. The date
        // shown is the end of the following period, one period after this one's.
        if (i < 2)
            text += "\n" + Render("alert_nap_expiry_delayed_list_E",
                                  {{"DATE", LongDate(MonthsAfter(periodEnd, period))},
                                   {"LIMIT_PERC", PactBalancePercent(limits[i + 1])}});
        return text;
    }
    return "\n - " + Render("alert_nap_expiry_delayed_list_C", {{"COUNTRY", countryText}});
}

std::string PactLines(const CNap& pact, const CCountry& country, const COrvDate& now)
{
    const std::string countryText = FlaggedName(OtherParty(pact, country));
    // Both the unbreakable end and the expiry are counted from the pact's start date. On the very
    // day the unbreakable period ends, the comparison is already false and the balance lines are
    // used.
    const COrvDate unbreakableEnd =
        MonthsAfter(pact.GetStartDate(), WarActionMonths(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS));
    std::string text = now < unbreakableEnd
                           ? "\n - " + Render("alert_nap_expiry_delayed_list_A",
                                              {{"COUNTRY", countryText}, {"DATE", LongDate(unbreakableEnd)}})
                           : BalanceLines(pact, country, unbreakableEnd, now, countryText);
    const COrvDate expiry = MonthsAfter(pact.GetStartDate(), WarActionMonths(EDiplomacyDefine::NAP_EXPIRY_MONTHS));
    return text + "\n" + Render("alert_nap_expiry_delayed_list_D", {{"DATE", LongDate(expiry)}});
}

// A definition can be present and still not be valid, so both are tested. DeploymentLine and
// TestLackOfTroops ask this before they use the picture.
bool HasType(const CSubUnitDefinition* type)
{
    return type != nullptr && type->IsValid();
}

// "£<type key> " before a unit's name; empty without a typed sub-unit.
std::string TypePicture(const CUnit& unit)
{
    // The sign is written as the single byte A3, so it does not depend on the encoding of the
    // source text.
    const CSubUnitDefinition* type = unit.GetFirstSubUnitType();
    return type != nullptr ? "\xA3" + type->GetKey() + " " : std::string();
}

// Building and unit deployments get a line; other keywords give an empty string, which
// TestDeployableUnits leaves out of its list.
std::string DeploymentLine(const CDeployment& deployment)
{
    if (deployment.GetKeyword() == TOKEN_building_deployment)
        return deployment.GetName() + "\n";
    if (deployment.GetKeyword() != TOKEN_unit_deployment)
        return std::string();
    // The static_cast checks nothing at run time: the keyword test above is what makes it valid,
    // so the two must stay in this order.
    const CUnit* unit = static_cast<const CUnitDeployment&>(deployment).GetUnit();
    // A unit without a typed sub-unit has no picture: its line is its name.
    const bool typed = unit != nullptr && HasType(unit->GetFirstSubUnitType());
    return (typed ? TypePicture(*unit) : std::string()) + deployment.GetName() + "\n";
}

bool SharesFaction(const CCountry& country, const CCountry& other)
{
    // Factions are compared by address. The validity test comes first, so that two countries
    // without a faction do not count as sharing one.
    return other.GetFaction().IsValid() && &other.GetFaction() == &country.GetFaction();
}

// Rules out, one after another, each reason for which the unit's presence is no cause for an
// alert: no location, no controlling country, own or enemy control, an alliance, military access,
// a tie of overlord and vassal in either direction, or a common faction. What remains is neutral
// ground.
bool StandsOnNeutralGround(const CCountry& country, const CUnit& unit)
{
    const CProvince* province = unit.GetLocation();
    if (province == nullptr)
        return false;
    const CCountryTag& controller = province->GetController();
    const CCountry* other = controller.IsValid() ? controller.GetCountry() : nullptr;
    if (other == nullptr || other == &country || country.IsEnemy(controller))
        return false;
    const CDiplomacyStatus* status = country.GetRelation(controller.GetIndex());
    // A missing relation also answers false, so that nothing is reported about a controller whose
    // status is unknown.
    if (status == nullptr || status->HasAlliance() || status->HasMilitaryAccess() || status->IsOverlord() ||
        status->IsVassal())
        return false;
    return !SharesFaction(country, *other);
}

bool IsAtWarWithFaction(const CCountry& candidate, const CFaction& faction)
{
    // A country at peace needs no walk through the members. One at war still counts as free if
    // none of its wars is with a member of this faction.
    if (!candidate.IsAtWar())
        return false;
    for (const CCountryTag& member : faction.GetMembers())
        if (WarActionAtWar(candidate.GetTag(), member))
            return true;
    return false;
}

// All conditions must hold together. The neutrality is compared as a raw number, and a value equal
// to the define still qualifies.
bool MayBeInvited(const CCountry& leader, const CCountry& candidate)
{
    const CFaction& faction = leader.GetFaction();
    return candidate.GetTag().ToString() != "REB" && candidate.Exists() && &candidate != &leader &&
           !candidate.GetFaction().IsValid() && candidate.GetAlignment().IsCloseTo(faction) &&
           !IsAtWarWithFaction(candidate, faction) &&
           candidate.GetEffectiveNeutrality().GetRaw() <= WarActionDefine(EDiplomacyDefine::INVITE_FACTION_NEUTRALITY);
}

// Either setting is enough. TestWastedIC then stays silent altogether, while TestResourcePanic
// passes over only supplies and money.
bool AreSlidersAutomated(const CHumanPlayer& player)
{
    return player.GetSliderAutomation() != 0 || player.GetAutomation(AlertTests::PRODUCTION_AUTOMATION) == 1;
}

// Days of stock left at the day's loss, in thousandths; a 64-bit quotient
// so that a large stock does not overflow.
std::int64_t DaysLeft(std::int64_t stock, std::int64_t loss)
{
    // The loss must be above 0; the caller negates a balance it has found to be negative. A stock
    // of 12000 and a loss of 500 give 24000, which is 24 days.
    return stock * 1000 / loss;
}

// The allowed law listed last after the current one; null when none.
const CLaw* FindProposedLaw(const CCountry& country, const CLawGroup& group)
{
    // The laws are copied into a vector so that they can be walked from the back.
    std::vector<const CLaw*> laws;
    for (const CLaw* law : group)
        laws.push_back(law);
    const CLaw* current = &country.GetLaw(group.GetIndex());
    // The walk ends at the current law, so one listed before it is never proposed. With laws A, B,
    // C and D, B in force and D not allowed, the answer is C.
    for (auto law = laws.rbegin(); law != laws.rend() && *law != current; ++law)
        if ((*law)->ValidFor(country.GetTag()))
            return *law;
    return nullptr;
}

// Removed entries can still be in the queue with their flag set, so its size would count too many.
int CountLiveResearch(const CCountry& country)
{
    const std::vector<SResearchEntry>& queue = country.GetResearchQueue();
    return static_cast<int>(
        std::count_if(queue.begin(), queue.end(), [](const SResearchEntry& entry) { return !entry.m_Removed; }));
}

// The research slots before rounding, in thousandths.
std::int64_t GetResearchSlotsRaw(const CCountry& country)
{
    const CDistributionSetting& research = country.GetLeadershipSlider(LEADERSHIP_SLIDER_RESEARCH);
    const std::int64_t one = CFixedPoint64::ONE;
    // The share and the factor are 64-bit fixed-point numbers, and this brings their product down
    // to thousandths. A share of 0.5 and a factor of 1 give 500; a leadership of 10000 then gives
    // 10000 * 500 / 1000 = 5000, or five slots. Each product is formed before its division,
    // because dividing first would lose the fraction.
    const std::int64_t share = research.GetShare().GetRaw() * 1000 / one * research.GetFactor().GetRaw() / one;
    return std::int64_t{country.GetTotalLeadership().GetRaw()} * share / 1000;
}

// Holds for a unit that has an agent while no unit above it has one. In a chain where both an
// upper and a lower command have agents, only the upper one answers true, so the chain is not
// reported twice.
bool IsTopComputerCommand(const CUnit& unit)
{
    if (unit.GetAIAgent() == nullptr)
        return false;
    for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
        if (above->GetAIAgent() != nullptr)
            return false;
    return true;
}

// Whether the plan's power falls short of what its stance asks for.
bool IsOutmatched(const CUnitPlan& plan)
{
    // The factor is in thousandths: stance 3 asks for twice the enemy's power, stance 4 for three
    // times and the others for parity. With 5000 against 3000, stance 3 needs 6000 and is
    // outmatched, while parity is met. Equal figures do not count as outmatched. The product is
    // formed in 64 bits, as a 32-bit raw value times 3000 could overflow.
    const std::int64_t factor = plan.GetStance() == 3 ? 2000 : plan.GetStance() == 4 ? 3000 : 1000;
    return std::int64_t{plan.GetOurPower().GetRaw()} < std::int64_t{plan.GetTheirPower().GetRaw()} * factor / 1000;
}

CEventScope CountryScope(const CCountry& country)
{
    CEventScope scope(0, nullptr);
    scope.SetCountry(country.GetTag());
    return scope;
}

// Adds to the result it is given and never clears it, so that TestNationalDecisions can pass one
// result through two tables.
void AddDecisionLines(const CDecisionTable& table, const CEventScope& scope, SAlertResult& result)
{
    // A decision must be both potential and allowed in this scope to be listed.
    for (const std::unique_ptr<CDecision>& decision : table.GetDecisions())
        if (decision->IsPotential(scope) && decision->IsAllowed(scope))
        {
            result.m_Holds = true;
            result.m_Lines += decision->GetTitleText(scope) + "\n";
        }
}

// The share of the faction's conditions fulfilled, in whole percent; -1
// when the game has no conditions to share out.
int FulfilledPercent(const CFaction& faction, const CGameState& game, int* fulfilled)
{
    const CVictoryConditionManager& conditions = game.GetVictoryConditions();
    *fulfilled = conditions.CountFulfilled(faction);
    // The caller's count has been filled in by now, even when the answer is -1.
    const int count = conditions.GetNumberToChoose();
    // The division drops the fraction: 5 of 7 gives 71, 3 of 4 gives 75. The -1 lies below the
    // threshold of both callers, so a game without conditions raises no alert.
    return count > 0 ? static_cast<int>(std::int64_t{*fulfilled} * 100 / count) : -1;
}

std::string RequestersText(const std::vector<int>& countries, const CGameState& game)
{
    std::string text;
    for (std::size_t j = 0; j < countries.size(); ++j)
    {
        // Three names read "A, B AND C" with the rendered word for AND, and two read "A AND B";
        // the first name gets nothing before it.
        if (j > 0)
            text += j + 1 == countries.size() ? " " + Render("AND") + " " : ", ";
        const CCountry* requester = game.GetCountry(countries[j]);
        // A hexadecimal escape takes in every hex digit that follows it. Y and W are none, so they
        // can stand in the same literal; a letter from A to F would need a literal of its own. A
        // country that is not found leaves its name empty but keeps its place in the list.
        text += "\xA7Y" + (requester != nullptr ? requester->GetTag().GetName() : std::string()) + "\xA7W";
    }
    return text;
}
} // namespace

namespace AlertTests
{
SAlertResult TestNapExpiry(const CCountry& country, const CGameState& game, std::vector<const CNap*>* pacts)
{
    // Emptied before any return, so the caller is never left with pointers from an earlier
    // evaluation.
    pacts->clear();
    const int unbreakable = WarActionMonths(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS);
    const int ahead = WarActionMonths(EDiplomacyDefine::NAP_EXPIRY_ALERT_MONTHS_AHEAD);
    SAlertResult result;
    // A define below 1 switches this alert off.
    if (ahead < 1)
        return result;
    // Index 0 is left out here, as it is in TestCanInviteToFaction.
    for (int index = 1; index < game.GetCountryCount(); ++index)
    {
        const CDiplomacyStatus* status = country.GetRelation(index);
        const CNap* pact = status != nullptr ? status->GetPact() : nullptr;
        // If the unbreakable period were 12 months and the warning came 2 months ahead, a pact
        // would be listed once the date is later than 10 months after its start. It stays listed
        // after the unbreakable period as well, when PactLines turns to the balance.
        if (pact != nullptr && MonthsAfter(pact->GetStartDate(), unbreakable - ahead) < game.GetDate())
            pacts->push_back(pact);
    }
    result.m_Holds = !pacts->empty();
    if (!result.m_Holds)
        return result;
    // Heading and pact lines make up the complete tooltip text, which Apply stores without a
    // further rendering.
    result.m_Lines = Render("alert_nap_expiry_delayed");
    for (const CNap* pact : *pacts)
        result.m_Lines += PactLines(*pact, country, game.GetDate());
    return result;
}

SAlertResult TestDeployableUnits(const CCountry& country, std::uint32_t* identitySum)
{
    *identitySum = 0;
    CCappedLines lines("...\n");
    for (const std::unique_ptr<CDeployment>& deployment : country.GetDeployments())
    {
        *identitySum += deployment->GetId().GetId();
        // The id is already in the sum at this point, so a deployment without a line of its own
        // still counts towards a change. The sum is unsigned and wraps round when it grows too
        // large.
        const std::string line = DeploymentLine(*deployment);
        if (!line.empty())
            lines.Add(line);
    }
    // The alert holds for any deployment at all, even if none of them produced a line.
    return {!country.GetDeployments().empty(), lines.GetText()};
}

SAlertResult TestTroopsInForeignTerritory(const CCountry& country, std::vector<const CProvince*>* provinces)
{
    provinces->clear();
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (!unit->IsNaval() && StandsOnNeutralGround(country, *unit) &&
            std::find(provinces->begin(), provinces->end(), unit->GetLocation()) == provinces->end())
            provinces->push_back(unit->GetLocation());
    return {!provinces->empty(), FormatNameList(*provinces)};
}

bool TestCanInviteToFaction(const CCountry& country, const CGameState& game, std::vector<CCountryTag>* invitable)
{
    // Cleared before the leader test, so a country that no longer leads a faction also loses its
    // old list.
    invitable->clear();
    if (!country.GetFaction().IsValid() || !country.IsFactionLeader())
        return false;
    for (int index = 1; index < game.GetCountryCount(); ++index)
        if (const CCountry* candidate = game.GetCountry(index); candidate != nullptr && MayBeInvited(country, *candidate))
            invitable->push_back(candidate->GetTag());
    return !invitable->empty();
}

SAlertResult TestResourcePanic(const CCountry& country, const CHumanPlayer& player)
{
    SAlertResult result;
    // Runs from supplies up to the count of traded goods, which is itself left out.
    for (int goods = GOODS_SUPPLIES; goods < GOODS_TRADED_COUNT; ++goods)
    {
        const std::int64_t balance = country.GetDailyBalance(goods).GetRaw();
        if (balance >= 0)
            continue;
        // Automated sliders silence supplies and money only; a shortage of the other goods is
        // still reported.
        if ((goods == GOODS_SUPPLIES || goods == GOODS_MONEY) && AreSlidersAutomated(player))
            continue;
        const std::int64_t days = DaysLeft(country.GetPool().GetRaw(goods), -balance);
        // The figures are thousandths of a day: a stock that lasts longer than 30 days is no
        // panic, and one more than a day's loss below zero is passed over.
        if (days > 30000 || days < -1000)
            continue;
        result.m_Holds = true;
        // Whole days are cut off and one is added: 24000 shows 25, and an empty stock shows 1.
        result.m_Lines += Render("RES_OUT_IN_X_DAYS", {{"DAYS", std::to_string(days / 1000 + 1)},
                                                       {"NAME", GetGoodsName(goods)}}) +
                          "\n";
    }
    return result;
}

SAlertResult TestPossibleLaw(const CCountry& country, const CHumanPlayer& player)
{
    SAlertResult result;
    // With politics automated nothing is proposed, as the result is returned in its default state.
    if (player.GetAutomation(POLITICS_AUTOMATION) == 1)
        return result;
    const std::vector<CLawGroup*>& groups = CLawDataBase::GetInstance().GetGroups();
    // The group at index 0 is never looked at. Each of the others adds one line at most, for the
    // single law FindProposedLaw returns.
    for (std::size_t index = 1; index < groups.size(); ++index)
    {
        const CLaw* law = FindProposedLaw(country, *groups[index]);
        if (law == nullptr)
            continue;
        result.m_Holds = true;
        result.m_Lines += Render("POSSIBLE_LAW",
                                 {{"LAW", law->GetName()},
                                  {"GROUP", groups[index]->GetName()},
                                  {"MONEY", ThousandthsToString(country.GetConsumerGoodsNeed(*law).GetRaw(), 1)}}) +
                          "\n";
    }
    return result;
}

bool TestFreeTechSlots(const CCountry& country, const CHumanPlayer& player)
{
    if (player.GetAutomation(TECHNOLOGY_AUTOMATION) == 1)
        return false;
    // Both sides are in thousandths. With five live projects the right side is 5000, so 5400 holds
    // and exactly 5000 does not.
    return GetResearchSlotsRaw(country) > std::int64_t{1000} * CountLiveResearch(country);
}

SAlertResult TestWastedIC(const CCountry& country, const CHumanPlayer& player)
{
    SAlertResult result;
    if (AreSlidersAutomated(player))
        return result;
    // The total decides whether the alert holds; the sliders below supply only the lines. The list
    // can therefore be empty while the alert holds.
    result.m_Holds = country.GetAvailableIC() > 0;
    if (!result.m_Holds)
        return result;
    // Both ends belong to the range, which relies on the slider constants being consecutive
    // numbers.
    for (int category = PRODUCTION_SLIDER_CONSUMER_GOODS; category <= PRODUCTION_SLIDER_UPGRADE; ++category)
    {
        const CFixedPoint unused = country.GetUnusedIC(category);
        if (unused.GetRaw() > 0)
            result.m_Lines += Render("POSSIBLE_WASTED", {{"IC", ThousandthsToString(unused.GetRaw(), 2)},
                                                         {"NAME", country.GetProductionSlider(category).GetName()}}) +
                              "\n";
    }
    return result;
}

SAlertResult TestTechFarAhead(const CCountry& country, const CHumanPlayer& player, const CGameState& game)
{
    SAlertResult result;
    if (player.GetAutomation(TECHNOLOGY_AUTOMATION) == 1)
        return result;
    const int currentYear = GetResearchYear(game.GetDate());
    for (const SResearchEntry& entry : country.GetResearchQueue())
    {
        if (entry.m_Removed || entry.m_Technology == nullptr)
            continue;
        const CTechnology& technology = *entry.m_Technology;
        // The year is that of the next level, the one being researched: the level reached plus 1.
        const int ahead = technology.GetLevelYear(country.GetTechnologyStatus().GetLevel(technology) + 1) - currentYear;
        // One year ahead is tolerated. In 1938 a level of 1939 adds no line, while one of 1940
        // does, with YEAR as 2.
        if (ahead <= 1)
            continue;
        result.m_Holds = true;
        result.m_Lines +=
            Render("TECH_AHEAD", {{"YEAR", std::to_string(ahead)},
                                  {"NAME", technology.GetKey() + " \xA7W(" + technology.GetFolder().GetName() + ")"}}) +
            "\n";
    }
    return result;
}

SAlertResult TestLackOfTroops(const CCountry& country)
{
    SAlertResult result;
    CCappedLines lines("& ...");
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (LacksTroops(*unit) && HasType(unit->GetFirstSubUnitType()))
        {
            result.m_Holds = true;
            lines.Add(TypePicture(*unit) + unit->GetName() + "=> " + unit_rows::GetTargetProvincesText(*unit) + "\n");
        }
    // The flag is set apart from the lines, so units beyond the cap change the flag but no longer
    // the text.
    result.m_Lines = lines.GetText();
    return result;
}

SAlertResult TestBadSupply(const CCountry& country)
{
    SAlertResult result;
    CCappedLines lines("& ...");
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (IsShortOfSupply(*unit) && !unit->GetSubUnits().empty())
        {
            result.m_Holds = true;
            const CProvince* location = unit->GetLocation();
            lines.Add(TypePicture(*unit) + unit->GetName() + " (" +
                      (location != nullptr ? location->GetName() : std::string()) + ")\n");
        }
    result.m_Lines = lines.GetText();
    return result;
}

SAlertResult TestNationalDecisions(const CCountry& country)
{
    SAlertResult result;
    const CEventScope scope = CountryScope(country);
    const CDecisionDataBase& decisions = CDecisionDataBase::GetInstance();
    // Political decisions always come before diplomatic ones. EvaluateDecisions watches the length
    // of the text that the two calls build together.
    AddDecisionLines(decisions.GetPolitical(), scope, result);
    AddDecisionLines(decisions.GetDiplomatic(), scope, result);
    return result;
}

bool TestMobilizedInPeace(const CCountry& country)
{
    return !country.IsAtWar() && country.IsMobilized();
}

bool TestVictoryConditions(const CCountry& country, const CGameState& game)
{
    for (const CFaction* faction : game.GetFactions())
    {
        int fulfilled = 0;
        // The country's own faction is told apart by address and never raises the alert. From 75
        // percent on, one other faction is enough.
        if (faction != &country.GetFaction() && FulfilledPercent(*faction, game, &fulfilled) >= 75)
            return true;
    }
    return false;
}

bool TestAlliedObjectives(const CCountry& country, const CGameState& game)
{
    return !game.GetAlliedObjectives().GetAlliedObjectivesReceived(country.GetTag().GetIndex()).empty();
}

STooltip BuildVictoryConditionsTooltip(const CCountry& country, const CGameState& game)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = Render("VC_ALERT");
    for (const CFaction* faction : game.GetFactions())
    {
        int fulfilled = 0;
        // The same threshold as in TestVictoryConditions, since the percentages are whole numbers:
        // above 74 means 75 or more. A change to one must be made to the other, or the alert could
        // stand without its danger text.
        if (faction != &country.GetFaction() && FulfilledPercent(*faction, game, &fulfilled) > 74)
            tooltip.m_Texts[1] =
                Render("VC_DANGER", {{"FACTION", faction->GetName()}, {"NUM", std::to_string(fulfilled)}});
    }
    return tooltip;
}

STooltip BuildAlliedObjectivesTooltip(const CCountry& country, const CGameState& game)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = Render("AO_ALERT");
    // A reference into the tooltip, so the lines below are written straight into the text that is
    // returned.
    std::string& text = tooltip.m_Texts[1];
    for (const SAlliedObjective& objective :
         game.GetAlliedObjectives().GetAlliedObjectivesReceived(country.GetTag().GetIndex()))
    {
        // The break goes in front of each objective but the first, so the text does not end in an
        // empty line.
        if (!text.empty())
            text += "\n";
        const CProvince* province = game.GetProvince(objective.m_Province);
        const CCountry* controller = province != nullptr ? province->GetController().GetCountry() : nullptr;
        // A province held by a country of the same faction is to be defended, the player's own
        // included. Where no controller is found, the request reads as an attack.
        const bool defend = controller != nullptr && &controller->GetFaction() == &country.GetFaction();
        text += RequestersText(objective.m_Countries, game) + Render("OL_AO_THEY_REQUEST") +
                Render(defend ? "OL_AO_DEFEND" : "OL_AO_ATTACK") + "\xA7Y" +
                (province != nullptr ? province->GetName() : std::string()) + "\xA7W.";
    }
    return tooltip;
}

bool LacksTroops(const CUnit& unit)
{
    // All three must hold: the unit is the topmost command with an agent, its plan has objectives,
    // and the plan's power is too small. A command without objectives is not measured against an
    // enemy.
    return IsTopComputerCommand(unit) && !unit.GetPlan().GetObjectives().empty() && IsOutmatched(unit.GetPlan());
}

bool IsShortOfSupply(const CUnit& unit)
{
    // The ratio is in thousandths, so 1000 is full supply: 999 is short and 1000 is not.
    return unit.GetSupplyRatio().GetRaw() < 1000;
}
} // namespace AlertTests
