// The designed division's figures, reckoned afresh from its brigades at
// every change: nothing is kept between two reckonings.

#include "screens/production/divisiondesigner/division_statistics.h"

#include "country/country.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/terrain.h"
#include "rules/defines.h"
#include "screens/production/build_runs.h"
#include "screens/production/staged_setup_costs.h"
#include "screens/production/unit_build_panel.h"
#include "text/localised_text.h"
#include "units/subunit.h"
#include "units/subunit_database.h"

#include <algorithm>
#include <limits>

namespace
{
// Reckons a division in one pass over its brigades and turns the result into texts. Compute feeds
// an SAccumulator: unit groups and adjusters come from the plain type, statistics and costs from
// the type at the country's levels. The means are taken once the last brigade is in, and the
// order's serial and parallel counts are applied to the costs at the end. The terrain and group
// lists must have their size before the first brigade is added. The formatting functions only read
// the finished figures.
enum EAccumulation
{
    SUM,
    // Added up just like SUM; the division happens in TakeMeans, which names its statistics
    // itself, so a new MEAN column has to be listed there as well.
    MEAN,
    LARGEST,
};

// One row serves twice: AddStatistics reads how to gather the statistic, FormatStatistics reads
// which element shows it and with how many decimals.
struct SStatisticColumn
{
    const char* m_Element;
    EUnitStatistic m_Statistic;
    EAccumulation m_Accumulation;
    int m_Decimals;
};

// "str_value" and "speed_value" have formats of their own.
constexpr SStatisticColumn COLUMNS[] = {
    {"org_value", STAT_DEFAULT_ORGANISATION, MEAN, 0},  {"cw_value", STAT_COMBAT_WIDTH, SUM, 0},
    {"sa_value", STAT_SOFT_ATTACK, SUM, 0},             {"ha_value", STAT_HARD_ATTACK, SUM, 0},
    {"aa_value", STAT_AIR_ATTACK, SUM, 0},              {"def_value", STAT_DEFENSIVENESS, SUM, 0},
    {"ad_value", STAT_AIR_DEFENCE, SUM, 0},             {"tou_value", STAT_TOUGHNESS, SUM, 0},
    {"sup_value", STAT_SUPPRESSION, SUM, 0},            {"sc_value", STAT_SUPPLY_CONSUMPTION, SUM, 2},
    {"fc_value", STAT_FUEL_CONSUMPTION, SUM, 2},        {"piercing_value", STAT_AP_ATTACK, LARGEST, 0},
    {"armored_value", STAT_ARMOR_VALUE, LARGEST, 0},
};

// Gathered here because their texts need formats that COLUMNS can't give. A statistic in both
// lists would be added twice for each brigade.
constexpr EUnitStatistic SUMMED_ELSEWHERE[] = {STAT_MAX_STRENGTH, STAT_SOFTNESS};

// Holds a 64-bit total at the 32-bit limits: 3000000000 becomes 2147483647, where a plain cast
// would yield a negative number.
std::int64_t Clamp32(std::int64_t value)
{
    return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

const std::vector<CTerrain*>& MapTerrains()
{
    // Stands in while there is no map, and is static because a reference to it is returned. The
    // division then has no terrain entries and the terrain loops do nothing.
    static const std::vector<CTerrain*> none;
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetTerrainTypes() : none;
}

// Works on a copy, so the adjuster belonging to the brigade type is left as it is.
CUnitAdjuster WithAttack(const CUnitAdjuster& adjuster, CFixedPoint extra)
{
    CUnitAdjuster sum = adjuster;
    CUnitAdjuster penalty;
    penalty.SetAttack(extra);
    sum.Add(penalty);
    return sum;
}

// The running totals of one reckoning. They are 64 bits wide so that sums over many brigades don't
// overflow, and are clamped only when turned into a CFixedPoint.
struct SAccumulator
{
    SDivisionFigures m_Figures;
    // Negative means that no brigade has been seen. Starting at 0 would make 0 the slowest speed
    // of every division.
    std::int64_t m_Speed = -1000;
    std::int64_t m_ICDays = 0;
    // Used only when no brigade takes any time to build.
    std::int64_t m_ICSum = 0;
    std::int64_t m_Manpower = 0;
    // In thousandths of a day, whereas the days in AddCosts are whole.
    std::int64_t m_Longest = 0;

    void AddStatistics(const CSubUnitDefinition& effective)
    {
        std::vector<std::int64_t>& values = m_Figures.m_Statistics;
        for (const SStatisticColumn& column : COLUMNS)
        {
            const std::int64_t value = effective.GetStatistic(column.m_Statistic).GetRaw();
            std::int64_t& total = values[column.m_Statistic];
            // The totals start at 0, so the largest value is never below 0.
            total = column.m_Accumulation == LARGEST ? std::max(total, value) : total + value;
        }
        for (EUnitStatistic statistic : SUMMED_ELSEWHERE)
            values[statistic] += effective.GetStatistic(statistic).GetRaw();
        const std::int64_t speed = effective.GetStatistic(STAT_MAXIMUM_SPEED).GetRaw();
        // The first brigade sets the speed and later ones can only lower it: 6000 and then 4000
        // gives 4000.
        m_Speed = m_Speed < 0 ? speed : std::min(m_Speed, speed);
    }

    void AddAdjusters(const CSubUnitDefinition& type)
    {
        const std::vector<CUnitAdjuster>& own = type.GetTerrainAdjusters();
        for (std::size_t index = 0; index < m_Figures.m_Terrain.size(); ++index)
        {
            // The type's adjusters follow the order of the map's terrains but may be fewer; a
            // terrain without one still gets its own values below.
            if (index < own.size())
                m_Figures.m_Terrain[index].Add(own[index]);
            const CTerrain& terrain = *MapTerrains()[index];
            CUnitAdjuster base;
            base.SetAttack(terrain.GetAttack());
            base.SetDefence(terrain.GetDefence());
            // The terrain's own values are added once per brigade because TakeMeans divides by the
            // count. With 3 brigades and an attack of -0.2 the sum is -0.6 and the mean is -0.2
            // again.
            m_Figures.m_Terrain[index].Add(base);
        }
        // The general penalties are likewise added for each brigade, so that they come out of the
        // mean whole.
        m_Figures.m_River.Add(WithAttack(type.GetRiverAdjuster(), MilitaryDefine(EMilitaryDefine::RIVER_CROSSING_PENALTY)));
        m_Figures.m_Night.Add(WithAttack(type.GetNightAdjuster(), MilitaryDefine(EMilitaryDefine::BASE_NIGHT_PENALTY)));
        m_Figures.m_Fort.Add(WithAttack(type.GetFortAdjuster(), MilitaryDefine(EMilitaryDefine::BASE_FORT_PENALTY)));
        m_Figures.m_Amphibious.Add(
            WithAttack(type.GetAmphibiousAdjuster(), MilitaryDefine(EMilitaryDefine::AMPHIBIOUS_LANDING_PENALTY)));
    }

    void AddCosts(const CCountry& country, const CUnitBuildPanel::SEffectiveType& effective, bool reserve)
    {
        const CSubUnitDefinition& type = *effective.m_Type;
        m_Manpower += country.GetBuildCostMP(type, reserve).GetRaw();
        const std::int64_t days = country.GetBuildTime(type, effective.m_LevelSum);
        const std::int64_t ic = country.GetBuildCostIC(type, effective.m_LevelSum, reserve).GetRaw();
        // IC a day times days gives the brigade's total IC, which DailyIC later spreads over the
        // division's build time.
        m_ICDays += ic * days;
        m_ICSum += ic;
        // The brigades are built side by side, so the slowest one sets the time and the days are
        // not added up.
        m_Longest = std::max(m_Longest, days * 1000);
    }

    void AddGroup(const CSubUnitDefinition& type)
    {
        const std::vector<SUnitGroup>& groups = CSubUnitDataBase::GetInstance().GetUnitGroups();
        // A negative group becomes a huge index and fails the range test, leaving the brigade in
        // no group.
        const auto group = static_cast<std::size_t>(type.GetUnitGroup());
        if (group >= groups.size())
            return;
        m_Figures.m_Groups[group] = true;
        if (groups[group].m_Base)
            m_Figures.m_HasBase = true;
    }

    // To be called once, after the last brigade: a second call would divide again.
    void TakeMeans()
    {
        SDivisionFigures& figures = m_Figures;
        const int count = figures.m_Count;
        // An empty division keeps its zeros and avoids a division by zero.
        if (count == 0)
            return;
        // Integer division drops the rest: 100000 over 3 brigades gives 33333.
        for (EUnitStatistic statistic : {STAT_DEFAULT_ORGANISATION, STAT_SOFTNESS})
            figures.m_Statistics[statistic] = figures.m_Statistics[statistic] / count;
        const CFixedPoint divisor(count);
        for (CUnitAdjuster& adjuster : figures.m_Terrain)
            adjuster.DivideBy(divisor);
        for (CUnitAdjuster* adjuster : {&figures.m_River, &figures.m_Night, &figures.m_Fort, &figures.m_Amphibious})
            adjuster->DivideBy(divisor);
    }

    // Without any build time a division has no daily rate to spread its
    // IC over: it then needs the brigades' daily IC together.
    CFixedPoint DailyIC() const
    {
        if (m_Figures.m_Count == 0)
            return CFixedPoint();
        if (m_Longest == 0)
            return CFixedPoint::FromRaw(static_cast<std::int32_t>(Clamp32(m_ICSum)));
        // Multiplying by 1000 first matches the unit of m_Longest and keeps precision. Brigades of
        // 2 IC for 100 days and 1 IC for 50 days give 200000 + 50000 = 250000; times 1000 over
        // 100000 is 2500, or 2.5 IC a day.
        return CFixedPoint::FromRaw(static_cast<std::int32_t>(Clamp32(m_ICDays * 1000 / m_Longest)));
    }
};
} // namespace

CFixedPoint SDivisionFigures::Get(EUnitStatistic statistic) const
{
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(Clamp32(m_Statistics[statistic])));
}

