// Annexation ends a country: its provinces, units and relations are handed to
// the annexer, to the countries that occupy its land, or to nobody. The
// annexed country stays in the database and owns nothing afterwards.

#include "country/country.h"

#include "country/country_database.h"
#include "country/seat_regroup_hold.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/ties_revision.h"
#include "diplomacy/trade_route.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/area_group.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/search_inputs.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/id.h"
#include "platform/log.h"
#include "script/active_mission.h"
#include "units/construction.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
constexpr std::int64_t ANNEX_THREAT_DROP = 9999000;
constexpr int ANNEX_DISTANCE_BOUND = 1000000;

template <class T>
bool AnnexListHolds(const std::vector<T>& list, const T& tag)
{
    return std::find(list.begin(), list.end(), tag) != list.end();
}

template <class T>
std::vector<T> AnnexCopyOf(const CList<T>& list)
{
    std::vector<T> copy;
    for (const T& value : list)
        copy.push_back(value);
    return copy;
}

void ShowAnnexMessage(const CCountry& annexer, const CCountry& annexed)
{
    CCountry* local = CCurrentGameState::Get().GetLocalTag().GetCountry();
    CMessage::CTextValues values;
    if (local != nullptr)
        values = local->UpdateTextParameters();
    values.emplace_back("ACTOR", annexer.GetName());
    values.emplace_back("RECIPIENT", annexed.GetTag().GetName());
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(MESSAGE_ANNEX), std::move(values), annexed.GetCapitalLocation(), {}, {},
                     annexer.GetTag(), annexed.GetTag());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}

// The annexed country's co-belligerents that may take its land and units:
// the annexer's enemies among them, the rebels, or all of them when the
// annexer is the rebels.
std::vector<CCountryTag> AnnexPartners(const CCountry& annexer, const CCountry& annexed)
{
    std::vector<CCountryTag> partners;
    for (const CCountryTag& tag : annexed.GetLists().m_WarPartners)
    {
        if (tag == annexer.GetTag() || tag == annexed.GetTag())
            continue;
        const CDiplomacyStatus* status = annexer.GetRelation(tag.GetIndex());
        if ((status != nullptr && status->HasWar()) || tag.IsRebel() || annexer.GetTag().IsRebel())
            partners.push_back(tag);
    }
    return partners;
}

// The partner that holds the areas around the province's area; the nearest
// area's holder when several do. Invalid for none.
CCountryTag AnnexPartnerAround(const CProvince& province, const std::vector<CCountryTag>& partners)
{
    const COwnerArea& area = province.GetOwnerArea();
    if (!area.IsValid())
        return CCountryTag();
    std::vector<CCountryTag> found;
    CCountryTag nearest;
    int best = ANNEX_DISTANCE_BOUND;
    for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
    {
        const CCountryTag holder = link.m_Area->GetOwnerTag();
        if (!AnnexListHolds(partners, holder))
            continue;
        if (!AnnexListHolds(found, holder))
            found.push_back(holder);
        const int distance = link.m_Area->GetDistanceTo(province);
        if (distance < best)
        {
            best = distance;
            nearest = holder;
        }
    }
    if (found.size() == 1)
        return found.front();
    return found.empty() ? CCountryTag() : nearest;
}

// The partner that takes the unit, when one qualifies.
CCountryTag AnnexUnitReceiver(const CUnit& unit, const std::vector<CCountryTag>& partners)
{
    const CProvince* location = unit.GetLocation();
    if (!unit.IsAir() && location != nullptr && AnnexListHolds(partners, location->GetController()))
        return location->GetController();
    if (unit.IsAir() && unit.GetBase() != nullptr && unit.GetBase()->GetProvince() != nullptr &&
        AnnexListHolds(partners, unit.GetBase()->GetProvince()->GetController()))
        return unit.GetBase()->GetProvince()->GetController();
    if (unit.IsNaval() && location != nullptr && !IsLandProvince(*location))
        return partners.front();
    return CCountryTag();
}

void AddAnnexRelation(std::vector<CRelation*>& relations, CRelation* relation)
{
    if (relation != nullptr && !AnnexListHolds(relations, relation))
        relations.push_back(relation);
}

