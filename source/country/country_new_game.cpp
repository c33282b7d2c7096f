// A country brought from the state its history describes to a playable one,
// when a game starts from a scenario rather than from a saved game.

#include "country/country.h"

#include "country/distribution_setting.h"
#include "commands/execute_decision_command.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "platform/log.h"
#include "rules/modifier_key.h"
#include "script/decision.h"
#include "script/event_scope.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// The free research: the budget per year and leadership point, the cap on
// the leadership counted, and the price above which nothing is bought.
constexpr std::int64_t RESEARCH_BUDGET_FACTOR = 3650;
constexpr std::int64_t MAX_RESEARCH_LEADERSHIP = 5000;
constexpr std::int64_t MAX_RESEARCH_PRICE = 99999000;
const char* const SKIPPED_FOLDER = "theory_folder";

// War exhaustion and stockpiles, in thousandths.
constexpr std::int64_t EXHAUSTION_PER_MONTH = 50;
constexpr std::int64_t MAX_START_EXHAUSTION = 10000;
constexpr std::int64_t PEACE_EXHAUSTION = 3000;
constexpr std::int64_t STOCKPILE_BASE_DAYS = 30000;
constexpr std::int64_t STOCKPILE_MONTHS = 12000;
constexpr std::int64_t STOCKPILE_MIN_MONTHS = 2000;
constexpr std::int64_t PUPPET_STOCKPILE_CAP = 1000000;
constexpr std::int64_t MONEY_SHARE = 50;
constexpr std::int64_t MANPOWER_LOSS_PER_MONTH = 120;
constexpr int INFLUENCE_IC_DIVISOR = 5;
// A last election before this year counts as none.
constexpr int FIRST_ELECTION_YEAR = 3;
constexpr std::int64_t MAX_EXPERIENCE = 100000;

// Calendar months from the date to now, as a war counts its running time.
int MonthsSince(const COrvDate& date, const COrvDate& now)
{
    return (now.GetYear() * 12 + now.GetMonthOfYear()) - (date.GetYear() * 12 + date.GetMonthOfYear());
}

CFixedPoint LawValue(const CLaw& law, int token)
{
    const CModifierDefinition* key = FindModifierKey(token);
    return key != nullptr ? law.GetValue(*key) : CFixedPoint();
}

// The law a new game starts a group with: the first allowed law before the
// current one, walking no further than a law that gives start experience.
CLaw* FindEarliestLaw(const CLawGroup& group, const CLaw& current, const CCountryTag& tag)
{
    for (CLaw* law : group)
    {
        if (LawValue(*law, TOKEN_unit_start_experience) != CFixedPoint() || law == &current)
            return nullptr;
        if (law->ValidFor(tag))
            return law;
    }
    return nullptr;
}

// Whole months since the start of the country's earliest active war, or -1
// at peace.
int MonthsAtWar(const CCountryTag& tag)
{
    int months = -1;
    for (const CWar* war : CCurrentGameState::Get().GetActiveWars())
        if (war->IsPartOfWar(tag))
            months = std::max(months, war->GetCurrentRunningTimeInMonths());
    return months;
}
} // namespace

void CCountry::PrepareLawsAndResearch()
{
    bool changed = false;
    const std::vector<CLawGroup*>& groups = CLawDataBase::GetInstance().GetGroups();
    for (std::size_t index = 1; index < groups.size(); ++index)
        if (CLaw* law = FindEarliestLaw(*groups[index], GetLaw(static_cast<int>(index)), m_Tag))
        {
            SetLaw(static_cast<int>(index), *law);
            changed = true;
        }
    if (changed)
        UpdateModifiers();

    // The budget counts the years from the nominal start; January adds -1/12.
    const COrvDate& now = CCurrentGameState::Get().GetDate();
    const int year = now.GetYear();
    const std::int64_t years = std::int64_t{year} + 2 - CDefines::GetInstance().GetStartDate().GetYear();
    std::int64_t budget = years * 1000 + std::int64_t{now.GetMonthOfYear() - 1} * 1000 / 12;
    std::int64_t leadership = 0;
    for (const CProvince* province : m_CoreProvinces)
        leadership += province->GetBaseLeadership().GetRaw();
    leadership = std::min(leadership, MAX_RESEARCH_LEADERSHIP);
    budget = budget * RESEARCH_BUDGET_FACTOR / 1000 * leadership / 1000;

    const std::vector<CTechnology*>& technologies = GetTechnologies().GetTechnologyList();
    while (budget > 0)
    {
        CTechnology* best = nullptr;
        std::int64_t bestPrice = MAX_RESEARCH_PRICE;
        for (CTechnology* technology : technologies)
        {
            const int level = m_TechnologyStatus->GetLevel(*technology);
            // A technology at its last level cannot rise: buying it again
            // would spend for nothing, or never end with a tiny cost.
            if (!technology->IsValid() || technology->GetFolder().GetKey() == SKIPPED_FOLDER ||
                level >= technology->GetMaxLevel() ||
                (technology->IsOneLevelOnly() && level >= 1) || technology->GetLevelYear(level) >= year ||
                !technology->CanResearch(m_Tag, -1))
                continue;
            std::int64_t price = m_TechnologyStatus->GetCost(*technology).GetRaw();
            if (technology->GetLevelYear(level + 1) >= year)
                price *= 2;
            if (price < bestPrice)
            {
                bestPrice = price;
                best = technology;
            }
        }
        if (best == nullptr)
            break;
        budget -= m_TechnologyStatus->GetCost(*best).GetRaw() / 100;
        m_TechnologyStatus->SetLevel(*best, std::min(m_TechnologyStatus->GetLevel(*best) + 1, best->GetMaxLevel()),
                                     false);
    }
}

