// One country takes another as its vassal: the vassal is untangled from its
// wars, faction and standing relations, core provinces change hands, and the
// two are bound by an alliance and a vassal bond.

#include "country/country.h"

#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/ties_revision.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/area_group.h"
#include "map/province.h"
#include "map/search_inputs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// In thousandths, thus a gain of 500 points before the clamp in MakeVassal.
constexpr std::int64_t VASSAL_RELATION_GAIN = 500000;

bool InSameRealFaction(const CCountry& country, const CCountryTag& other)
{
    const CCountry* second = other.GetCountry();
    // Countries outside any faction may share the one null faction object, so comparing addresses
    // alone would match them; the validity test comes first to rule that out.
    return country.GetFaction().IsValid() && second != nullptr && &second->GetFaction() == &country.GetFaction();
}

void AddRelationOnce(std::vector<CRelation*>& relations, CRelation* relation)
{
    // Both records of a pair can link to the same relation, and ResetPair must end it only once.
    if (relation != nullptr && std::find(relations.begin(), relations.end(), relation) == relations.end())
        relations.push_back(relation);
}

// Every standing relation a status links to.
void CollectRelations(const CDiplomacyStatus& status, std::vector<CRelation*>& relations)
{
    AddRelationOnce(relations, status.GetGuarantee());
    AddRelationOnce(relations, status.GetDependency());
    AddRelationOnce(relations, status.GetAlliance());
    AddRelationOnce(relations, status.GetPact());
    AddRelationOnce(relations, status.GetInfluence());
    AddRelationOnce(relations, status.GetAlignment());
    AddRelationOnce(relations, status.GetEmbargo());
    // A casus belli node may be marked as removed while still linked in the list, so such nodes
    // are skipped.
    for (auto node = status.GetCasusBelli().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            AddRelationOnce(relations, node->GetValue());
}

// Ends every relation between the vassal and the other country, in either
// record: a relation left in the container after its record was reset would
// be linked again by the next load, and the game would no longer match its
// save.
void ResetPair(CDiplomacyStatus* towards, CDiplomacyStatus* from)
{
    // Everything is gathered from both records before anything is ended, so the collecting never
    // reads links that EndRelation may have changed.
    std::vector<CRelation*> relations;
    if (towards != nullptr)
        CollectRelations(*towards, relations);
    if (from != nullptr)
        CollectRelations(*from, relations);
    CDiplomacy& diplomacy = CCurrentGameState::Get().GetDiplomacy();
    for (CRelation* relation : relations)
        diplomacy.EndRelation(relation);
    // Either record may be null. Clearing comes last, because the records are what the relations
    // were found through.
    for (CDiplomacyStatus* status : {towards, from})
        if (status != nullptr)
        {
            status->Clear();
            status->SetChanged(true);
        }
}

template <class T>
std::vector<T> CopyOf(const CList<T>& list)
{
    std::vector<T> copy;
    for (const T& value : list)
        copy.push_back(value);
    return copy;
}

template <class T>
T* Bind(const CCountryTag& overlord, const CCountryTag& vassal, const COrvDate& now)
{
    // The diplomacy receives the raw pointer and nothing here deletes it. Both parties and the
    // date are set before it is added. The overlord must be first: UpdateOverlord recognises a
    // vassal by a dependency whose first party is the target of the vassal's own record.
    T* relation = new T;
    relation->SetFirst(overlord);
    relation->SetSecond(vassal);
    relation->SetStartDate(now);
    CCurrentGameState::Get().GetDiplomacy().AddRelation(relation);
    return relation;
}
} // namespace

