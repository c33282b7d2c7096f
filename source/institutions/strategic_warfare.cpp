// Strategic warfare tallies.

#include "institutions/strategic_warfare.h"

#include "country/country.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
// "1936.1.1.0", also with a minus sign; any date the game writes.
bool IsDateText(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// One hundredth of the owner's IC at most and at least.
constexpr std::int64_t LEAST_SCALE_RAW = 100;
// In thousandths, so the scale stands still below 10 IC (0.100) and above 1000 IC (10.000).
constexpr std::int64_t MOST_SCALE_RAW = 10000;
} // namespace

void CStrategicImpactList::WriteMembers(CWriter& writer) const
{
    // Impacts go out in list order, and equal dates become repeated keys, which ReadMember appends
    // one by one, so order and duplicates survive a save.
    for (const SStrategicImpact& impact : m_Impacts)
        writer.WriteFixedPointMember(impact.m_Value, impact.m_Date.ToString());
}

bool CStrategicImpactList::ReadMember(CReader& reader, int)
{
    if (!IsDateText(reader.GetKeyText()))
        return false;
    CFixedPoint value;
    // A value that can't be read adds nothing, yet the key still counts as handled. The key text
    // is asked for again after the value, so the reader must keep it until then.
    if (reader.ReadFixedPoint(value))
        Append(COrvDate(reader.GetKeyText()), value);
    return true;
}

CFixedPoint CStrategicImpactList::GetClampedSum() const
{
    // Summed in 64 bits and clamped once at the end, so order doesn't matter: 3.000 and -2.500
    // give 0.500 either way round. After the clamp the cast to 32 bits loses nothing.
    std::int64_t sum = 0;
    for (const SStrategicImpact& impact : m_Impacts)
        sum += impact.m_Value.GetRaw();
    const std::int64_t cap = CStrategicWarfare::TOTAL_CAP_RAW;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp(sum, -cap, cap)));
}

void CStrategicImpactList::DropFrontOlderThan(const COrvDate& limit)
{
    // The walk stops at the first impact not older than the limit. With days 8, 12, 9 and limit
    // 10, only 8 goes. An impact dated exactly at the limit stays.
    auto kept = m_Impacts.begin();
    while (kept != m_Impacts.end() && kept->m_Date < limit)
        ++kept;
    m_Impacts.erase(m_Impacts.begin(), kept);
}

std::string CStrategicImpactList::GetText(const std::string& key) const
{
    int goodCount = 0;
    int evilCount = 0;
    std::int64_t goodSum = 0;
    std::int64_t evilSum = 0;
    for (const SStrategicImpact& impact : m_Impacts)
    {
        // A zero impact lands among the evil ones. Scaling can produce one: 0.005 at scale 0.100
        // is 5 * 100 / 1000 = 0.
        if (impact.m_Value.GetRaw() >= 1)
        {
            ++goodCount;
            goodSum += impact.m_Value.GetRaw();
        }
        else
        {
            ++evilCount;
            evilSum += impact.m_Value.GetRaw();
        }
    }
    CLocalisedText text(key);
    text.SetParameter("GOOD", goodCount);
    text.SetParameter("EVIL", evilCount);
    // These sums are not held to the cap, so they can add up to more than the total in use.
    text.SetParameter("GSC", ThousandthsToString(SaturateToInt32(goodSum), 2));
    text.SetParameter("ESC", ThousandthsToString(SaturateToInt32(evilSum), 2));
    text.SetParameter("CAP", ThousandthsToString(CStrategicWarfare::TOTAL_CAP_RAW, 1));
    return text.Format(GetCurrentTextFormat());
}

// The owner is not owned and may be null; the scale is then 1.000 and bombing losses are not
// softened.
CStrategicWarfare::CStrategicWarfare(CCountry* owner) : m_Owner(owner)
{
    SetKeywordToken(TOKEN_none);
}

CStrategicWarfare::~CStrategicWarfare() = default;

void CStrategicWarfare::WriteMembers(CWriter& writer) const
{
    // The totals are not written, since they can be summed again from the lists.
    writer.WriteObjectMember(TOKEN_alliance, m_AllianceImpacts);
    writer.WriteObjectMember(TOKEN_convoy, m_ConvoyImpacts);
    writer.WriteObjectMember(TOKEN_ground_bombing, m_BombingImpacts);
}