void CCountry::ApplyHistoricalDecisions()
{
    const CDecisionLookup* lookup = CDecisionLookup::GetInstance();
    // A sorted copy: the effects run in name order, and an effect may record
    // or drop decisions of its own.
    std::vector<std::string> taken = m_Decisions;
    std::sort(taken.begin(), taken.end());
    for (const std::string& name : taken)
    {
        const CDecision* decision = lookup != nullptr ? lookup->FindDecision(name) : nullptr;
        if (decision == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << m_Tag.GetLetters() << " has unknown decision '" << name << "'" << std::endl;
            continue;
        }
        CEventScope scope(CExecuteDecisionCommand::GetSharedSeed(name, m_Tag), nullptr);
        scope.SetCountry(m_Tag);
        decision->Execute(scope);
    }
}

void CCountry::PrepareForNewGame()
{
    CCurrentGameState& state = CCurrentGameState::Get();
    const COrvDate now = state.GetDate();

    // Elections: the last one moves on by whole terms to the last that is not
    // after today. A term of no months would never end the stepping, so the
    // date then stays.
    const int term = m_Duration != 0 ? m_Duration : m_Government->GetDuration();
    if (m_LastElection != DEFAULT_DATE && m_LastElection < now && term > 0)
    {
        const COrvDate last = m_LastElection;
        for (std::int64_t months = term; months <= std::numeric_limits<int>::max(); months += term)
        {
            COrvDate next = last;
            next.AddMonths(static_cast<int>(months));
            if (now < next)
                break;
            m_LastElection = next;
        }
    }

    UpdateIndustrialCapacity(false);
    ApplyHistoricalDecisions();

    for (CMinister* minister : m_HistoricalMinisters)
        if (!(now < minister->GetStartDate()) && now < minister->GetDeathDate())
            AddUnique(m_PossibleMinisters, minister);

    // War memory: no war lies in the future, and every current enemy was
    // fought today.
    for (CDiplomacyStatus& status : m_Relations)
        if (now < status.GetLastWar())
            status.SetLastWar(DEFAULT_DATE);
    for (const CWar* war : state.GetActiveWars())
    {
        if (!war->IsPartOfWar(m_Tag))
            continue;
        for (const CCountryTag& enemy : war->IsAttacker(m_Tag) ? war->GetDefenders() : war->GetAttackers())
            if (CDiplomacyStatus* status = GetRelation(enemy.GetIndex()))
                status->SetLastWar(now);
    }

    const int monthsAtWar = MonthsAtWar(m_Tag);
    const bool atWar = monthsAtWar >= 0;
    const std::int64_t warMonths = std::max(monthsAtWar, 0);
    if (atWar)
        m_WarExhaustion = SaturatedRaw(std::min(EXHAUSTION_PER_MONTH * warMonths, MAX_START_EXHAUSTION));
    else
    {
        int sincePeace = std::numeric_limits<int>::max();
        for (const CWar* war : state.GetPreviousWars())
            if (war->IsPartOfWar(m_Tag))
                sincePeace = std::min(sincePeace, MonthsSince(war->GetEndDate(), now));
        m_WarExhaustion = SaturatedRaw(std::max<std::int64_t>(PEACE_EXHAUSTION - EXHAUSTION_PER_MONTH * sincePeace, 0));
    }

    // Stockpile: D days of raw materials for the base IC, and of the units'
    // daily supplies and fuel.
    const std::int64_t days =
        STOCKPILE_BASE_DAYS + 5 * std::max(STOCKPILE_MIN_MONTHS, STOCKPILE_MONTHS - warMonths * 1000);
    std::int64_t goods = std::int64_t{m_MaxIC} * days;
    if (IsPuppet())
        goods = std::min(goods, PUPPET_STOCKPILE_CAP);
    std::int64_t supplies = 0;
    std::int64_t fuel = 0;
    for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
    {
        supplies += unit->GetSupplyConsumption().GetRaw();
        fuel += unit->GetFuelConsumption().GetRaw();
    }
    // A country without land has no pool of its own: its acting capital is
    // another's province or none, and the base value's IC would fill that.
    if (!Exists() && !IsGovernmentInExile())
        goods = supplies = fuel = 0;
    CGoodsPool& pool = GetPool();
    const auto add = [&pool](int category, std::int64_t raw) {
        pool.Set(category, SaturatedRaw(std::int64_t{pool.Get(category).GetRaw()} + raw));
    };
    add(GOODS_OIL, goods);
    add(GOODS_METAL, goods);
    add(GOODS_ENERGY, 2 * goods);
    add(GOODS_RAREMAT, goods / 2);
    if (pool.Get(GOODS_MONEY) == CFixedPoint())
        add(GOODS_MONEY,
            goods * CDefines::GetInstance().Get(EEconomyDefine::IC_TO_MONEY).GetRaw() / 1000 * MONEY_SHARE / 1000);
    add(GOODS_SUPPLIES, days * supplies / 1000);
    add(GOODS_FUEL, days * fuel / 1000);

    m_DiploInfluence = CFixedPoint(m_MaxIC / INFLUENCE_IC_DIVISOR);

    SetUpStartRelationsByScript();
    m_TechnologyStatus->Recalculate();
    CallLawsScript();
    UpdateModifiers();
    RecalculateMaxManpower();

    m_Manpower = m_MaxManpower;
    if (Exists() && atWar)
    {
        const std::int64_t share = (m_MaxManpower / CDefines::GetInstance().Get(EMilitaryDefine::MAX_MANPOWER)).GetRaw();
        const std::int64_t loss = share * (1000 + MANPOWER_LOSS_PER_MONTH * warMonths) / 1000;
        m_Manpower = SaturatedRaw(std::max<std::int64_t>(std::int64_t{m_Manpower.GetRaw()} - loss, 0));
    }

    if (m_LastElection.GetYear() < FIRST_ELECTION_YEAR)
        m_LastElection = now;

    // The history's appointments stand; the posts it left empty are filled.
    FillMinisterPositions(false, true);
    DistributeCabinetSeats();
    if (!m_RulingIdeology->IsValid() && CGovernmentPositionDataBase::GetInstance().GetCount() > 1)
        m_RulingIdeology = &GetMinister(1).GetIdeology();
}

