// The trait-gain tracker: combat hours, progress, its saved block and text.

#include "institutions/trait_gain_tracker.h"

#include "institutions/leader.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "units/traits.h"

#include <algorithm>

// Turns hours of combat into progress towards traits and hands a finished trait to the leader.
// Attach ties the tracker to one leader and fills the progress map; CountHour then gathers hours,
// and Evaluate spends them on the traits of one kind of combat. Progress is raw fixed point, so
// 2300 reads as 2.300. Progress read from a save before Attach survives it, because emplace leaves
// an existing entry alone.
void CTraitGainTracker::Attach(CLeader& leader)
{
    if (m_Leader != nullptr)
        return;
    m_Leader = &leader;
    for (CGainableTrait* gainable : CGainableTraitDataBase::GetInstance().GetGainableTraits(leader.GetType()))
        m_Progress.emplace(gainable, CFixedPoint());
}

void CTraitGainTracker::Reset()
{
    for (auto& [gainable, progress] : m_Progress)
        progress = CFixedPoint();
    ResetHours();
}

void CTraitGainTracker::ResetHours()
{
    m_Hours = 0;
    // -1 equals no hour of the day, so the next CountHour is sure to count.
    m_LastHour = -1;
}

void CTraitGainTracker::CountHour(int hourOfDay)
{
    if (hourOfDay == m_LastHour)
        return;
    ++m_Hours;
    m_LastHour = hourOfDay;
}

CFixedPoint CTraitGainTracker::GetProgress(const CGainableTrait& gainable) const
{
    const auto it = m_Progress.find(const_cast<CGainableTrait*>(&gainable));
    return it != m_Progress.end() ? it->second : CFixedPoint();
}

bool CTraitGainTracker::HoldsFor(const CGainableTrait& gainable, const CCombatant* combatant) const
{
    if (!gainable.HasTrigger())
        return true;
    CEventScope scope(GetRandom(), combatant);
    scope.SetCountry(m_Leader->GetCountry());
    scope.SetLeader(m_Leader);
    return gainable.GetTrigger().IsTrue(scope);
}

void CTraitGainTracker::Evaluate(int combat, const CCombatant* combatant)
{
    // With no trait to learn the hours are dropped here, so they do not pile up.
    if (m_Progress.empty())
        m_Hours = 0;
    if (m_Hours == 0 || m_Leader == nullptr)
        return;
    const CGainableTraitDataBase::CList* gainables =
        CGainableTraitDataBase::GetInstance().GetGainableTraits(combat, m_Leader->GetType());
    if (gainables != nullptr)
        for (CGainableTrait* gainable : *gainables)
        {
            CTrait& trait = gainable->GetTrait();
            if (m_Leader->HasTrait(trait))
                continue;
            CFixedPoint& progress = m_Progress[gainable];
            if (progress.GetRaw() >= WHOLE_TRAIT || !HoldsFor(*gainable, combatant))
                continue;
            const int required = gainable->GetHoursRequired();
            // The division rounds down before the last factor: 7 hours of 300 required give 7000 /
            // 300 = 23, times 100 = 2300, which is 2.300. A requirement below 1 gives the whole
            // trait at once and keeps a zero out of the divisor.
            const std::int64_t increase =
                required < 1 ? WHOLE_TRAIT : std::int64_t{m_Hours} * 1000 / required * 100;
            // The cap makes the sum fit 32 bits and leaves a finished trait at exactly
            // WHOLE_TRAIT, which the test above skips from then on.
            const std::int64_t sum = std::min<std::int64_t>(progress.GetRaw() + increase, WHOLE_TRAIT);
            progress = CFixedPoint::FromRaw(static_cast<std::int32_t>(sum));
            if (sum >= WHOLE_TRAIT)
                m_Leader->AddTrait(trait);
        }
    // The hours are spent even when no trait took them. m_LastHour stays, so the hour already
    // counted is not counted again.
    m_Hours = 0;
}

std::string CTraitGainTracker::GetProgressText() const
{
    std::string text;
    for (const auto& [gainable, progress] : m_Progress)
    {
        if (progress.GetRaw() <= 0 || progress.GetRaw() >= WHOLE_TRAIT)
            continue;
        if (!text.empty())
            text += "\n";
        text += "- " + LocalizeWithTwoParams("TRAIT_GAIN_PROGRESS", "PROG", ThousandthsToString(progress.GetRaw(), 2),
                                             "TRAIT", gainable->GetTrait().GetName());
    }
    return text;
}

void CTraitGainTracker::WriteMembers(CWriter& writer) const
{
    for (const auto& [gainable, progress] : m_Progress)
        if (progress.GetRaw() > 0)
            writer.WriteFixedPointMember(progress, gainable->GetTrait().GetKey());
    writer.WriteInt(TOKEN_duration, m_Hours);
    writer.WriteInt(TOKEN_current, m_LastHour);
}

bool CTraitGainTracker::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_duration: reader.ReadInt(m_Hours); return true;
    case TOKEN_current: reader.ReadInt(m_LastHour); return true;
    default: break;
    }
    CGainableTrait* gainable = CGainableTraitDataBase::GetInstance().FindByTraitName(reader.GetKeyText());
    if (gainable == nullptr || reader.IsValueBlock())
    {
        reader.SkipValue();
        return true;
    }
    reader.ReadFixedPoint(m_Progress[gainable]);
    return true;
}
