// Which countries a country may set up as puppets or liberate, which count
// as friendly for its units, and how desperate its war is.

#include "country/country.h"

#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "map/owner_area.h"
#include "map/province.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Answers which countries this one may release or restore, who fights at its side, and how badly
// its war goes. The three puppet questions share the walk in VisitPuppetCandidates and differ only
// in the visitor they pass: one collects, one stops at the first hit, one looks for a given tag.
// The two liberation questions share MayLiberate in the same way, so a changed condition reaches
// the list and the yes-or-no answer together. Tags are mostly compared by index.
bool SameIndex(const CCountryTag& a, const CCountryTag& b)
{
    return a.GetIndex() == b.GetIndex();
}

// Calls visit for every country with a core on one of our provinces that we
// hold ourselves, outside our capital, which owns nothing and whose capital
// we own; in the order of our provinces and their cores. A country may come
// more than once. Stops when visit returns true, and tells so.
template <class F>
bool VisitPuppetCandidates(const CCountry& country, F visit)
{
    const CCountryTag& self = country.GetTag();
    for (const CProvince* province : country.GetOwnedProvinces())
    {
        // Land occupied by someone else cannot be given away, and the capital province is never
        // offered, even if another country has a core there.
        if (!SameIndex(province->GetController(), self) || province->GetProvinceID() == country.GetCapital())
            continue;
        for (const CCountryTag& core : province->GetCores())
        {
            const CCountry* candidate = core.GetCountry();
            if (candidate == nullptr || candidate->Exists() || SameIndex(core, self))
                continue;
            const CProvince* capital = candidate->GetCapitalLocation();
            // The visitor is called last, after all conditions hold, so a visitor that simply
            // returns true is enough to ask whether there is any candidate.
            if (capital != nullptr && SameIndex(capital->GetOwner(), self) && visit(core))
                return true;
        }
    }
    return false;
}

bool MayLiberate(const CCountry& country, const CCountry& exile)
{
    // The opposite case to a puppet: the exile must still exist, and its capital need only be
    // under our control, not owned.
    if (!exile.IsGovernmentInExile() || !exile.Exists() || SameIndex(exile.GetTag(), country.GetTag()))
        return false;
    const CProvince* capital = exile.GetCapitalLocation();
    return capital != nullptr && SameIndex(capital->GetController(), country.GetTag()) &&
           !country.IsEnemy(exile.GetTag());
}
} // namespace

std::vector<CCountryTag> CCountry::GetPossiblePuppets() const
{
    std::vector<CCountryTag> candidates;
    VisitPuppetCandidates(*this, [&candidates](const CCountryTag& tag) {
        // A candidate with cores on several of our provinces is visited once for each, so it is
        // added only if not yet listed. Returning false keeps the walk going to the end.
        if (std::none_of(candidates.begin(), candidates.end(),
                         [&tag](const CCountryTag& listed) { return SameIndex(listed, tag); }))
            candidates.push_back(tag);
        return false;
    });
    return candidates;
}

bool CCountry::CanCreatePuppet() const
{
    return VisitPuppetCandidates(*this, [](const CCountryTag&) { return true; });
}

bool CCountry::IsPossiblePuppet(const CCountryTag& tag) const
{
    return VisitPuppetCandidates(*this, [&tag](const CCountryTag& candidate) { return SameIndex(candidate, tag); });
}

std::vector<CCountryTag> CCountry::GetPossibleLiberations() const
{
    std::vector<CCountryTag> candidates;
    for (const CCountry* other : CCountryDataBase::GetInstance().GetCountries())
        if (other != nullptr && MayLiberate(*this, *other))
            candidates.push_back(other->GetTag());
    return candidates;
}

bool CCountry::MayLiberateCountries() const
{
    const std::vector<CCountry*>& countries = CCountryDataBase::GetInstance().GetCountries();
    return std::any_of(countries.begin(), countries.end(),
                       [this](const CCountry* other) { return other != nullptr && MayLiberate(*this, *other); });
}

std::vector<CCountryTag> CCountry::GetFriendlyCountries() const
{
    std::vector<CCountryTag> friends;
    for (const CCountry* other : CCountryDataBase::GetInstance().GetCountries())
    {
        if (other == nullptr || !other->GetTag().IsValid() || other->GetTag().IsRebel())
            continue;
        const CCountryTag& tag = other->GetTag();
        const CDiplomacyStatus* status = GetRelation(tag.GetIndex());
        // A master or puppet counts without further tests; a country fighting the same war counts
        // only if it is not also our enemy.
        if (IsMasterOrPuppetOf(tag) || (status != nullptr && status->IsFightingWarTogether() && !IsEnemy(tag)))
            friends.push_back(tag);
    }
    return friends;
}

// Measures in thousandths how much of the home land is lost: 0 in peace, and in war normally from
// 0 with everything held to 1100 with everything and the capital lost.
CFixedPoint CCountry::CalcDesperation() const
{
    if (m_AtWar == 0)
        return CFixedPoint();
    const CProvince* actingCapital = GetActingCapitalLocation();
    const COwnerArea* home = actingCapital != nullptr ? &actingCapital->GetOwnerArea() : nullptr;
    std::int64_t owned = 0;
    std::int64_t controlled = 0;
    for (const CProvince* province : m_CoreProvinces)
    {
        const COwnerArea& area = province->GetOwnerArea();
        // Without an acting capital there is no home area and nothing is counted, which ends in
        // the full 1000 below.
        if (!area.IsValid() || !SameIndex(province->GetOwner(), m_Tag) || home == nullptr)
            continue;
        // Only the capital's own area and those bordering it matter; losing distant cores does not
        // raise the result.
        if (&area != home && !area.IsNeighbourOf(*home))
            continue;
        owned += province->GetDesperationWeight();
        if (SameIndex(province->GetController(), m_Tag))
            controlled += province->GetDesperationWeight();
    }
    // Avoids a division by zero if no land counted. With a weight of 40 owned and 30 controlled
    // the next step gives 1000 - 750 = 250.
    owned = std::max<std::int64_t>(owned, 1);
    // The share of that land still held, in thousandths, lowers the result.
    std::int64_t result = 1000 - controlled * 1000 * 1000 / (owned * 1000);
    // This looks at the regular capital, not the acting one used above. Its loss adds 100, so the
    // 250 of the example becomes 350.
    const CProvince* capital = GetCapitalLocation();
    if (capital != nullptr && !SameIndex(capital->GetController(), m_Tag))
        result += 100;
    return CFixedPoint::FromRaw(static_cast<int>(std::clamp<std::int64_t>(result, INT32_MIN, INT32_MAX)));
}
