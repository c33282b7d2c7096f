// A country's research state and the research rules.

#include "institutions/technology_status.h"

#include "country/country.h"
#include "gamestate/country_history.h"
#include "gamestate/game_play_settings.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "maths/state_hash.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"
#include "units/subunit_database.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <string>

namespace
{
// Keeps one country's level, progress and points for each technology, in arrays indexed by
// technology, and works out cost, speed and completion from them. The effect sums, cost modifiers
// and unlocks are derived from the levels: ApplyTechnology adds to them and Recalculate rebuilds
// them, which is needed after levels are written directly, as loading does. Each research day goes
// through ApplyDailyResearch, which stores the points, adds GetDailyProgress and applies one level
// when it completes. Amounts are raw thousandths, except progress, where ONE_LEVEL is a whole
// level.
constexpr std::int64_t BASE_COST = 125000;
// Added to a factor of 1000 for each point of difficulty, so every point adds a tenth of
// BASE_COST.
constexpr std::int64_t DIFFICULTY_STEP = 100;
constexpr int MAXIMUM_BONUS = 900;
constexpr int MINIMUM_EFFICIENCY = 100;
constexpr int NEUTRAL_ABILITY = 5000;
constexpr int ABILITY_CEILING = 20000;
// Above 1.000 the square root flattens the gain from ability. At 1.000 a number and its root are
// equal, so the curve has no jump where the rule changes.
constexpr int SQUARE_ROOT_THRESHOLD = 1000;
constexpr std::int64_t PRACTICAL_WEIGHT = 100;

// A fixed-point quotient whose divisor is 0 gives the raw value -1, as
// CFixedPoint's division does.
std::int64_t Divide(std::int64_t dividend, std::int64_t divisor)
{
    return divisor == 0 ? -1 : dividend / divisor;
}

// a × b, saturated at the ends of 64 bits.
std::int64_t MultiplySaturated(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    // A product can overflow only when neither factor is 0, so comparing the signs is enough to
    // pick the end.
    return (a < 0) == (b < 0) ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t ParseInt64OrZero(std::string_view text)
{
    // Text that does not start with a number, or whose number does not fit 64 bits, leaves the 0
    // in place; characters after the digits are ignored.
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

CFixedPoint ModifierValue(const CCountry& country, int token)
{
    // A token without a modifier key counts as 0, so callers can add the result without a check.
    const CModifierDefinition* key = FindModifierKey(token);
    return key != nullptr ? country.GetCumulativeModifier().GetValue(*key) : CFixedPoint();
}
} // namespace

int GetResearchYear(const COrvDate& date)
{
    // Both divisions drop the remainder, so the last day of a year still belongs to that year.
    // Every year is taken to have the same number of days.
    const std::int64_t days = (std::int64_t{date.GetHours()} - CGregorianDate::YEAR_ZERO_HOURS) /
                              CGregorianDate::HOURS_PER_DAY;
    return static_cast<int>(days / CGregorianDate::DAYS_PER_YEAR);
}

// The result divides the daily output, so 1000 means no slowdown. With an impact of 500 and a
// level due two years ahead it is 1000 + 500 × 2000 / 1000 = 2000, which halves the speed. A level
// already due is never sped up.
CFixedPoint GetYearPenalty(const CTechnology& technology, int level, int year)
{
    const std::int64_t ahead = std::int64_t{technology.GetLevelYear(level)} - year;
    if (ahead <= 0)
        return CFixedPoint::FromRaw(1000);
    const std::int64_t impact = CDefines::GetInstance().Get(ECountryDefine::TECHNOLOGY_YEAR_IMPACT).GetRaw();
    return CFixedPoint::FromRaw(SaturateToInt32(1000 + impact * (ahead * 1000) / 1000));
}

// The arrays are sized to the technologies loaded now, so the database has to be filled first.
// Progress and points take their size from m_Levels, which therefore must be declared before them
// in the class.
CTechnologyStatus::CTechnologyStatus(CCountry& owner)
    : m_Owner(&owner),
      m_Levels(static_cast<std::size_t>(GetTechnologies().GetTechnologyCount())),
      m_Progress(m_Levels.size()),
      m_Points(m_Levels.size())
{
    ResetUnlocks();
}

// An index outside the array, negative ones included after the cast, falls back to slot 0, that of
// the null technology. Slot 0 does not exist in an empty array, so callers test for that first.
std::size_t CTechnologyStatus::Slot(const CTechnology& technology) const
{
    const auto index = static_cast<std::size_t>(technology.GetIndex());
    return index < m_Levels.size() ? index : 0;
}

int CTechnologyStatus::GetLevel(const CTechnology& technology) const
{
    return m_Levels.empty() ? 0 : m_Levels[Slot(technology)];
}

CFixedPoint64 CTechnologyStatus::GetProgress(const CTechnology& technology) const
{
    return m_Progress.empty() ? CFixedPoint64() : m_Progress[Slot(technology)];
}

CFixedPoint CTechnologyStatus::GetPoints(const CTechnology& technology) const
{
    return m_Points.empty() ? CFixedPoint() : m_Points[Slot(technology)];
}

void CTechnologyStatus::SetProgress(const CTechnology& technology, CFixedPoint64 progress)
{
    if (!m_Progress.empty())
        m_Progress[Slot(technology)] = progress;
}

void CTechnologyStatus::SetPoints(const CTechnology& technology, CFixedPoint points)
{
    if (!m_Points.empty())
        m_Points[Slot(technology)] = points;
}

int CTechnologyStatus::GetEffectiveYear(const CTechnology& technology) const
{
    return technology.GetLevelYear(GetLevel(technology));
}

int CTechnologyStatus::GetYear(const CTechnology& technology, int level) const
{
    return technology.GetLevelYear(level);
}

// This tests the level bounds only. The allow condition and the staged setup are tested by the
// technology's own CanResearch.
bool CTechnologyStatus::CanResearch(const CTechnology& technology, int level) const
{
    if (level == -1)
        level = GetLevel(technology) + 1;
    if (technology.IsOneLevelOnly())
        return level >= 0 && level <= 1;
    return level <= technology.GetMaxLevel();
}

bool CTechnologyStatus::IsUnitAvailable(const CSubUnitDefinition& type) const
{
    // Being unlocked is not enough: the type must also accept the letters of the owner's tag.
    return IsSubUnitAvailable(type.GetIndex()) && type.AcceptsName(std::string(m_Owner->GetTag().GetLetters()));
}

bool CTechnologyStatus::IsSubUnitAvailable(int typeIndex) const
{
    // A negative index becomes a huge unsigned number in the cast, so this one comparison refuses
    // both ends.
    return static_cast<std::size_t>(typeIndex) < m_SubUnitUnlocked.size() &&
           m_SubUnitUnlocked[static_cast<std::size_t>(typeIndex)] != 0;
}

bool CTechnologyStatus::IsBuildingAvailable(const CBuilding& building) const
{
    const auto index = static_cast<std::size_t>(building.GetIndex());
    return building.IsValid() && index < m_BuildingUnlocked.size() && m_BuildingUnlocked[index] != 0;
}

namespace
{
CFixedPoint At(const std::vector<CFixedPoint>& values, int index)
{
    return static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)] : CFixedPoint();
}

void AddSums(std::vector<CFixedPoint>& sums, const std::vector<CFixedPoint>& values, CFixedPoint factor)
{
    // Only the shared length is added, so arrays sized at different times cannot run past each
    // other. A value of 50 with a factor of 3000, for three levels, adds 150.
    const std::size_t count = std::min(sums.size(), values.size());
    for (std::size_t i = 0; i < count; ++i)
        sums[i] = CFixedPoint::FromRaw(SaturateToInt32(std::int64_t{sums[i].GetRaw()} + MulScaled(values[i], factor).GetRaw()));
}
} // namespace

