// The annexation, release, election and leader effects.

#include "script/succession_effects.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "map/rebel_faction.h"
#include "persistence/id_registry.h"
#include "script/country_pair.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "units/unit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::string WhoText(const char* key, const CCountryTag& target)
{
    return GetLocalisedTextWithParameter("WHO", key, YellowText(target.GetName()));
}

// False for a country that cannot be found as well as for one with land, so a caller that must
// tell the two apart has to look the country up itself.
bool OwnsNoProvince(const CCountryTag& tag)
{
    const CCountry* country = FindEffectCountry(tag);
    return country != nullptr && country->GetOwnedProvinces().IsEmpty();
}

// The other's cores that the scope's country owns, in the other's core order.
std::vector<CProvince*> CollectOwnedCores(const CCountryTag& owner, const CCountryTag& cores)
{
    std::vector<CProvince*> provinces;
    // An unknown country yields the empty list, the same as one whose cores all belong to others,
    // so callers need a single check.
    const CCountry* country = FindEffectCountry(cores);
    if (country == nullptr)
        return provinces;
    // Walking the cores keeps their order: of cores A, B and C with A and C in the owner's hands,
    // the list is A, C. Null entries are passed over before the owner is read.
    for (CProvince* province : country->GetCoreProvinces())
        if (province != nullptr && province->GetOwner().GetIndex() == owner.GetIndex())
            provinces.push_back(province);
    return provinces;
}

void Annex(const CEventScope& scope, const CCountryTag& target, bool surrender)
{
    // The check has to come first: the scope's country must exist before the result of
    // FindEffectCountry is dereferenced, and a country must not annex itself.
    if (IsOtherCountry(scope.GetCountry(), target))
        CCountry::Annex(*FindEffectCountry(scope.GetCountry()), surrender, target);
}
} // namespace

std::string CInheritEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag target = GetDiplomaticTarget(*this, scope);
    return IsOtherCountry(scope.GetCountry(), target) ? WhoText("INHERIT", target) : std::string();
}

void CInheritEffect::Execute(CEventScope& scope, int) const
{
    Annex(scope, GetDiplomaticTarget(*this, scope), false);
}

std::string CSurrenderInheritEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag target = GetDiplomaticTarget(*this, scope);
    return IsOtherCountry(scope.GetCountry(), target) ? WhoText("SURRENDER_INHERIT", target) : std::string();
}

void CSurrenderInheritEffect::Execute(CEventScope& scope, int) const
{
    Annex(scope, GetDiplomaticTarget(*this, scope), true);
}

std::string CReleaseEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag target = GetDiplomaticTarget(*this, scope);
    // Stricter than Execute, which also grants the cores to a country that still owns land; such a
    // target gets no text here.
    if (!IsOtherCountry(scope.GetCountry(), target) || !OwnsNoProvince(target))
        return std::string();
    return WhoText("RELEASE", target);
}

void CReleaseEffect::Execute(CEventScope& scope, int) const
{
    const CCountryTag target = GetDiplomaticTarget(*this, scope);
    if (!IsOtherCountry(scope.GetCountry(), target))
        return;
    // The whole list is built before independence is granted, so no loop runs over the target's
    // core list during that call.
    const std::vector<CProvince*> provinces = CollectOwnedCores(scope.GetCountry(), target);
    if (!provinces.empty())
        CRebelFaction::GrantIndependence(provinces, target);
}

std::string CElectionEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag target = GetDiplomaticTarget(*this, scope);
    if (FindEffectCountry(target) == nullptr || !OwnsNoProvince(target))
        return std::string();
    return WhoText("ELECTION_EFFECT", target);
}

void CElectionEffect::Execute(CEventScope& scope, int) const
{
    const CCountryTag target = GetDiplomaticTarget(*this, scope);
    // The flag is true only when the target is the local player's country; a null target ends here
    // without an election.
    if (CCountry* country = FindEffectCountry(target))
        country->HoldElection(target.GetIndex() == GetEffectLocalPlayer().GetIndex());
}

CLeader* CKillLeaderEffect::FindLeader() const
{
    // The value is held in thousandths, so a stored 4711000 gives the id 4711.
    const CID id(CLeader::ID_TYPE, static_cast<std::uint32_t>(GetValue() / 1000));
    return dynamic_cast<CLeader*>(CIdRegistry::GetInstance().Find(id));
}

namespace
{
// The leader when it serves the country; else null.
CLeader* FindServingLeader(const CKillLeaderEffect& effect, const CEventScope& scope)
{
    CLeader* leader = effect.FindLeader();
    const CCountry* country = FindEffectCountry(scope.GetCountry());
    if (leader == nullptr || country == nullptr)
        return nullptr;
    const std::vector<CLeader*>& leaders = country->GetLeaders();
    // Membership is tested by address in the country's own list, so a leader in another country's
    // service counts as none.
    return std::find(leaders.begin(), leaders.end(), leader) != leaders.end() ? leader : nullptr;
}
} // namespace

std::string CKillLeaderEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CLeader* leader = FindServingLeader(*this, scope);
    if (leader == nullptr)
        return std::string();
    return GetLocalisedTextWithParameter("NAME", "KILL_LEADER_EFFECT", YellowText(leader->GetName()));
}

void CKillLeaderEffect::Execute(CEventScope& scope, int) const
{
    CLeader* leader = FindServingLeader(*this, scope);
    if (leader == nullptr)
        return;
    // The unit is given the null leader object, not a null pointer, and this happens before the
    // leader is taken from the country's list.
    if (CUnit* unit = leader->GetUnit())
        unit->SetLeader(CNullLeader::GetInstance(), false, false);
    // FindServingLeader has already shown that this country exists. The leader is used again on
    // the next line, so RemoveLeader must leave the object alive.
    FindEffectCountry(scope.GetCountry())->RemoveLeader(*leader);
    leader->SetActive(false);
}
