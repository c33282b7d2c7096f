// Which side a country stands on towards another: friends, one overlord's
// hierarchy, partners in a war; whether its units may enter a province and
// reach one province from another over land; and its list of owner areas.

#include "country/country.h"

#include "country/area_path_memo.h"
#include "country/country_database.h"
#include "country/province_entry_memo.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/area_path.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "rules/defines.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace
{
bool IsNullOrRebel(const CCountryTag& tag)
{
    return !tag.IsValid() || tag.IsRebel();
}

// AddOwnerArea's binary search needs the list in this order.
bool ByLowestProvince(const COwnerArea* a, const COwnerArea* b)
{
    return a->GetFirstProvinceId() < b->GetFirstProvinceId();
}

// The whole months of a diplomacy define.
int WholeMonths(EDiplomacyDefine define)
{
    return CDefines::GetInstance().Get(define).GetRaw() / 1000;
}

// A country without a relation entry for the other counts as not at war with it.
bool HasWarWith(const CCountry& country, const CCountryTag& other)
{
    const CDiplomacyStatus* status = country.GetRelation(other.GetIndex());
    return status != nullptr && status->HasWar();
}

// Whether the country may enter a province in play of this owner and
// controller, land or sea.
bool CanEnterHeldProvince(const CCountry& country, const CCountryTag& owner, const CCountryTag& controller, bool land)
{
    // War with either side opens the province, so this comes before the friendship tests that
    // could otherwise refuse it.
    if (HasWarWith(country, owner) || HasWarWith(country, controller))
        return true;
    // Sea provinces are open to everyone; the tests below concern land alone.
    if (!land)
        return true;
    if (country.IsFriend(controller, true))
        return true;
    // The controller is no friend here, so the province is held by someone else. A friendly owner
    // still lets the country in, unless that owner is at war with the controller: then entering
    // would mean crossing the front of a war the country has no part in.
    if (country.IsFriend(owner, true))
    {
        const CCountry* ownerCountry = owner.GetCountry();
        if (ownerCountry == nullptr || !HasWarWith(*ownerCountry, controller))
            return true;
    }
    // Land without a valid owner is open to all, and rebels may enter any land.
    if (!owner.IsValid())
        return true;
    return country.GetTag().IsRebel();
}
} // namespace

// Inserts behind areas with an equal lowest id. The binary search finds the right place only while
// the list is sorted, so a change to an area's lowest province calls for SortOwnerAreas before the
// next insertion.
void CCountry::AddOwnerArea(COwnerArea* area)
{
    m_OwnerAreas.insert(std::upper_bound(m_OwnerAreas.begin(), m_OwnerAreas.end(), area, ByLowestProvince), area);
}

// An area that is not in the list is ignored. The area itself is not deleted.
void CCountry::RemoveOwnerArea(const COwnerArea* area)
{
    const auto found = std::find(m_OwnerAreas.begin(), m_OwnerAreas.end(), area);
    if (found != m_OwnerAreas.end())
        m_OwnerAreas.erase(found);
}

void CCountry::SortOwnerAreas()
{
    // Each area's lowest id is read once, not through two pointers at every
    // comparison; the sort compares alike and so orders alike.
    std::vector<std::pair<int, COwnerArea*>> keyed;
    keyed.reserve(m_OwnerAreas.size());
    for (COwnerArea* area : m_OwnerAreas)
        keyed.emplace_back(area->GetFirstProvinceId(), area);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t index = 0; index < keyed.size(); ++index)
        m_OwnerAreas[index] = keyed[index].second;
}

// Tests run from the closest tie to the loosest, and the first that holds settles it. Military
// access counts only on request and is read from this country's own relation, whereas alliance and
// common war are read from the other's relation.
bool CCountry::IsFriend(const CCountryTag& tag, bool countMilitaryAccess) const
{
    if (tag.GetIndex() == m_Tag.GetIndex())
        return true;
    const CCountry* other = tag.GetCountry();
    if (other == nullptr)
        return false;
    // The validity test keeps an unset overlord from matching by index alone.
    if (other->GetOverlord().GetIndex() == m_Tag.GetIndex() && other->GetOverlord().IsValid())
        return true;
    if (m_Overlord.IsValid() && m_Overlord.GetIndex() == tag.GetIndex())
        return true;
    if (m_Overlord.IsValid() && other->GetOverlord().GetIndex() == m_Overlord.GetIndex())
        return true;
    // Faction membership is compared by object address. The validity test keeps two countries
    // without a real faction from becoming friends by pointing at the same placeholder.
    if (m_Faction->IsValid() && &other->GetFaction() == m_Faction)
        return true;
    if (const CDiplomacyStatus* theirs = other->GetRelation(m_Tag.GetIndex()))
    {
        if (theirs->HasAlliance())
            return true;
        // Two countries can fight side by side in one war and against each other in another; being
        // enemies then outweighs the partnership.
        if (theirs->IsFightingWarTogether() && !IsEnemy(tag))
            return true;
    }
    if (countMilitaryAccess)
    {
        const CDiplomacyStatus* ours = GetRelation(tag.GetIndex());
        return ours != nullptr && ours->HasMilitaryAccess();
    }
    return false;
}