CFixedPoint CTechnologyStatus::GetIcCostModifier(int typeIndex) const
{
    return At(m_IcCostSums, typeIndex);
}

CFixedPoint CTechnologyStatus::GetManpowerCostModifier(int typeIndex) const
{
    return At(m_ManpowerCostSums, typeIndex);
}

CFixedPoint CTechnologyStatus::GetBuildTimeModifier(int typeIndex) const
{
    return At(m_BuildTimeSums, typeIndex);
}

// Returns everything derived from levels to its state before any technology; levels, progress and
// points are not touched.
void CTechnologyStatus::ResetUnlocks()
{
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    const auto typeCount = static_cast<std::size_t>(types.GetTypeCount());
    m_IcCostSums.assign(typeCount, CFixedPoint());
    m_ManpowerCostSums.assign(typeCount, CFixedPoint());
    m_BuildTimeSums.assign(typeCount, CFixedPoint());
    m_SubUnitUnlocked.assign(typeCount, 0);
    // Types not marked inactive are available from the start, while buildings all begin locked and
    // wait for a technology.
    for (std::size_t i = 0; i < typeCount; ++i)
        m_SubUnitUnlocked[i] = types.GetTypes()[i]->IsInactive() ? 0 : 1;
    m_BuildingUnlocked.assign(static_cast<std::size_t>(CBuildingDataBase::GetInstance().GetCount()), 0);
    Reset();
}