void CCountry::SetStartingProductionShares()
{
    using namespace distribution;
    const CFixedPoint64 whole = FromWhole(1);
    const CFixedPoint64 consumerGoods = FromThousandths(GetConsumerGoodsDemand().GetRaw());
    const CFixedPoint64 others = Divide(CFixedPoint64::FromRaw(whole.GetRaw() - consumerGoods.GetRaw()),
                                        FromWhole(PRODUCTION_SLIDER_COUNT - 1));
    for (const std::unique_ptr<CDistributionSetting>& slider : m_ProductionSliders)
        slider->SetShare(others);
    GetProductionSlider(PRODUCTION_SLIDER_CONSUMER_GOODS).SetShare(consumerGoods);
}

void CCountry::GiveSubUnitsStartExperience()
{
    const std::int64_t regular = m_CumulativeModifier.GetValue(MODIFIER_UNIT_START_EXPERIENCE).GetRaw();
    const std::int64_t penalty = m_CumulativeModifier.GetValue(MODIFIER_RESERVES_PENALTY_SIZE).GetRaw();
    const std::int64_t reserve = regular * (1000 + penalty) / 1000;
    for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            if (subUnit->GetRawExperience().GetRaw() < 0)
                subUnit->SetExperience(
                    SaturatedRaw(std::min(subUnit->IsReserve() ? reserve : regular, MAX_EXPERIENCE)));
}
