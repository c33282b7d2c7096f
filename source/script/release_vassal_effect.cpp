// The release of a vassal.

#include "script/release_vassal_effect.h"

#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "map/rebel_faction.h"
#include "persistence/keywords.h"
#include "persistence/token.h"
#include "script/country_pair.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
bool IsRebelTag(const CCountryTag& tag)
{
    return tag.IsRebel();
}

// The scope's faction, looked up only under a rebel faction's identity.
CRebelFaction* FindReleasingFaction(const CEventScope& scope)
{
    // The identity type is checked before the lookup, and a missing game state also gives null, so
    // GetDescription and Execute have just one pointer to test.
    const CID& id = scope.GetRebelFaction();
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr || id.GetType() != CRebelFaction::ID_TYPE)
        return nullptr;
    return state->FindRebelFactionById(id);
}

// Gate for Execute: a fixed, "this" or "from" target need not be on the overlord's list, while a
// random one was drawn from it. True also proves that the overlord's country exists, which Release
// dereferences without a test.
bool IsPossiblePuppet(const CCountryTag& overlord, const CCountryTag& target)
{
    const CCountry* country = FindEffectCountry(overlord);
    if (country == nullptr)
        return false;
    const std::vector<CCountryTag> puppets = country->GetPossiblePuppets();
    return std::any_of(puppets.begin(), puppets.end(),
                       [&target](const CCountryTag& tag) { return tag.GetIndex() == target.GetIndex(); });
}

// The target's cores that the overlord owns and controls, its capital excepted.
std::vector<CProvince*> CollectReleasedProvinces(const CCountry& overlord, const CCountry& target)
{
    std::vector<CProvince*> provinces;
    // A null capital excepts nothing, since the walk has already dropped null provinces.
    const CProvince* capital = overlord.GetCapitalLocation();
    const int index = overlord.GetTag().GetIndex();
    // The list is complete before GrantIndependence receives it, so the owner and controller tests
    // see the map as it stood before the release.
    for (CProvince* province : target.GetCoreProvinces())
        if (province != nullptr && province != capital && province->GetOwner().GetIndex() == index &&
            province->GetController().GetIndex() == index)
            provinces.push_back(province);
    return provinces;
}
} // namespace

void CReleaseVassalEffect::ReadValue(CToken token)
{
    // Both flags are written on each read, so a later read clears what an earlier one set.
    // GetTargetCountry asks for them before it looks at m_Random or m_Target.
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    if (IsThis() || IsFrom())
        return;
    if (token.Is(TOKEN_random))
    {
        m_Random = true;
        return;
    }
    m_Target = CCountryTag::FromText(token.GetTextView());
    // A text that gives no valid tag turns the effect into the random form, so after such a read
    // the invalid tag is not returned as a target.
    m_Random = !m_Target.IsValid();
}

CCountryTag CReleaseVassalEffect::GetTargetCountry(const CEventScope& scope) const
{
    const CEventScope& root = *scope.GetRoot();
    // "this" and "from" come from the root scope, not the current one. A valid country wins;
    // otherwise the owner of the root's province stands in.
    if (IsThis())
        return root.GetCountry().IsValid() ? root.GetCountry() : GetProvinceOwner(root.GetProvince());
    if (IsFrom())
        return root.GetFromCountry().IsValid() ? root.GetFromCountry() : GetProvinceOwner(root.GetFromProvince());
    if (!m_Random)
        return m_Target;
    // The random form draws for the current scope's country, which may differ from the root's.
    const CCountry* overlord = FindEffectCountry(scope.GetCountry());
    if (overlord == nullptr)
        return CCountryTag();
    const std::vector<CCountryTag> puppets = overlord->GetPossiblePuppets();
    if (puppets.empty())
        return CCountryTag();
    // The empty list was turned away above, so the remainder never divides by zero. With 3 puppets
    // a draw of 7 gives 7 % 3 = 1, the second entry; the unsigned cast keeps the index in range
    // for a negative draw too.
    const auto draw = static_cast<std::size_t>(scope.GetSeededRandom());
    return puppets[draw % puppets.size()];
}

std::string CReleaseVassalEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CEventScope draws(scope);
    CCountryTag target = GetTargetCountry(draws);
    if (IsRebelTag(target))
    {
        // With no faction found the rebel tag stays, and its own name goes into the text.
        if (const CRebelFaction* faction = FindReleasingFaction(scope))
            target = faction->GetCountryTag();
    }
    if (!target.IsValid() || target.GetIndex() == scope.GetCountry().GetIndex())
        return std::string();
    return GetLocalisedTextWithParameter("TARGET", "RELEASE_VASSAL_EFFECT", YellowText(target.GetName()));
}

void CReleaseVassalEffect::Execute(CEventScope& scope, int) const
{
    // The target is resolved once and kept: in the random form a second call would draw again and
    // could name another country.
    const CCountryTag target = GetTargetCountry(scope);
    // Rebels are settled before the puppet test and leave here whether or not a faction was found,
    // so Release does not run for the rebel tag.
    if (IsRebelTag(target))
    {
        if (CRebelFaction* faction = FindReleasingFaction(scope))
            faction->GainIndependence(scope.GetCountry());
        return;
    }
    const CCountryTag overlord = scope.GetCountry();
    if (IsOtherCountry(overlord, target) && IsPossiblePuppet(overlord, target))
        Release(overlord, target);
}

void CReleaseVassalEffect::Release(const CCountryTag& overlordTag, const CCountryTag& targetTag) const
{
    CCountry& overlord = *FindEffectCountry(overlordTag);
    CCountry& target = *FindEffectCountry(targetTag);
    CRebelFaction::GrantIndependence(CollectReleasedProvinces(overlord, target), targetTag);

    auto* vassal = new CVassal;
    // The order carries the direction of the relation: first the overlord, second the vassal.
    vassal->SetFirst(overlordTag);
    vassal->SetSecond(targetTag);
    vassal->SetStartDate(GetEffectDate());
    // The relation is marked as changed only if diplomacy accepted it; the steps below run either
    // way.
    if (CCurrentGameState::Get().GetDiplomacy().AddRelation(vassal))
        overlord.GetRelation(targetTag.GetIndex())->SetChanged(true);

    const CPoint<CFixedPoint> alignment = overlord.GetAlignmentPosition();
    target.SetAlignmentPosition(alignment.m_X, alignment.m_Y);
    // An overlord without a faction leaves the target's faction membership untouched.
    if (overlord.GetFaction().IsValid())
        target.JoinFaction(&overlord.GetFaction(), false, true);
    overlord.ChangeRelation(targetTag, CFixedPoint::FromRaw(RELATION_GAIN_RAW));
    // The government is handed over before the minister posts are filled, so the filling runs with
    // the new government in place.
    target.SetGovernment(overlord.GetGovernment(), true);
    target.FillMinisterPositions(true, false);
    // The refresh comes last, after the provinces, relation, faction and government have changed.
    RefreshEffectPair(overlordTag, targetTag);
}
