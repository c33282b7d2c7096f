// The command that changes a country's war targets.

#include "commands/ai_war_target_command.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "country/country_database.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "rules/value_records.h"

#include <cstdio>
#include <utility>

namespace
{
// An empty name and an absent lookup both give null, the same answer as an unknown name, so
// IsValid tests for the empty name itself before it calls this.
const CDecision* FindDecision(const std::string& name)
{
    const CDecisionLookup* lookup = CDecisionLookup::GetInstance();
    return lookup != nullptr && !name.empty() ? lookup->FindDecision(name) : nullptr;
}

// The tests run left to right: GetCountry is reached only for a valid tag whose index is below the
// count. With 200 countries, 199 is the last index that passes.
bool IsCountryIndex(const CCountryTag& tag)
{
    return tag.IsValid() && tag.GetIndex() < CCountryDataBase::GetInstance().GetCountryCount() &&
           tag.GetCountry() != nullptr;
}
} // namespace

CAIWarTargetCommand::CAIWarTargetCommand(const CCountryTag& country, const CCountryTag& target, float score,
                                         std::string decision, bool limited, bool cancel)
    : TCountryCommand(country), m_Target(target), m_Score(score), m_Decision(std::move(decision)),
      m_Limited(limited), m_Cancel(cancel)
{
    // ReadMember rounds the score in the same way, so a command built here and one read from a
    // stream hold a score that went through the same rounding.
    m_Score = CAIStrategy::RoundScore(m_Score);
}

void CAIWarTargetCommand::WriteMembers(CWriter& writer) const
{
    TCountryCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_target, m_Target);
    char text[64];
    // The largest float prints as 39 digits, a point and six decimals, 47 characters with a sign,
    // so 64 hold every score.
    const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(m_Score));
    writer.WriteMemberName(TOKEN_score);
    writer.WriteToken(CToken(std::string_view(text, length > 0 ? static_cast<std::size_t>(length) : 0), TOKEN_DECIMAL));
    writer.WriteNewline();
    if (!m_Decision.empty())
        writer.WriteStringMember(TOKEN_decision, m_Decision);
    // An unset flag is not written; a command that is read without the key keeps the member's
    // default, false.
    if (m_Limited)
        writer.WriteBool(TOKEN_limited, true);
    if (m_Cancel)
        writer.WriteBool(TOKEN_cancel, true);
}

bool CAIWarTargetCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_target: ReadCountryMember(reader, m_Target); return true;
    case TOKEN_score:
        reader.ReadFloat(m_Score);
        m_Score = CAIStrategy::RoundScore(m_Score);
        return true;
    case TOKEN_decision: reader.ReadString(m_Decision); return true;
    case TOKEN_limited: reader.ReadBool(m_Limited); return true;
    case TOKEN_cancel: reader.ReadBool(m_Cancel); return true;
    default: return TCountryCommand::ReadMember(reader, token);
    }
}

bool CAIWarTargetCommand::IsValid() const
{
    if (!IsCountryIndex(GetCountry()) || !IsCountryIndex(m_Target) || !SenderControls(*this, GetCountry()))
        return false;
    return m_Decision.empty() || FindDecision(m_Decision) != nullptr;
}

void CAIWarTargetCommand::Execute()
{
    // The tags are tested again because the next step dereferences the country; the sender's
    // control is left to IsValid.
    if (!IsCountryIndex(GetCountry()) || !IsCountryIndex(m_Target))
        return;
    CAIStrategy& strategy = GetCountry().GetCountry()->GetAIStrategy();
    // A cancel uses the target alone; score, decision and limited play no part in it.
    if (m_Cancel)
        strategy.CancelPrepareWar(m_Target);
    else
        strategy.PrepareWarDecision(m_Target, m_Score, FindDecision(m_Decision), m_Limited);
}