void CTechnologyStatus::Recalculate()
{
    // Starting from zero keeps levels from being counted twice, because ApplyTechnology only adds.
    ResetUnlocks();
    const std::vector<CTechnology*>& technologies = GetTechnologies().GetTechnologyList();
    const std::size_t count = std::min(technologies.size(), m_Levels.size());
    // The level serves as the factor, so level 3 becomes 3000 and applies three times the values
    // of one level. Levels of 0 or below add nothing and unlock nothing.
    for (std::size_t i = 0; i < count; ++i)
        if (m_Levels[i] > 0)
            ApplyTechnology(*technologies[i], CFixedPoint::FromRaw(SaturateToInt32(std::int64_t{m_Levels[i]} * 1000)));
}

// Unlock flags and the effect values of the base class are not reset here; ResetUnlocks does that.
void CTechnologyStatus::Clear()
{
    std::fill(m_Levels.begin(), m_Levels.end(), 0);
    std::fill(m_Progress.begin(), m_Progress.end(), CFixedPoint64());
    ClearPoints();
    std::fill(m_IcCostSums.begin(), m_IcCostSums.end(), CFixedPoint());
    std::fill(m_ManpowerCostSums.begin(), m_ManpowerCostSums.end(), CFixedPoint());
    std::fill(m_BuildTimeSums.begin(), m_BuildTimeSums.end(), CFixedPoint());
}

void CTechnologyStatus::ClearPoints()
{
    std::fill(m_Points.begin(), m_Points.end(), CFixedPoint());
}

// A factor of 1000 stands for one level. Unlocks are set whatever the factor is and are not taken
// back here, so only levels actually gained should be passed.
void CTechnologyStatus::ApplyTechnology(const CTechnology& technology, CFixedPoint factor)
{
    AddSums(m_IcCostSums, technology.GetIcCostModifiers(), factor);
    AddSums(m_ManpowerCostSums, technology.GetManpowerCostModifiers(), factor);
    AddSums(m_BuildTimeSums, technology.GetBuildTimeModifiers(), factor);
    for (const CSubUnitDefinition* type : technology.GetActivatedUnits())
        if (static_cast<std::size_t>(type->GetIndex()) < m_SubUnitUnlocked.size())
            m_SubUnitUnlocked[static_cast<std::size_t>(type->GetIndex())] = 1;
    const CBuilding& building = technology.GetActivatedBuilding();
    if (building.IsValid() && static_cast<std::size_t>(building.GetIndex()) < m_BuildingUnlocked.size())
        m_BuildingUnlocked[static_cast<std::size_t>(building.GetIndex())] = 1;
    AddScaled(technology, factor);
}