namespace division_statistics
{
SDivisionFigures Compute(const CCountry& country, const std::list<const CSubUnitDefinition*>& brigades,
                         const SDivisionOrder& order, const CStagedSetupCosts& staged)
{
    SAccumulator accumulator;
    SDivisionFigures& figures = accumulator.m_Figures;
    // AddAdjusters loops over this size and indexes the map's terrains with it, so both must come
    // from the same list.
    figures.m_Terrain.resize(MapTerrains().size());
    figures.m_Groups.assign(CSubUnitDataBase::GetInstance().GetUnitGroups().size(), false);
    std::vector<const CSubUnitDefinition*> types;
    for (const CSubUnitDefinition* type : brigades)
    {
        // Null entries are left out of the count too, so they don't pull the means down.
        if (type == nullptr)
            continue;
        types.push_back(type);
        ++figures.m_Count;
        accumulator.AddGroup(*type);
        const CUnitBuildPanel::SEffectiveType effective = CUnitBuildPanel::MakeEffectiveType(country, *type);
        accumulator.AddStatistics(*effective.m_Type);
        accumulator.AddAdjusters(*type);
        // A staged order takes its prices from the staged costs below, so the country's are not
        // asked for.
        if (!order.m_Staged)
            accumulator.AddCosts(country, effective, order.m_Reserve);
    }
    // Turns the negative start value of a division without brigades into 0.
    figures.m_Statistics[STAT_MAXIMUM_SPEED] = std::max<std::int64_t>(accumulator.m_Speed, 0);
    accumulator.TakeMeans();
    // Counts below 1 are taken as 1, so the costs shown are at least those of one division.
    const int parallel = std::max(order.m_Parallel, 1);
    const int serial = std::max(order.m_Serial, 1);
    if (order.m_Staged)
    {
        // A staged order has no serial runs: just the parallel count multiplies its costs, and the
        // build time stays 0.
        figures.m_ICCost = build_figures::Multiply(parallel, staged.GetBrigadeListICCost(country.GetTag(), types));
        figures.m_ManpowerCost =
            build_figures::Multiply(parallel, staged.GetBrigadeListManpower(country.GetTag(), types));
        return figures;
    }
    // Serial divisions follow one another and parallel ones run together. With serial 3 and
    // parallel 2, a division of 90 days, 2.5 IC a day and 9 manpower needs 270 days, 5 IC a day
    // and 54 manpower.
    figures.m_BuildTime = accumulator.m_Longest * serial;
    figures.m_ICCost = build_figures::Multiply(parallel, accumulator.DailyIC());
    // One factor is made 64 bits wide before multiplying, so the product of the two counts can't
    // overflow an int.
    figures.m_ManpowerCost = build_figures::Multiply(
        std::int64_t{parallel} * serial, CFixedPoint::FromRaw(static_cast<std::int32_t>(Clamp32(accumulator.m_Manpower))));
    return figures;
}

std::string BuildTerrainText(const SDivisionFigures& figures)
{
    std::string text;
    const std::vector<CTerrain*>& terrains = MapTerrains();
    // Both sizes are tested because the figures may have been reckoned with another list of
    // terrains than the map has now.
    for (std::size_t index = 0; index < figures.m_Terrain.size() && index < terrains.size(); ++index)
    {
        const std::string line = figures.m_Terrain[index].GetText();
        if (!line.empty())
            text += terrains[index]->GetName() + ": " + line + "\n";
    }
    const std::pair<const char*, const CUnitAdjuster*> specials[] = {{"RIVER_ADJUSTER", &figures.m_River},
                                                                     {"NIGHT_ADJUSTER", &figures.m_Night},
                                                                     {"FORT_ADJUSTER", &figures.m_Fort},
                                                                     {"AMPH_ADJUSTER", &figures.m_Amphibious}};
    for (const auto& [key, adjuster] : specials)
    {
        const std::string line = adjuster->GetText();
        if (!line.empty())
            text += GetLocalisedText(key) + ": " + line + "\n";
    }
    return text;
}

std::string FormatSpeed(std::int64_t speed)
{
    const auto raw = static_cast<std::int32_t>(Clamp32(speed));
    // A raw speed of 4000 is whole and gets no decimals; 4500 leaves 500 and gets two.
    return ThousandthsToString(raw, raw % 1000 != 0 ? 2 : 0);
}

std::vector<std::pair<const char*, std::string>> FormatStatistics(const SDivisionFigures& figures)
{
    std::vector<std::pair<const char*, std::string>> texts;
    texts.emplace_back("str_value", FormatMenCount(figures.Get(STAT_MAX_STRENGTH)));
    texts.emplace_back("size_value", std::to_string(figures.m_Count));
    texts.emplace_back("speed_value", FormatSpeed(figures.m_Statistics[STAT_MAXIMUM_SPEED]));
    // The names are string literals, so the pointers stay valid after the figures are gone.
    for (const SStatisticColumn& column : COLUMNS)
        texts.emplace_back(column.m_Element, ThousandthsToString(figures.Get(column.m_Statistic).GetRaw(), column.m_Decimals));
    // Softness is a fraction: a mean of raw 250 times 100 is 25000, shown as 25%.
    texts.emplace_back("sof_value",
                       ThousandthsToString(build_figures::Multiply(100, figures.Get(STAT_SOFTNESS)).GetRaw(), 0) + "%");
    return texts;
}

CFixedPoint GetGroupBonus(const CCountry& country, int group)
{
    const std::vector<SUnitGroup>& groups = CSubUnitDataBase::GetInstance().GetUnitGroups();
    const std::vector<CFixedPoint>& research = country.GetTechnologyStatus().GetUnitGroupValues();
    const auto index = static_cast<std::size_t>(group);
    // A group outside the list, a negative one included, starts from 0.
    std::int64_t bonus = index < groups.size() ? groups[index].m_Value.GetRaw() : 0;
    // The research values have a length of their own, so they get a separate test. A group worth
    // 100 with 50 from research gives 150.
    if (index < research.size())
        bonus += research[index].GetRaw();
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(Clamp32(bonus)));
}
} // namespace division_statistics