// True for the country itself, its puppets, its overlord and fellow puppets of the same overlord.
// Unlike IsFriend, it refuses null and rebel tags before anything else, even when the country asks
// about itself.
bool CCountry::IsMasterOrPuppetOf(const CCountryTag& tag) const
{
    if (IsNullOrRebel(tag))
        return false;
    if (tag.GetIndex() == m_Tag.GetIndex())
        return true;
    const CCountry* other = tag.GetCountry();
    if (other != nullptr && other->GetOverlord().GetIndex() == m_Tag.GetIndex())
        return true;
    if (m_Overlord.GetIndex() == tag.GetIndex())
        return true;
    // From here only a shared overlord is left to test, which has meaning only for a puppet;
    // otherwise two countries without an overlord could match.
    if (m_Puppet == 0)
        return false;
    return other != nullptr && other->GetOverlord().GetIndex() == m_Overlord.GetIndex();
}

bool CCountry::IsWarPartnerOf(const CCountryTag& tag) const
{
    if (IsNullOrRebel(tag))
        return false;
    if (IsMasterOrPuppetOf(tag))
        return true;
    const CDiplomacyStatus* status = GetRelation(tag.GetIndex());
    return status != nullptr && status->IsFightingWarTogether() && !IsEnemy(tag);
}

// The map and canal tests depend on the particular province and run before the memo is asked. What
// remains depends only on the country, owner, controller and land or sea, so one remembered answer
// serves every province that agrees in these. The memo must not outlive a change in wars or
// friendships.
bool CCountry::CanEnterProvince(const CProvince& province, bool checkStraits) const
{
    const CProvinceTemplate* definition = province.GetTemplate();
    if (definition == nullptr || !definition->IsInPlay())
        return false;
    if (checkStraits && province.IsCanalClosedFor(m_Tag))
        return false;
    const CCountryTag& owner = province.GetOwner();
    const CCountryTag& controller = province.GetController();
    CProvinceEntryMemo* memo = CProvinceEntryMemo::GetCurrent();
    if (memo == nullptr)
        return CanEnterHeldProvince(*this, owner, controller, definition->IsLand());
    const CProvinceEntryMemo::SQuestion question(*this, owner, controller, definition->IsLand());
    bool answer = false;
    if (!memo->Find(question, answer))
    {
        answer = CanEnterHeldProvince(*this, owner, controller, definition->IsLand());
        memo->Remember(question, answer);
    }
    return answer;
}

// Areas are compared by address, and one area always reaches itself. Safe and merely accessible
// paths use different cost callbacks and can differ in their answer, which is why the flag is part
// of the memo's question.
bool CCountry::HasAreaPath(const CProvince& from, const CProvince& to, bool safe) const
{
    COwnerArea& start = from.GetOwnerArea();
    COwnerArea& goal = to.GetOwnerArea();
    if (!start.IsValid() || !goal.IsValid())
        return false;
    if (&start == &goal)
        return true;
    CAreaPathMemo* memo = CAreaPathMemo::GetCurrent();
    const CAreaPathMemo::SQuestion question{this, &start, &goal, safe};
    // The optional separates "not asked yet" from a remembered "no path", so failed searches are
    // not repeated either.
    if (memo != nullptr)
        if (const std::optional<bool> known = memo->Find(question))
            return *known;
    std::vector<COwnerArea*> path;
    const bool found = safe ? FindAreaPath(start, goal, CSafeAreaCostCallback(m_Tag), path)
                            : FindAreaPath(start, goal, CAccessAreaCostCallback(m_Tag), path);
    if (memo != nullptr)
        memo->Remember(question, found);
    return found;
}

// No pact means nothing to break. With 12 unbreakable months and rule steps of 6, breaking is
// refused before month 12. Until month 18 the balance must reach all three thresholds, until month
// 24 the second and third, until month 30 the third alone, and afterwards none.
bool CCountry::CanBreakNAPWith(const CCountryTag& tag) const
{
    const CDiplomacyStatus* status = GetRelation(tag.GetIndex());
    const CNap* pact = status != nullptr ? status->GetPact() : nullptr;
    if (pact == nullptr)
        return false;
    const COrvDate& now = CCurrentGameState::Get().GetDate();
    COrvDate end = pact->GetStartDate();
    end.AddMonths(WholeMonths(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS));
    if (now < end)
        return false;
    // The balance is the first party's; the second sees its inverse.
    std::int64_t balance = pact->GetBalance().GetRaw();
    // Balances are in thousandths, so the inverse of 2000 (2.0) is 1000000 / 2000 = 500 (0.5).
    // Zero has no inverse and is replaced by -1, which avoids the division.
    if (pact->GetSecond().GetIndex() == m_Tag.GetIndex())
        balance = balance == 0 ? -1 : 1000000 / balance;
    const CDefines& defines = CDefines::GetInstance();
    const EDiplomacyDefine thresholds[] = {EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_1,
                                           EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_2,
                                           EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_3};
    for (const EDiplomacyDefine threshold : thresholds)
    {
        // The end date carries over from one threshold to the next, so the periods add up instead
        // of each starting at the unbreakable date.
        end.AddMonths(WholeMonths(EDiplomacyDefine::NAP_FORCE_BALANCE_RULE_MONTHS));
        if (now < end && balance < defines.Get(threshold).GetRaw())
            return false;
    }
    return true;
}