void CTechnologyStatus::SetLevel(const CTechnology& technology, int level, bool record)
{
    if (m_Levels.empty())
        return;
    // Limits the level to between 0 and the technology's maximum: with a maximum of 4, a request
    // for 7 stores 4 and one for -2 stores 0.
    const int stored = std::max(0, std::min(level, technology.GetMaxLevel()));
    if (!record || m_Owner == nullptr)
    {
        // Writes the level alone; the sums and unlocks follow only when Recalculate runs.
        m_Levels[Slot(technology)] = stored;
        return;
    }
    // A recorded change is carried out through a history entry, which is then dated and handed
    // over to the owner's history.
    auto entry = std::make_unique<CTechnologyChange>(*m_Owner, technology, stored);
    entry->Execute(true);
    entry->SetDate(GetCurrentGameDate());
    m_Owner->GetHistory().AddEntry(std::move(entry));
}

// Stores the level as given, even above the maximum or below 0.
void CTechnologyStatus::SetLevelUnbounded(const CTechnology& technology, int level)
{
    if (!m_Levels.empty())
        m_Levels[Slot(technology)] = level;
}

void CTechnologyStatus::CheckDependencies(bool log)
{
    const std::vector<CTechnology*>& technologies = GetTechnologies().GetTechnologyList();
    const std::size_t count = std::min(technologies.size(), m_Levels.size());
    // A pass counts as a change only when it resets a level or removes a live
    // queue entry, so that a technology at level 0 whose condition fails
    // cannot keep the passes going.
    bool changed = true;
    // Resetting one technology can break the condition of another that was already passed in this
    // round, so rounds repeat until one changes nothing.
    while (changed)
    {
        changed = false;
        for (std::size_t i = 0; i < count; ++i)
        {
            const CTechnology& technology = *technologies[i];
            const int level = m_Levels[i];
            // The level held now is tested, not the next one. Besides the allow condition, a level
            // above the maximum or below an active setup stage also fails.
            if (technology.CanResearch(m_Owner->GetTag(), level))
                continue;
            if (level > 0)
            {
                if (log)
                    LOG(LOG_CATEGORY_ERROR) << "Invalid tech dependency - " << m_Owner->GetName() << " has tech "
                                            << technology.GetName() << " level " << level
                                            << " but has not discovered dependency techs. Technology will be "
                                               "reset to level 0!"
                                            << std::endl;
                // With a maximum of 0 or more this is 0. Sums and unlocks still contain the lost
                // levels until Recalculate runs.
                m_Levels[i] = std::min(0, technology.GetMaxLevel());
                m_Progress[i] = CFixedPoint64();
                changed = true;
            }
            if (m_Owner->RemoveFromResearchQueue(technology))
                changed = true;
        }
    }
}

// Each technology becomes one block under its own key, holding level, progress and points in the
// order ReadMember expects. Progress is written as its raw integer, so nothing is rounded.
void CTechnologyStatus::WriteMembers(CWriter& writer) const
{
    const std::vector<CTechnology*>& technologies = GetTechnologies().GetTechnologyList();
    const std::size_t count = std::min(technologies.size(), m_Levels.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        writer.WriteMemberName(technologies[i]->GetToken());
        writer.WriteToken(TOKEN_OPEN_BRACE);
        writer.WriteToken(CToken(std::to_string(m_Levels[i]), TOKEN_NUMBER));
        writer.WriteToken(TOKEN_SPACE);
        writer.WriteToken(CToken(std::to_string(m_Progress[i].GetRaw()), TOKEN_FIXED_POINT64));
        writer.WriteToken(TOKEN_SPACE);
        // The binary form carries the points as raw thousandths, exactly.
        if (writer.IsBinary())
            writer.WriteToken(CToken(std::to_string(m_Points[i].GetRaw()), TOKEN_NUMBER));
        else
            writer.WriteToken(CToken(ThousandthsToString(m_Points[i].GetRaw(), 3), TOKEN_DECIMAL));
        writer.WriteToken(TOKEN_CLOSE_BRACE);
        writer.WriteNewline();
    }
}