bool CStrategicWarfare::ReadMember(CReader& reader, int token)
{
    CStrategicImpactList* list = token == TOKEN_alliance         ? &m_AllianceImpacts
                                 : token == TOKEN_convoy         ? &m_ConvoyImpacts
                                 : token == TOKEN_ground_bombing ? &m_BombingImpacts
                                                                 : nullptr;
    if (list == nullptr)
    {
        reader.SkipValue();
        return true;
    }
    // Reading appends, so entries already in the list stay and count in the new total.
    reader.ReadBlock(*list);
    // Kept in step here too: a block with errors runs no PostRead.
    RecalculateTotals();
    return true;
}

void CStrategicWarfare::PostRead()
{
    RecalculateTotals();
}

void CStrategicWarfare::RecalculateTotals()
{
    // The totals are cached sums. Whoever changes a list through the non-const getters must call
    // this, or the getters return old totals.
    m_ConvoyTotal = m_ConvoyImpacts.GetClampedSum();
    m_AllianceTotal = m_AllianceImpacts.GetClampedSum();
    m_BombingTotal = m_BombingImpacts.GetClampedSum();
}

void CStrategicWarfare::Reset()
{
    m_ConvoyImpacts.Clear();
    m_AllianceImpacts.Clear();
    m_BombingImpacts.Clear();
    m_ConvoyTotal = CFixedPoint();
    m_AllianceTotal = CFixedPoint();
    m_BombingTotal = CFixedPoint();
}

void CStrategicWarfare::PruneOld(const COrvDate& date)
{
    // At hour 1000 the limit is 832: an impact of hour 832 stays, one of 831 goes. The subtraction
    // runs in 64 bits so that very early dates can't wrap.
    const COrvDate limit = COrvDate::FromHours(
        SaturateToInt32(std::int64_t{date.GetHours()} - IMPACT_LIFETIME_HOURS));
    for (CStrategicImpactList* list : {&m_ConvoyImpacts, &m_AllianceImpacts, &m_BombingImpacts})
        list->DropFrontOlderThan(limit);
}

CFixedPoint CStrategicWarfare::GetImpactScale() const
{
    if (m_Owner == nullptr)
        return CFixedPoint(1);
    // For example, 250 IC gives 250 * 1000 / 100 = 2500, a scale of 2.500, while 5 IC gives 50 and
    // is raised to 100.
    const std::int64_t scale = std::int64_t{m_Owner->GetTotalIC()} * RAW_ONE / 100;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp(scale, LEAST_SCALE_RAW, MOST_SCALE_RAW)));
}

CFixedPoint CStrategicWarfare::ScaleImpact(CFixedPoint amount) const
{
    // The division cuts toward zero, so small gains and small losses shrink alike.
    return SaturatedRaw(std::int64_t{amount.GetRaw()} * GetImpactScale().GetRaw() / RAW_ONE);
}

void CStrategicWarfare::AddImpact(CStrategicImpactList& list, CFixedPoint& total, const COrvDate& date,
                                  CFixedPoint value)
{
    list.Append(date, value);
    // The clamped sum of the list, not the last total plus the value: a game
    // read from a save sums its lists again, and must go on with the same
    // totals as the running one, whatever order of gains and losses met the
    // cap.
    total = list.GetClampedSum();
}

void CStrategicWarfare::AddConvoyImpact(const COrvDate& date, CFixedPoint amount)
{
    AddImpact(m_ConvoyImpacts, m_ConvoyTotal, date, ScaleImpact(amount));
}

void CStrategicWarfare::AddAlliesImpact(const COrvDate& date, CFixedPoint amount)
{
    AddImpact(m_AllianceImpacts, m_AllianceTotal, date, ScaleImpact(amount));
}

void CStrategicWarfare::AddBombingImpact(const COrvDate& date, CFixedPoint amount)
{
    // Scaling comes first, then the modifier. An amount of -0.200 at scale 2.500 is -500, and a
    // modifier of -0.300 makes it -500 * 700 / 1000 = -350.
    std::int64_t value = ScaleImpact(amount).GetRaw();
    // The owner's resilience softens losses only, never gains.
    if (value < 0 && m_Owner != nullptr)
        value = value *
                (RAW_ONE + m_Owner->GetCumulativeModifier().GetValue(MODIFIER_SW_NATIONAL_UNITY_EFFECT).GetRaw()) /
                RAW_ONE;
    AddImpact(m_BombingImpacts, m_BombingTotal, date, SaturatedRaw(value));
}
