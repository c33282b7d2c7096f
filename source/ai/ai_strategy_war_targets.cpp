// The strategy record's war targets: the countries against which a war is
// being prepared.

#include "ai/ai_strategy.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "rules/value_records.h"

#include <algorithm>
#include <cmath>

namespace
{
COrvDate Today()
{
    // Without a running game the date is a default one, so callers need no check of their own.
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetDate() : COrvDate();
}

bool ShareFaction(const CCountry& owner, const CCountryTag& other)
{
    const CFaction& faction = owner.GetFaction();
    return faction.IsValid() && faction.IsMember(other);
}

// The year and month as one count of months.
int MonthIndex(const COrvDate& date)
{
    // Only differences of this count are used: December and the following January are one apart.
    return date.GetYear() * COrvDate::MONTHS_PER_YEAR + date.GetMonthOfYear();
}
} // namespace

// Rounds to thousandths: 1.23456 becomes 1.235. NaN must be turned away before lround, whose
// result for it is unspecified.
float CAIStrategy::RoundScore(float score)
{
    // Times 1000 this gives 2147483000, which still fits a 32-bit long (at most 2147483647), so
    // lround cannot overflow where long is that short.
    constexpr double LIMIT = 2147483.0;
    const double clamped = std::clamp(static_cast<double>(score), -LIMIT, LIMIT);
    if (std::isnan(score))
        return 0.0f;
    return static_cast<float>(std::lround(clamped * 1000.0)) / 1000.0f;
}

CCountryWarTargetValue* CAIStrategy::GetWarTarget(int countryIndex) const
{
    for (const std::unique_ptr<CCountryWarTargetValue>& target : m_WarTargets)
        if (target->m_Country.GetIndex() == countryIndex)
            return target.get();
    return nullptr;
}

float CAIStrategy::GetWarScoreWith(int countryIndex) const
{
    const CCountryWarTargetValue* target = GetWarTarget(countryIndex);
    // Minus one stands for no entry, but a stored score may be negative too; GetWarTarget tells
    // the two apart.
    return target != nullptr ? target->m_Value : -1.0f;
}

// Adds a country as a war target or refreshes the score of one already held. Nothing happens for a
// country without owned provinces, one whose overlord is ours, or a member of our faction.
void CAIStrategy::PrepareWarDecision(const CCountryTag& country, float score, const CDecision* decision, bool limited)
{
    const CCountry* owner = GetOwnerCountry();
    const CCountry* target = country.GetCountry();
    if (!country.IsValid() || owner == nullptr || target == nullptr || target->GetNumberOfOwnedProvinces() == 0 ||
        target->GetOverlord() == m_Country || ShareFaction(*owner, country))
        return;
    // Looking first keeps one entry per country. A known entry changes in its score alone: its
    // date, decision and limited flag stay from the first call, and GetStaleWarTargets measures
    // age from that date.
    CCountryWarTargetValue* entry = GetWarTarget(country.GetIndex());
    if (entry == nullptr)
    {
        auto made = std::make_unique<CCountryWarTargetValue>();
        made->m_Country = country;
        made->m_Limited = limited;
        made->m_Decision = decision;
        made->m_Date = Today();
        entry = made.get();
        m_WarTargets.push_back(std::move(made));
        // A new target next door asks for a theatre refresh; RemoveWarTargetAt does the same when
        // such a target goes.
        if (owner->IsNeighbour(country.GetIndex()))
            m_TheatreRefresh = true;
    }
    entry->m_Value = RoundScore(score);
}

void CAIStrategy::RemoveWarTargetAt(std::size_t position)
{
    // Read before the erase, which destroys the entry. The position must lie inside the list.
    const int index = m_WarTargets[position]->m_Country.GetIndex();
    m_WarTargets.erase(m_WarTargets.begin() + static_cast<std::ptrdiff_t>(position));
    const CCountry* owner = GetOwnerCountry();
    if (owner != nullptr && owner->IsNeighbour(index))
        m_TheatreRefresh = true;
}

void CAIStrategy::CancelPrepareWar(int countryIndex)
{
    for (std::size_t at = 0; at < m_WarTargets.size(); ++at)
        if (m_WarTargets[at]->m_Country.GetIndex() == countryIndex)
        {
            RemoveWarTargetAt(at);
            // The erase shifts the later entries, so the loop ends here instead of going on with
            // an old position.
            return;
        }
}

bool CAIStrategy::IsPreparingWar() const
{
    const CCountry* owner = GetOwnerCountry();
    if (owner == nullptr)
        return false;
    for (const std::unique_ptr<CCountryWarTargetValue>& target : m_WarTargets)
    {
        const CCountry* country = target->m_Country.GetCountry();
        if (country == nullptr)
            continue;
        // Entries are tested again because a target may have lost its land, become our subject or
        // joined our faction since it was added.
        if ((country->GetNumberOfOwnedProvinces() > 0 || country->IsGovernmentInExile()) &&
            !(country->GetOverlord() == m_Country) && !ShareFaction(*owner, target->m_Country))
            return true;
    }
    return false;
}

bool CAIStrategy::IsPreparingWarWith(const CCountryTag& country) const
{
    const CCountry* owner = GetOwnerCountry();
    const CCountry* other = country.GetCountry();
    // Once the two are enemies the war is no longer being prepared, even if the entry is still
    // there.
    if (owner == nullptr || other == nullptr || owner->IsEnemy(country))
        return false;
    return other->GetNumberOfOwnedProvinces() > 0 && !other->IsGovernmentInExile() &&
           GetWarTarget(country.GetIndex()) != nullptr;
}

std::vector<CCountryTag> CAIStrategy::GetStaleWarTargets() const
{
    std::vector<CCountryTag> stale;
    const CCountryWarTargetValue* main = nullptr;
    for (const std::unique_ptr<CCountryWarTargetValue>& target : m_WarTargets)
    {
        const CCountry* country = target->m_Country.GetCountry();
        // With several major targets the last one in the list sets the reference month.
        if (country != nullptr && country->IsMajor())
            main = target.get();
    }
    if (main == nullptr)
        return stale;
    const int mainMonth = MonthIndex(main->m_Date);
    const int thisMonth = MonthIndex(Today());
    for (const std::unique_ptr<CCountryWarTargetValue>& target : m_WarTargets)
    {
        const CCountry* country = target->m_Country.GetCountry();
        const bool major = country != nullptr && country->IsMajor();
        const int month = MonthIndex(target->m_Date);
        // A minor target stays if it was added no earlier than the month before the main one and
        // is under four months old. With a main target from May, one from March is stale at once,
        // while one from April stays through July and is stale in August. Major targets are never
        // listed.
        if (!major && !(month >= mainMonth - 1 && thisMonth - month < 4))
            stale.push_back(target->m_Country);
    }
    return stale;
}

void CAIStrategy::PruneWarTargets()
{
    // The stale tags are gathered into a list of their own first, as each cancel erases from
    // m_WarTargets.
    for (const CCountryTag& country : GetStaleWarTargets())
        CancelPrepareWar(country);
}