bool CTechnologyStatus::ReadMember(CReader& reader, int)
{
    const CTechnology* technology = GetTechnologies().GetTechnology(reader.GetKeyText());
    const bool binary = reader.IsBinary();
    // The level, the progress and, from newer saves, the points. A save holds
    // one such block per technology and country: the tokens are kept for the
    // thread, not made for each block.
    thread_local std::vector<CToken> values;
    // The vector is kept between calls and may have been left with two values by a shorter block,
    // so it is brought back to three.
    values.resize(3);
    // The block is read before the technology is checked, so an unknown key is still consumed and
    // the next member starts in the right place.
    if (!ReadValueBlock(reader, values, 2))
        return true;
    if (technology == nullptr || m_Levels.empty())
        return true;
    const std::size_t slot = Slot(*technology);
    m_Levels[slot] = std::clamp(values[0].GetInt(), 0, technology->GetMaxLevel());
    const CToken& progress = values[1];
    // A 64-bit fixed-point token carries the raw integer as text; any other kind of token is
    // converted to that scale first.
    std::int64_t raw = progress.GetType() == TOKEN_FIXED_POINT64 ? ParseInt64OrZero(progress.GetTextView())
                                                                  : progress.GetFixedPoint64().GetRaw();
    // Progress is capped at one whole level, so a loaded value can complete at most one level by
    // itself.
    m_Progress[slot] = CFixedPoint64::FromRaw(std::min(raw, ONE_LEVEL));
    CFixedPoint points;
    // Points stay 0 when the block has only two values. The binary form holds raw thousandths, so
    // 1500 there equals 1.500 in text.
    if (values.size() == 3)
        points = binary ? CFixedPoint::FromRaw(values[2].GetInt()) : values[2].GetFixedPoint();
    m_Points[slot] = points;
    return true;
}

CFixedPoint CTechnologyStatus::GetPracticalFactor(const CTechnologyCategory& category) const
{
    // Ability is held between 0 and 20000 and measured from 5000. At 9000 the excess is 4000, its
    // root is 2000, and the factor is 2000 × 100 / 1000 = 200. At 0 the factor is -500, which
    // makes research dearer.
    const int ability = std::clamp(m_Owner->GetAbility(category).GetRaw(), 0, ABILITY_CEILING);
    CFixedPoint excess = CFixedPoint::FromRaw(ability - NEUTRAL_ABILITY);
    if (excess.GetRaw() > SQUARE_ROOT_THRESHOLD)
        excess = FixedPointSqrt(excess);
    return CFixedPoint::FromRaw(static_cast<int>(excess.GetRaw() * PRACTICAL_WEIGHT / 1000));
}

// Difficulty 5 gives a factor of 1500 and a cost of 187500. One bonus with a practical factor of
// 200 and a weight of 1000 takes off a fifth, leaving 187500 × 800 / 1000 = 150000, or 150.000.
CFixedPoint CTechnologyStatus::GetCost(const CTechnology& technology) const
{
    const std::int64_t factor = 1000 + DIFFICULTY_STEP * technology.GetDifficulty();
    const std::int64_t cost = factor * BASE_COST / 1000;
    std::int64_t bonus = 0;
    for (const CResearchBonus& entry : technology.GetResearchBonus())
        bonus += std::int64_t{GetPracticalFactor(*entry._pCategory).GetRaw()} * entry._vWeight.GetRaw() / 1000;
    if (technology.IsNuclear())
        bonus += ModifierValue(*m_Owner, TOKEN_nuke_research).GetRaw();
    // At least a tenth of the cost always remains. There is no lower limit, so a negative bonus
    // raises the cost.
    bonus = std::min<std::int64_t>(bonus, MAXIMUM_BONUS);
    return CFixedPoint::FromRaw(SaturateToInt32(cost * (1000 - bonus) / 1000));
}

CFixedPoint CTechnologyStatus::GetResearchEfficiency() const
{
    // Modifiers of 150 from the country and 50 from technologies give 1200. A total of -950 would
    // leave 50 and is lifted to 100, so efficiency never reaches 0.
    const std::int64_t efficiency = 1000 + std::int64_t{ModifierValue(*m_Owner, TOKEN_research_efficiency).GetRaw()} +
                                    GetValue(TECH_RESEARCH_EFFICIENCY).GetRaw();
    return CFixedPoint::FromRaw(SaturateToInt32(std::max<std::int64_t>(efficiency, MINIMUM_EFFICIENCY)));
}

