// A country's status towards another country.

#include "diplomacy/diplomacy_status.h"

#include "institutions/occupation_policy.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
// Dates at year 1 or before are the "never" of a new status and are not saved.
void WriteDateIfSet(CWriter& writer, int key, const COrvDate& date)
{
    if (date.GetYear() > 1)
        writer.WriteStringMember(key, date.ToString());
}
} // namespace

CDiplomacyStatus::CDiplomacyStatus(const CCountryTag& target)
    : m_Target(target), m_OccupationPolicy(&CNullOccupationPolicy::GetInstance())
{
    Clear();
}

CDiplomacyStatus::~CDiplomacyStatus() = default;

void CDiplomacyStatus::Clear()
{
    m_Alliance = nullptr;
    m_Dependency = nullptr;
    m_Guarantee = nullptr;
    m_War = nullptr;
    m_UndeclaredWar = nullptr;
    m_Pact = nullptr;
    m_Influence = nullptr;
    m_Alignment = nullptr;
    m_Embargo = nullptr;
    m_Value = CFixedPoint();
    m_Threat = CFixedPoint();
    m_OccupationPolicy = &CNullOccupationPolicy::GetInstance();
    m_MilitaryAccess = false;
    m_FightingTogether = false;
    m_LastWar = DEFAULT_DATE;
    m_LastSendDiplomat = DEFAULT_DATE;
    m_Debt = CFixedPoint();
    m_DailyRepay = CFixedPoint();
    m_AllowDebts = false;
    m_NextWargoalDate = DEFAULT_DATE;
}

bool CDiplomacyStatus::IsCleared() const
{
    return m_Value.GetRaw() / 1000 == 0 && m_Threat == CFixedPoint() && !m_MilitaryAccess &&
           m_LastSendDiplomat.GetYear() <= 1 && m_NextWargoalDate.GetYear() <= 1 && m_LastWar.GetYear() <= 1 &&
           !m_OccupationPolicy->IsValid() && !m_AllowDebts && m_Debt == CFixedPoint() &&
           m_DailyRepay == CFixedPoint();
}

void CDiplomacyStatus::SetValue(CFixedPoint value)
{
    m_Value = std::clamp(value, CFixedPoint::FromRaw(-MAX_VALUE_RAW), CFixedPoint::FromRaw(MAX_VALUE_RAW));
}

void CDiplomacyStatus::SetOccupationPolicy(const COccupationPolicy* policy)
{
    m_OccupationPolicy = policy != nullptr ? policy : &CNullOccupationPolicy::GetInstance();
}

bool CDiplomacyStatus::HasTruce(const COrvDate& now) const
{
    if (m_War != nullptr)
        return false;
    const std::int64_t since = static_cast<std::int64_t>(now.GetHours()) - m_LastWar.GetHours();
    return since >= 0 && since < TRUCE_HOURS;
}

void CDiplomacyStatus::WriteMembers(CWriter& writer) const
{
    // The fraction of the value is not saved.
    writer.WriteInt(TOKEN_value, m_Value.GetRaw() / 1000);
    writer.WriteFixedPoint(m_Threat, TOKEN_threat);
    if (m_MilitaryAccess)
        writer.WriteBool(TOKEN_military_access, true);
    WriteDateIfSet(writer, TOKEN_last_send_diplomat, m_LastSendDiplomat);
    WriteDateIfSet(writer, TOKEN_next_wargoal_date, m_NextWargoalDate);
    WriteDateIfSet(writer, TOKEN_last_war, m_LastWar);
    if (m_OccupationPolicy->IsValid())
        writer.WriteStringMember(TOKEN_occupation_policy, m_OccupationPolicy->GetKey());
    if (m_AllowDebts)
        writer.WriteBool(TOKEN_debtaction_action, true);
    if (m_Debt != CFixedPoint())
        writer.WriteFixedPoint(m_Debt, TOKEN_debt);
    if (m_DailyRepay != CFixedPoint())
        writer.WriteFixedPoint(m_DailyRepay, TOKEN_dailyrepay);
}

bool CDiplomacyStatus::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_value: ReadValue(reader); return true;
    case TOKEN_threat: reader.ReadFixedPoint(m_Threat); return true;
    case TOKEN_military_access: reader.ReadBool(m_MilitaryAccess); return true;
    case TOKEN_last_war: ReadDate(reader, m_LastWar); return true;
    case TOKEN_last_send_diplomat: ReadDate(reader, m_LastSendDiplomat); return true;
    case TOKEN_next_wargoal_date: ReadDate(reader, m_NextWargoalDate); return true;
    case TOKEN_occupation_policy: ReadOccupationPolicy(reader); return true;
    case TOKEN_debtaction_action: reader.ReadBool(m_AllowDebts); return true;
    case TOKEN_debt: reader.ReadFixedPoint(m_Debt); return true;
    case TOKEN_dailyrepay: reader.ReadFixedPoint(m_DailyRepay); return true;
    default: reader.SkipValue(); return true;
    }
}

void CDiplomacyStatus::ReadValue(CReader& reader)
{
    // The value is saved as a whole number. The text form reads it as a
    // decimal; the binary form carries the plain integer, which as raw
    // thousandths would lose a factor of 1000.
    if (reader.IsBinary())
    {
        int whole = 0;
        if (reader.ReadInt(whole))
        {
            const std::int64_t raw = std::clamp<std::int64_t>(static_cast<std::int64_t>(whole) * 1000,
                                                              -MAX_VALUE_RAW, MAX_VALUE_RAW);
            SetValue(CFixedPoint::FromRaw(static_cast<std::int32_t>(raw)));
        }
        return;
    }
    CFixedPoint value;
    if (reader.ReadFixedPoint(value))
        SetValue(value);
}

void CDiplomacyStatus::ReadDate(CReader& reader, COrvDate& date)
{
    std::string text;
    if (reader.ReadString(text))
        date.FromString(text);
}

void CDiplomacyStatus::ReadOccupationPolicy(CReader& reader)
{
    std::string name;
    if (!reader.ReadString(name))
        return;
    if (const COccupationPolicy* policy = COccupationPolicyDataBase::GetInstance().FindByName(name))
        m_OccupationPolicy = policy;
}
