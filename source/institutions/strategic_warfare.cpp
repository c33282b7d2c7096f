// Strategic warfare tallies.

#include "institutions/strategic_warfare.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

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
} // namespace

void CStrategicImpactList::WriteMembers(CWriter& writer) const
{
    for (const SStrategicImpact& impact : m_Impacts)
        writer.WriteFixedPointMember(impact.m_Value, impact.m_Date.ToString());
}

bool CStrategicImpactList::ReadMember(CReader& reader, int)
{
    if (!IsDateText(reader.GetKeyText()))
        return false;
    CFixedPoint value;
    if (reader.ReadFixedPoint(value))
        Append(COrvDate(reader.GetKeyText()), value);
    return true;
}

CFixedPoint CStrategicImpactList::GetClampedSum() const
{
    std::int64_t sum = 0;
    for (const SStrategicImpact& impact : m_Impacts)
        sum += impact.m_Value.GetRaw();
    const std::int64_t cap = CStrategicWarfare::TOTAL_CAP_RAW;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp(sum, -cap, cap)));
}

CStrategicWarfare::CStrategicWarfare(CCountry* owner) : m_Owner(owner)
{
    SetKeywordToken(TOKEN_none);
}

CStrategicWarfare::~CStrategicWarfare() = default;

void CStrategicWarfare::WriteMembers(CWriter& writer) const
{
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

void CStrategicWarfare::AddConvoyImpact(const COrvDate& date, CFixedPoint value)
{
    m_ConvoyImpacts.Append(date, value);
    RecalculateTotals();
}

void CStrategicWarfare::AddBombingImpact(const COrvDate& date, CFixedPoint value)
{
    m_BombingImpacts.Append(date, value);
    RecalculateTotals();
}

void CStrategicWarfare::AddAlliesImpact(const COrvDate& date, CFixedPoint value)
{
    m_AllianceImpacts.Append(date, value);
    RecalculateTotals();
}