CFixedPoint64 CTechnologyStatus::GetDailyProgress(const CTechnology& technology, int level, CFixedPoint points) const
{
    if (level == -1)
        level = GetLevel(technology) + 1;
    // A raw value of -1000 means the points stored for this technology, just as level -1 means the
    // next level.
    if (points.GetRaw() == -1000)
        points = GetPoints(technology);
    // Converts the cost from thousandths to the scale of progress. A cost of 0 or less yields no
    // progress, which also keeps the last division away from 0.
    const std::int64_t cost64 = std::int64_t{GetCost(technology).GetRaw()} * ONE_LEVEL / 1000;
    if (cost64 <= 0)
        return CFixedPoint64();
    const std::int64_t penalty = GetYearPenalty(technology, level, GetResearchYear(GetCurrentGameDate())).GetRaw();
    const std::int64_t efficiency = GetResearchEfficiency().GetRaw();
    // Large efficiencies and points saturate rather than wrap.
    const std::int64_t output = efficiency * points.GetRaw() / 1000;
    // The output is divided by the year penalty. With efficiency 1100, points 2000 and no penalty
    // the rate is 2200, and against a cost of 125000 that is 0.0176 of a level per day.
    const std::int64_t rate = Divide(MultiplySaturated(output, 1000), penalty);
    const std::int64_t rate64 = MultiplySaturated(rate, ONE_LEVEL) / 1000;
    return CFixedPoint64::FromRaw(MultiplySaturated(rate64, ONE_LEVEL) / cost64);
}

int CTechnologyStatus::GetDaysToComplete(const CTechnology& technology, int level, CFixedPoint points,
                                         bool fromStart) const
{
    const std::int64_t daily = GetDailyProgress(technology, level, points).GetRaw();
    // Without forward progress there is no finishing day, and -1 says so.
    if (daily <= 0)
        return -1;
    const std::int64_t start = fromStart ? 0 : GetProgress(technology).GetRaw();
    // The days are rounded down and one is added: 0.0176 of a level per day from the start is
    // about 56.8 days and gives 57. C++ division rounds toward zero, so a negative quotient, from
    // progress beyond a whole level, is lowered by hand.
    const std::int64_t quotient = MultiplySaturated(ONE_LEVEL - start, ONE_LEVEL) / daily;
    std::int64_t days = quotient / ONE_LEVEL;
    if (quotient < 0 && quotient % ONE_LEVEL != 0)
        --days;
    return SaturateToInt32(days + 1);
}

bool CTechnologyStatus::ApplyDailyResearch(const CTechnology& technology, CFixedPoint points)
{
    if (m_Levels.empty())
        return false;
    const std::size_t slot = Slot(technology);
    // The points must be stored first, because the next line asks for the daily progress of the
    // stored points.
    m_Points[slot] = points;
    m_Progress[slot] += GetDailyProgress(technology, -1, CFixedPoint::FromRaw(-1000));
    // Only a whole level completes: a negative day (a level due years ahead
    // with a negative impact) never does, nor does a level past the maximum.
    const bool complete = m_Progress[slot].GetRaw() >= ONE_LEVEL || IsInstantResearchOn();
    if (!complete || m_Levels[slot] >= technology.GetMaxLevel())
        return false;
    // Surplus carries over: progress of 1.02 levels leaves 0.02 for the next. Under instant
    // research progress may be below a whole level, so the result is held at 0.
    m_Progress[slot] = CFixedPoint64::FromRaw(std::max<std::int64_t>(m_Progress[slot].GetRaw() - ONE_LEVEL, 0));
    ++m_Levels[slot];
    // Exactly one level is added to the sums and unlocks, so no Recalculate is needed after a
    // completed level.
    ApplyTechnology(technology, CFixedPoint::FromRaw(1000));
    // A technology with a single level has no next one to carry surplus into.
    if (technology.IsOneLevelOnly())
        m_Progress[slot] = CFixedPoint64();
    return true;
}

void CTechnologyStatus::Hash(CStateHash& hash) const
{
    // Only the stored state is hashed; the sums and unlocks are left out because they are derived
    // from the levels.
    hash.AddSparseIntList(m_Levels);
    hash.AddSparseFixed64List(m_Progress);
    hash.AddSparseFixedList(m_Points);
}