// The relations of the status other than alliance, dependency and guarantee.
std::vector<CRelation*> AnnexOtherRelations(const CDiplomacyStatus& status)
{
    std::vector<CRelation*> relations;
    AddAnnexRelation(relations, status.GetPact());
    AddAnnexRelation(relations, status.GetInfluence());
    AddAnnexRelation(relations, status.GetAlignment());
    AddAnnexRelation(relations, status.GetEmbargo());
    for (auto node = status.GetCasusBelli().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            AddAnnexRelation(relations, node->GetValue());
    for (CTradeRoute* route : status.GetTradeRoutes())
        AddAnnexRelation(relations, route);
    return relations;
}

void DropAnnexThreat(CDiplomacyStatus* status)
{
    if (status == nullptr)
        return;
    const std::int64_t threat = std::int64_t{status->GetThreat().GetRaw()} - ANNEX_THREAT_DROP;
    status->SetThreat(CFixedPoint::FromRaw(static_cast<std::int32_t>(std::max<std::int64_t>(threat, 0))));
}
// The units a country lent out serve in other countries' lists: they come
// back to it and are relocated on its behalf.
void BringLentUnitsHome(CCountry& lender)
{
    std::vector<CUnit*> lent;
    for (CCountry* holder : CCurrentGameState::Get().GetCountries())
        if (holder != nullptr && holder != &lender)
            for (CUnit* unit : holder->GetExpeditionaryUnits())
                if (unit->GetExpeditionaryOwner() == lender.GetTag())
                    lent.push_back(unit);
    for (CUnit* unit : lent)
        if (unit->GetExpeditionaryOwner() == lender.GetTag())
            CCountry::ReturnExpeditionaryForces(lender, *unit);
    for (CUnit* unit : lent)
        if (lender.GetUnits().Contains(*unit))
            CCountry::RelocateUnit(lender, *unit);
}

// The units other countries lent to this one go back to them.
void GiveBorrowedUnitsBack(CCountry& borrower)
{
    for (CUnit* unit : std::vector<CUnit*>(borrower.GetExpeditionaryUnits()))
        if (borrower.GetUnits().Contains(*unit))
            CCountry::ReturnToLender(*unit);
}
} // namespace

void CCountry::Annex(CCountry& annexer, bool partners, const CCountryTag& annexedTag)
{
    CCountry* annexed = annexedTag.GetCountry();
    if (annexed == nullptr || annexed == &annexer || annexedTag.GetIndex() == 0 || annexer.GetTag().GetIndex() == 0)
    {
        LOG(LOG_CATEGORY_GAME) << annexer.GetTag().ToString() << " cannot annex " << annexedTag.ToString()
                               << ": the annexer itself or the null country" << std::endl;
        return;
    }
    CCountry& victim = *annexed;
    // Seats move as the provinces change hands: the groups are built once.
    CSeatRegroupHold regroupHold;
    ShowAnnexMessage(annexer, victim);
    const std::vector<CCountryTag> partnerList = partners ? AnnexPartners(annexer, victim) : std::vector<CCountryTag>();

    if (victim.m_Faction->IsValid())
    {
        victim.m_Faction->RemoveMember(victim.m_Tag);
        victim.m_Faction = &CNullFaction::GetInstance();
        NoteTiesChange();
        CSearchInputs::CloseWatch();
        victim.UpdateModifiers();
        victim.UpdateRulesFromFaction();
        // The map counters are drawn again with the map's graphics.
    }
    AnnexProvinces(annexer, victim, partnerList);
    while (!victim.m_Constructions.empty())
        victim.RemoveConstruction(*victim.m_Constructions.back());
    *victim.m_ActiveMission = CActiveMission();
    AnnexUnits(victim, partnerList);

    const COrvDate now = CCurrentGameState::Get().GetDate();
    for (CProvince* province : AnnexCopyOf(victim.m_ControlledProvinces))
    {
        CCountryTag back = province->GetOwner();
        const CCountry* owner = back.GetCountry();
        if (owner != nullptr && owner->IsGovernmentInExile() && owner->m_Faction->IsValid() &&
            owner->m_Faction->GetFactionLeader().IsValid())
            back = owner->m_Faction->GetFactionLeader();
        province->ChangeController(back, now, true, false, true);
    }
    regroupHold.Regroup();
    AnnexRelations(victim);
}

