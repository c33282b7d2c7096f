// The guarantee, access, pact, alliance, war and vassal effects.

#include "script/diplomatic_relation_effects.h"

#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "script/country_pair.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/localised_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Dereferences without a test, so it may be used only for a pair of real, different countries. The
// base class makes sure of that with IsOtherCountry before it calls Applies or Change.
CDiplomacyStatus& Status(const CCountryTag& own, const CCountryTag& target)
{
    return *FindPairStatus(own, target);
}

CDiplomacy& Relations()
{
    return CCurrentGameState::Get().GetDiplomacy();
}

// The order of the tags gives the direction: the first is the scope's country, the second the
// target. Both ends and the date are set before the relation is handed over, and the pair is
// refreshed only once the relation has been added.
template <class TRelation>
void MakeRelation(const CCountryTag& own, const CCountryTag& target, TRelation* relation)
{
    relation->SetFirst(own);
    relation->SetSecond(target);
    relation->SetStartDate(GetEffectDate());
    Relations().AddRelation(relation);
    RefreshEffectPair(own, target);
}

// Needs a relation that exists; the Applies test of each calling effect stands for that. The
// refresh follows the removal so that it works on the state without the relation.
void EndRelation(const CCountryTag& own, const CCountryTag& target, CRelation* relation)
{
    Relations().EndRelation(relation);
    RefreshEffectPair(own, target);
}

bool Contains(const std::vector<CCountryTag>& tags, const CCountryTag& tag)
{
    return std::any_of(tags.begin(), tags.end(),
                       [&tag](const CCountryTag& other) { return other.GetIndex() == tag.GetIndex(); });
}

void TellWarStatusChanged(const CCountryTag& tag)
{
    if (CCountry* country = FindEffectCountry(tag))
        country->OnWarStatusChanged();
}
} // namespace

// Uses the same two tests as Execute, so the text is empty exactly when executing would change
// nothing.
std::string CRelationChangeEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag& own = scope.GetCountry();
    const CCountryTag target = GetTarget(scope);
    if (!IsOtherCountry(own, target) || !Applies(own, target))
        return std::string();
    return LocalizeWithTwoParams(GetKey(), "COUNTRY", own.GetName(), "TARGET_COUNTRY", target.GetName());
}

// IsOtherCountry must stay on the left: the Applies overrides dereference the pair's records and
// rely on the short circuit to keep null or equal tags out.
void CRelationChangeEffect::Execute(CEventScope& scope, int) const
{
    const CCountryTag own = scope.GetCountry();
    const CCountryTag target = GetTarget(scope);
    if (IsOtherCountry(own, target) && Applies(own, target))
        Change(own, target);
}

bool CGuaranteeEffect::Applies(const CCountryTag& own, const CCountryTag& target) const
{
    return !Status(own, target).IsGuaranting();
}

// Applies has ruled out a guarantee by the scope's country, so one found here is the target's. If
// B guarantees A and the effect runs in A for B, B's guarantee ends and one with A first and B
// second replaces it.
void CGuaranteeEffect::Change(const CCountryTag& own, const CCountryTag& target) const
{
    // The pair's statuses name one guarantee: the target's gives way, or the
    // game would hold two of which a reloaded one keeps only the first.
    if (CGuarantee* theirs = Status(own, target).GetGuarantee())
        Relations().EndRelation(theirs);
    MakeRelation(own, target, new CGuarantee(false));
}

bool CEndGuaranteeEffect::Applies(const CCountryTag& own, const CCountryTag& target) const
{
    return Status(own, target).IsGuaranting();
}

void CEndGuaranteeEffect::Change(const CCountryTag& own, const CCountryTag& target) const
{
    EndRelation(own, target, Status(own, target).GetGuarantee());
}

bool CGrantMilitaryAccessEffect::Applies(const CCountryTag& own, const CCountryTag& target) const
{
    return !Status(own, target).HasMilitaryAccess();
}

// Access is a flag in the status and not a relation record, so nothing goes through MakeRelation
// and the refresh has to be called here.
void CGrantMilitaryAccessEffect::Change(const CCountryTag& own, const CCountryTag& target) const
{
    Status(own, target).SetMilitaryAccess(true);
    RefreshEffectPair(own, target);
}

bool CRevokeMilitaryAccessEffect::Applies(const CCountryTag& own, const CCountryTag& target) const
{
    return Status(own, target).HasMilitaryAccess();
}

void CRevokeMilitaryAccessEffect::Change(const CCountryTag& own, const CCountryTag& target) const
{
    Status(own, target).SetMilitaryAccess(false);
    RefreshEffectPair(own, target);
}

bool CStartNonAggressionEffect::Applies(const CCountryTag& own, const CCountryTag& target) const
{
    return !Status(own, target).HasNap();
}

void CStartNonAggressionEffect::Change(const CCountryTag& own, const CCountryTag& target) const
{
    MakeRelation(own, target, new CNap);
}

bool CEndNonAggressionEffect::Applies(const CCountryTag& own, const CCountryTag& target) const
{
    return Status(own, target).HasNap();
}

void CEndNonAggressionEffect::Change(const CCountryTag& own, const CCountryTag& target) const
{
    EndRelation(own, target, Status(own, target).GetPact());
}

bool CLeaveAllianceEffect::Applies(const CCountryTag& own, const CCountryTag& target) const
{
    return Status(own, target).HasAlliance();
}

void CLeaveAllianceEffect::Change(const CCountryTag& own, const CCountryTag& target) const
{
    EndRelation(own, target, Status(own, target).GetAlliance());
}

bool CEndWarEffect::Applies(const CCountryTag& own, const CCountryTag& target) const
{
    return Status(own, target).HasWar();
}

// Takes the target and its vassals out of the war first and refreshes the pair last, so that the
// final refresh sees all the removals.
void CEndWarEffect::Change(const CCountryTag& own, const CCountryTag& target) const
{
    CWar& war = *Status(own, target).GetWar();
    // Applies has established a war between the two, so a target not among the attackers is
    // treated as a defender.
    if (Contains(war.GetAttackers(), target))
        war.RemoveAttacker(false, target);
    else
        war.RemoveDefender(false, target);
    // The refreshes rebuild the vassal list being walked.
    const std::vector<CCountryTag> vassals = FindEffectCountry(target)->GetVassals();
    // A vassal may be on either side or not in the war at all, so both lists are checked. One that
    // does not fight is removed from nothing but is still refreshed and told.
    for (const CCountryTag& vassal : vassals)
    {
        if (Contains(war.GetAttackers(), vassal))
            war.RemoveAttacker(false, vassal);
        else if (Contains(war.GetDefenders(), vassal))
            war.RemoveDefender(false, vassal);
        RefreshEffectCountry(vassal);
        TellWarStatusChanged(vassal);
    }
    RefreshEffectPair(own, target);
    TellWarStatusChanged(own);
    TellWarStatusChanged(target);
}

// Either sign of an existing tie, the overlord's vassal list or the pair's status, is enough to
// refuse. A target without provinces is refused too.
bool CCreateVassalEffect::Applies(const CCountryTag& own, const CCountryTag& target) const
{
    const CCountry& overlord = *FindEffectCountry(own);
    if (Contains(overlord.GetVassals(), target) || Status(own, target).IsOverlord())
        return false;
    return !FindEffectCountry(target)->GetOwnedProvinces().IsEmpty();
}

void CCreateVassalEffect::Change(const CCountryTag& own, const CCountryTag& target) const
{
    CCountry::MakeVassal(own, target);
}