// Returns false before changing anything if either country is missing or invalid, or if both are
// the same. Otherwise the old ties are undone before the new ones are made, and the derived state
// is refreshed last.
bool CCountry::MakeVassal(const CCountryTag& overlordTag, const CCountryTag& vassalTag)
{
    CCountry* overlord = overlordTag.GetCountry();
    CCountry* vassal = vassalTag.GetCountry();
    if (overlord == nullptr || vassal == nullptr || overlord == vassal || !overlord->GetTag().IsValid() ||
        !vassal->GetTag().IsValid())
        return false;
    CCurrentGameState& state = CCurrentGameState::Get();
    const COrvDate now = state.GetDate();
    const CCountryTag o = overlord->GetTag();
    const CCountryTag v = vassal->GetTag();

    // The ownership changes edit the province lists: walk copies.
    const std::vector<CProvince*> owned = CopyOf(vassal->m_OwnedProvinces);
    for (CProvince* province : owned)
    {
        const int controller = province->GetController().GetIndex();
        // A province held by a third country stays as it is, even if the overlord has a core on
        // it.
        if (province->HasCore(o) && (controller == v.GetIndex() || controller == o.GetIndex()))
            province->ChangeOwnerAndController(o, now, true, false, true);
    }
    // This runs after the transfer above, so a province on which both have cores has already gone
    // to the overlord and fails the owner test. What remains are the vassal's own cores held by
    // the overlord or a member of its faction, and these return to the vassal's control.
    const std::vector<CProvince*> cores = CopyOf(vassal->m_CoreProvinces);
    for (CProvince* province : cores)
    {
        const CCountryTag& controller = province->GetController();
        if (province->GetOwner().GetIndex() == v.GetIndex() &&
            (controller.GetIndex() == o.GetIndex() || InSameRealFaction(*overlord, controller)))
            province->ChangeController(v, now, true, false, true);
    }

    if (vassal->m_Faction->IsValid())
    {
        vassal->m_Faction->RemoveMember(v);
        // The pointer is set to the null faction rather than to nullptr, since m_Faction is
        // dereferenced without a null test, as in the check above.
        vassal->m_Faction = &CNullFaction::GetInstance();
        NoteTiesChange();
        CSearchInputs::CloseWatch();
        vassal->UpdateModifiers();
        // The rules from the faction and the faction views' change marks join
        // here with their owners.
    }

    // Taking out a participant may change the list of active wars, so a copy is walked. The vassal
    // leaves every war it is a party to, not just those against the overlord.
    for (CWar* war : CopyOf(state.GetActiveWars()))
    {
        if (war->IsAttacker(v))
            war->RemoveAttacker(true, v);
        if (war->IsDefender(v))
            war->RemoveDefender(true, v);
    }

    // The overlord is among these countries, so this must come before both Bind calls; run later,
    // it would end the new alliance and vassal bond as well.
    for (CCountry* other : state.GetCountries())
        if (other != nullptr)
            ResetPair(vassal->GetRelation(other->GetTag().GetIndex()), other->GetRelation(v.GetIndex()));

    Bind<CAlliance>(o, v, now);
    vassal->m_Alignment.SetPosition(overlord->m_Alignment.GetX(), overlord->m_Alignment.GetY());
    // The vassal left its former faction above. If the overlord has none, the vassal stays outside
    // too.
    if (overlord->m_Faction->IsValid())
        vassal->JoinFaction(overlord->m_Faction, true, false);
    Bind<CVassal>(o, v, now);

    CDiplomacyStatus* down = overlord->GetRelation(v.GetIndex());
    CDiplomacyStatus* up = vassal->GetRelation(o.GetIndex());
    if (down != nullptr && up != nullptr)
    {
        // The sum is made in 64 bits and clamped before narrowing. It starts from the overlord's
        // value alone, and both records receive the result, so the vassal's own value is replaced,
        // not raised.
        const std::int64_t value = std::clamp<std::int64_t>(
            std::int64_t{down->GetValue().GetRaw()} + VASSAL_RELATION_GAIN, -CDiplomacyStatus::MAX_VALUE_RAW,
            CDiplomacyStatus::MAX_VALUE_RAW);
        down->SetValue(CFixedPoint::FromRaw(static_cast<std::int32_t>(value)));
        up->SetValue(CFixedPoint::FromRaw(static_cast<std::int32_t>(value)));
    }

    vassal->SetGovernment(overlord->GetGovernment(), true);
    // The posts are filled after the change of government, so that the choice is made under the
    // new one.
    vassal->FillMinisterPositions(true, false);

    for (CCountry* country : {vassal, overlord})
    {
        country->UpdateRelationsAndLists();
        country->DailyPactAndStrategyCheck();
    }
    // OnWarStatusChanged ends battles, marks units outside their access and reads m_AtWar to
    // decide about laws, so it waits until the relations of both countries have been refreshed.
    overlord->OnWarStatusChanged();
    vassal->OnWarStatusChanged();

    // One rebuild at the end covers all the changes of owner and controller made above.
    RebuildAreaGroups();
    return true;
}