void CCountry::AnnexProvinces(CCountry& annexer, CCountry& annexed, const std::vector<CCountryTag>& partners)
{
    const COrvDate now = CCurrentGameState::Get().GetDate();
    for (CProvince* province : AnnexCopyOf(annexed.m_OwnedProvinces))
    {
        const CCountryTag controller = province->GetController();
        if (controller != province->GetOwner() && !controller.IsRebel())
        {
            province->ChangeOwnerAndController(controller, now, true, false, true);
            continue;
        }
        const CCountryTag partner = partners.empty() ? CCountryTag() : AnnexPartnerAround(*province, partners);
        province->ChangeOwnerAndController(annexer.GetTag(), now, true, false, true);
        if (partner.IsValid())
            province->ChangeController(partner, now, true, false, true);
    }
}

// Lent units go home first, then every other unit goes to a partner that
// holds its ground (on an even draw) or leaves the game. The list changes
// as it is walked: each unit is looked up again by its identity.
void CCountry::AnnexUnits(CCountry& annexed, const std::vector<CCountryTag>& partners)
{
    BringLentUnitsHome(annexed);
    GiveBorrowedUnitsBack(annexed);

    std::vector<std::pair<CUnit*, CID>> entries;
    for (const std::unique_ptr<CUnit>& unit : annexed.m_Units->GetUnits())
        entries.emplace_back(unit.get(), unit->GetId());
    const std::uint64_t leaveCount = annexed.m_Units->GetLeaveCount();
    CCurrentGameState& state = CCurrentGameState::Get();
    for (const auto& [held, id] : entries)
    {
        CUnit* unit = annexed.StillListedUnit(held, id, leaveCount);
        if (unit == nullptr)
            continue;
        const CCountryTag receiver = partners.empty() ? CCountryTag() : AnnexUnitReceiver(*unit, partners);
        // The null tag looks up the null country, which is never saved: a
        // unit handed to it would stand on the map and vanish from the save.
        CCountry* taker = receiver.IsValid() ? receiver.GetCountry() : nullptr;
        if (taker != nullptr && GetRandom() % 2 == 0)
        {
            unit->RemoveFromParent(false);
            for (CUnit* child : std::vector<CUnit*>(unit->GetChildren()))
                child->RemoveFromParent(false);
            if (std::unique_ptr<CUnit> released = annexed.ReleaseUnit(*unit))
                taker->AddUnit(std::move(released));
            continue;
        }
        // Armies aboard are the annexed country's own and meet their turn.
        state.DestroyUnit(*unit, false, false);
    }
}

// Every other country's tie to the annexed one ends; the annexed country's
// own statuses keep their values but lose the threat.
void CCountry::AnnexRelations(CCountry& annexed)
{
    CDiplomacy& diplomacy = CCurrentGameState::Get().GetDiplomacy();
    std::vector<CCountry*> leftWar;
    const int index = annexed.m_Tag.GetIndex();
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
    {
        if (country == nullptr || country == &annexed)
            continue;
        CDiplomacyStatus* towards = country->GetRelation(index);
        CDiplomacyStatus* back = annexed.GetRelation(country->m_Tag.GetIndex());
        if (towards == nullptr)
            continue;
        if (CWar* war = towards->GetWar())
        {
            if (war->IsAttacker(annexed.m_Tag))
                war->RemoveAttacker(true, annexed.m_Tag);
            else
                war->RemoveDefender(true, annexed.m_Tag);
            leftWar.push_back(country);
        }
        if (CSpyPresence* spies = country->GetSpyPresence(index))
            spies->SetLevel(CFixedPoint());
        for (CRelation* relation : std::vector<CRelation*>{towards->GetAlliance(), towards->GetDependency(),
                                                           towards->GetGuarantee()})
            if (relation != nullptr)
                diplomacy.EndRelation(relation);
        DropAnnexThreat(towards);
        DropAnnexThreat(back);
        for (CRelation* relation : AnnexOtherRelations(*towards))
            diplomacy.EndRelation(relation);
        towards->Clear();
        towards->SetChanged(true);
    }
    for (CCountry* country : leftWar)
        country->OnWarStatusChanged();
    if (!leftWar.empty())
        annexed.OnWarStatusChanged();
}
