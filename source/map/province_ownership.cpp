// Owner and controller changes: every change of hands goes through here, so
// that the countries' lists, the owner areas, the port blockade, the supply
// source and the history stay in step, and a capture in the running game has
// its consequences (damage, loot, evacuated bases, the radar hand-over).

#include "map/country_label_marks.h"
#include "map/province.h"
#include "map/search_inputs.h"

#include "map/convoy_list_edits.h"

#include "gamestate/player_screen.h"

#include "ai/ai_events.h"
#include "ai/ai_strategy.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gamestate/province_history.h"
#include "institutions/faction.h"
#include "institutions/goods_pool.h"
#include "institutions/occupation_policy.h"
#include "map/adjacency.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/map_lookups.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/port.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/rebel_faction.h"
#include "map/unit_base_province.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"
#include "script/event_scope.h"
#include "units/unit.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Goods 2 to 6 (money to rare materials) take part in a capture; supplies
// and fuel never do.
constexpr int FIRST_CAPTURED_GOOD = 2;
constexpr int LAST_CAPTURED_GOOD = 6;
// A captured capital loses a quarter of each to the captor.
constexpr std::int64_t LOOT_SHARE = 250;
// The nearest-base search starts above every real distance (thousandths).
constexpr std::int64_t NO_BASE_DISTANCE = 1410064408;

// The province's dated changes are kept in its own history, which its saved
// block carries.
void Record(CProvince& province, std::unique_ptr<CHistoryEntry> entry, const COrvDate& date)
{
    entry->SetDate(date);
    province.GetHistory().AddEntry(std::move(entry));
}

bool HasLevel(const CProvinceBuilding* building)
{
    return building != nullptr && building->GetSize() > CFixedPoint();
}

// The countries whose bases take in units evacuated from the old
// controller's province: the old controller, or its faction in member order.
std::vector<CCountry*> EvacuationCandidates(const CCountryTag& old)
{
    std::vector<CCountry*> candidates;
    CCountry* country = FindTagCountry(old);
    if (country == nullptr)
        return candidates;
    if (!country->GetFaction().IsValid())
    {
        candidates.push_back(country);
        return candidates;
    }
    for (const CCountryTag& member : country->GetFaction().GetMembers())
        if (CCountry* found = FindTagCountry(member))
            candidates.push_back(found);
    return candidates;
}

// The nearest other province whose base of the kind one of the candidates
// holds; null when none. The bases are the candidates' controlled provinces
// with a base building, in list order; on a tie the first found stays.
CProvince* FindNearestBase(const CProvince& from, const std::vector<CCountry*>& candidates, bool naval)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return nullptr;
    CProvince* best = nullptr;
    std::int64_t bestDistance = NO_BASE_DISTANCE;
    for (const CCountry* country : candidates)
        for (CProvince* base : country->GetControlledProvinces())
        {
            if (base == &from || !HasLevel(naval ? base->GetNavalBaseBuilding() : base->GetAirBaseBuilding()))
                continue;
            const std::int64_t distance =
                std::int64_t{map->GetDistance(from.GetProvinceID(), base->GetProvinceID())} * 1000;
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = base;
            }
        }
    return best;
}

bool IsAtWar(const CCountryTag& a, const CCountryTag& b, const CProvince& place)
{
    const CCountry* country = FindTagCountry(a);
    return country != nullptr && country->IsAtWarWith(b, &place);
}

bool HoldsConvoys(const COwnerArea& area)
{
    return !area.GetDepartingConvoys().empty() || !area.GetArrivingConvoys().empty();
}
} // namespace

namespace
{
std::atomic<std::uint64_t> g_OwnerMapRevision{0};
std::atomic<std::uint64_t> g_HoldingsRevision{0};
std::atomic<std::uint64_t> g_RebelControlRevision{0};
} // namespace

std::uint64_t CProvince::GetOwnerMapRevision()
{
    return g_OwnerMapRevision.load(std::memory_order_relaxed);
}

void CProvince::NoteOwnerMapChange()
{
    CSearchInputs::CloseWatch();
    g_OwnerMapRevision.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t CProvince::GetHoldingsRevision()
{
    return g_HoldingsRevision.load(std::memory_order_relaxed);
}

void CProvince::NoteHoldingsChange()
{
    g_HoldingsRevision.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t CProvince::GetRebelControlRevision()
{
    return g_RebelControlRevision.load(std::memory_order_relaxed);
}

void CProvince::ChangeOwner(const CCountryTag& tag, const COrvDate& date, bool record)
{
    if (tag.GetIndex() == m_Owner.GetIndex() || tag.IsRebel())
        return;
    if (record)
        Record(*this, std::make_unique<COwnerChange>(*this, tag), date);
    const CCountryTag old = m_Owner;
    CCountry* loser = FindTagCountry(old);
    if (loser != nullptr)
        loser->RemoveOwnedProvince(this);
    m_Owner = tag;
    NoteOwnerMapChange();
    MarkAreaChanged();
    MarkCountryLabel(old.GetIndex());
    MarkCountryLabel(tag.GetIndex());
    CCountry* owner = FindTagCountry(tag);
    if (owner != nullptr)
        owner->AddOwnedProvince(this);
    // The share counts the owned ports: both owners count again, as a game
    // taken up from a save made now would.
    if (GetProvinceGameView().IsGameRunning())
        for (CCountry* country : {loser, owner})
            if (country != nullptr)
                country->UpdateBlockadedPortShare();
    if (!m_Controller.IsValid() && tag.IsValid())
        ChangeController(tag, date, false, false, true);
    // The intelligence update is asked now, on every machine of a running
    // game alike, with a screen or without; the shell redraws the province
    // with its new owner.
    if (GetProvinceGameView().IsGameRunning())
        GetProvinceGameView().QueueProvinceUpdate(-1);
    if (m_Idler != nullptr)
        m_Idler->RequestProvinceRefresh(m_Id, CPlayerScreen::REFRESH_OWNER);
}

void CProvince::ChangeController(const CCountryTag& tag, const COrvDate& date, bool record, bool rebuildAreaGroups,
                                 bool peaceful)
{
    if (tag.GetIndex() == m_Controller.GetIndex())
        return;
    // Unowned provinces (the sea, wasteland) cannot be taken while playing.
    if (!m_Owner.IsValid() && tag.IsValid() && GetProvinceGameView().IsGameRunning())
        return;
    const CCountryTag old = m_Controller;
    CountUnitFacingChange();
    CSearchInputs::CloseWatch();
    if (record)
    {
        if (!peaceful)
            ApplyCaptureEffects(old, tag);
        HandOverRadar(old, tag);
        if (HasLevel(m_AirBaseBuilding))
            EvacuateBase(*m_AirBase, old, tag, false);
        if (HasLevel(m_NavalBaseBuilding))
            EvacuateBase(*m_NavalBase, old, tag, true);
        Record(*this, std::make_unique<CControllerChange>(*this, tag), date);
    }
    MarkCountryLabel(m_Owner.GetIndex());
    MarkCountryLabel(old.GetIndex());
    MarkCountryLabel(tag.GetIndex());
    if (CCountry* country = FindTagCountry(old))
    {
        country->RemoveControlledProvince(this);
        if (old.IsRebel())
            if (CCurrentGameState* state = CCurrentGameState::Peek())
                if (CRebelFaction* faction = state->FindRebelFactionOfProvince(m_Id))
                    faction->RemoveProvince(m_Id);
    }
    ChooseOccupationPolicy(old, tag);
    m_Controller = tag;
    if (old.IsRebel() || tag.IsRebel())
        g_RebelControlRevision.fetch_add(1, std::memory_order_relaxed);
    if (CCountry* controller = FindTagCountry(tag))
    {
        controller->AddControlledProvince(this);
        if (tag.IsRebel() && !old.IsRebel() && m_Owner.IsValid())
            HandToRebelFaction();
        if (HasLevel(m_UndergroundBuilding) &&
            (m_UndergroundOwner == tag || !controller->IsEnemy(m_UndergroundOwner)))
        {
            if (CCountry* undergroundOwner = FindTagCountry(m_UndergroundOwner))
                undergroundOwner->RemoveUnderground(m_Id);
            ClearUnderground();
        }
    }
    if (!m_Owner.IsValid() && tag.IsValid() && !tag.IsRebel())
        ChangeOwner(tag, date, false);
    UpdatePortBlockade();
    TellOwnerAreas(old, tag, rebuildAreaGroups);
    UpdateSupplySource();
    if (record)
        if (CCountry* country = FindTagCountry(old))
            country->UpdateActingCapital();
    if (GetProvinceGameView().IsGameRunning())
        GetProvinceGameView().QueueProvinceUpdate(-1);
    RaiseAIControllerChanged(old, *this);
}

void CProvince::HandToRebelFaction()
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr)
        return;
    for (const CList<CUnit*>::CNode* node = m_Units.GetHead(); node != nullptr; node = node->GetNext())
    {
        const CUnit* unit = node->GetValue();
        if (node->IsRemoved() || unit == nullptr || !unit->GetOwner().IsRebel())
            continue;
        CRebelFaction* faction = state->FindRebelFactionOfUnit(*unit);
        if (faction == nullptr)
            continue;
        const std::vector<int>& held = faction->GetProvinces();
        if (std::find(held.begin(), held.end(), m_Id) != held.end())
            continue;
        faction->AddProvince(m_Id);
        return;
    }
}

void CProvince::ChangeOwnerAndController(const CCountryTag& tag, const COrvDate& date, bool record,
                                         bool rebuildAreaGroups, bool peaceful)
{
    const CCountryTag oldOwner = m_Owner;
    ChangeController(tag, date, record, rebuildAreaGroups, peaceful);
    ChangeOwner(tag, date, record);
    if (!(oldOwner == m_Owner))
        RaiseAIOwnerChanged(oldOwner, *this);
    if (oldOwner.IsValid())
        m_Nationalism = CDefines::GetInstance().Get(ECountryDefine::YEARS_OF_NATIONALISM);
    m_Units.MarkUnitsOutsideAccess();
    // A faction member left without provinces leaves its faction at once, as
    // a game taken up has it leave; a government in exile fights on in it.
    if (CCountry* old = oldOwner.GetCountry();
        old != nullptr && old->GetFaction().IsValid() && !old->Exists() && !old->IsGovernmentInExile())
        old->LeaveFaction(record);
    if (GetProvinceGameView().IsGameRunning())
    {
        m_TimedModifiers.clear();
        UpdateStaticModifiers();
    }
}

void CProvince::ApplyCaptureEffects(const CCountryTag& old, const CCountryTag& captor)
{
    if (IsAtWar(captor, old, *this))
    {
        const CDefines& defines = CDefines::GetInstance();
        const int chance = defines.Get(EMilitaryDefine::COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE).GetRaw() / 1000;
        const CFixedPoint damage = defines.Get(EMilitaryDefine::COMBAT_PUSHBACK_DAMAGE);
        for (const std::unique_ptr<CProvinceBuilding>& building : m_Buildings)
            if (building->GetSize() > CFixedPoint() && GetRandom() % 100 < chance)
                building->Damage(damage);
    }
    for (int good = FIRST_CAPTURED_GOOD; good <= LAST_CAPTURED_GOOD; ++good)
        m_CurrentProduction.Set(good, CFixedPoint());
    CCountry* loser = FindTagCountry(old);
    CCountry* winner = FindTagCountry(captor);
    if (loser == nullptr || loser->GetActingCapital() != m_Id)
        return;
    CGoodsPool& from = loser->GetPool();
    for (int good = FIRST_CAPTURED_GOOD; good <= LAST_CAPTURED_GOOD; ++good)
    {
        const CFixedPoint share =
            CFixedPoint::FromRaw(static_cast<std::int32_t>(std::int64_t{from.Get(good).GetRaw()} * LOOT_SHARE / 1000));
        from.Set(good, from.Get(good) - share);
        if (winner != nullptr)
            winner->GetPool().Set(good, winner->GetPool().Get(good) + share);
    }
}

void CProvince::HandOverRadar(const CCountryTag& old, const CCountryTag& captor)
{
    const CFixedPoint level = m_Modifier.GetValue(MODIFIER_RADAR_LEVEL);
    if (level != CFixedPoint())
        if (CCountry* country = FindTagCountry(captor))
            country->AddRadarProvince(this);
    if (CCountry* country = FindTagCountry(old))
        country->RemoveRadarProvince(this);
    m_RadarLevel = level;
}

void CProvince::EvacuateBase(CUnitBaseProvince& base, const CCountryTag& old, const CCountryTag& captor, bool naval)
{
    CProvince* target = FindNearestBase(*this, EvacuationCandidates(old), naval);
    CUnitBaseProvince* newBase = nullptr;
    if (target != nullptr)
        newBase = naval ? &target->GetNavalBase() : &target->GetAirBase();
    // Moving a unit changes the base's list: walk a copy.
    const std::vector<CUnit*> units(base.GetUnits().begin(), base.GetUnits().end());
    for (CUnit* unit : units)
    {
        if (!IsAtWar(unit->GetOwner(), captor, *this))
            continue;
        unit->SetBase(newBase);
        if (newBase == nullptr)
        {
            // A homeless unit that is neither under way nor fighting leaves
            // the game at the end of the hour.
            if (!unit->HasPath() && !unit->IsInCombat())
                if (CCurrentGameState* state = CCurrentGameState::Peek())
                    state->QueueUnitForRemoval(*unit);
        }
        else if (unit->GetLocation() == this)
        {
            if (std::unique_ptr<COrder> order = COrder::Create(naval ? TOKEN_rebase : TOKEN_rebase_air, unit, target))
                unit->SetOrder(std::move(order));
        }
    }
}

void CProvince::ChooseOccupationPolicy(const CCountryTag& old, const CCountryTag& captor)
{
    // A province that had no controller (at the start, and while a save is
    // read) was taken from nobody: a policy towards no country is never read
    // nor saved, and would only tell a new game from a loaded one.
    if (!old.IsValid())
        return;
    CCountry* country = FindTagCountry(captor);
    CDiplomacyStatus* relation = country != nullptr ? country->GetRelation(old.GetIndex()) : nullptr;
    if (relation == nullptr || relation->GetOccupationPolicy().IsValid())
        return;
    const COccupationPolicyDataBase& policies = COccupationPolicyDataBase::GetInstance();
    if (const COccupationPolicy* civilWar = policies.FindByName("civil_war"))
    {
        CEventScope scope(0, nullptr);
        scope.SetCountry(captor);
        scope.SetFromCountry(old);
        if (civilWar->GetAllow().IsTrue(scope))
            relation->SetOccupationPolicy(civilWar);
    }
    if (!relation->GetOccupationPolicy().IsValid())
        relation->SetOccupationPolicy(policies.GetAt(1));
}

void CProvince::TellOwnerAreas(const CCountryTag& old, const CCountryTag& captor, bool rebuildAreaGroups)
{
    // Before a game is taken up there are no areas to tell; afterwards a
    // province that can hold an area joins or leaves one with its controller.
    if (!AreOwnerAreasBuilt())
        return;
    UpdateOwnerAreas(*this, captor, old);
    if (rebuildAreaGroups)
        UpdateAreaGroups();
    MarkTheatresChanged(old, captor);
}

void CProvince::MarkTheatresChanged(const CCountryTag& old, const CCountryTag& captor) const
{
    // Both sides and every controller around rebuild their theatres in
    // their next hourly step.
    const auto mark = [](const CCountryTag& tag) {
        if (CCountry* country = FindTagCountry(tag))
            country->GetAIStrategy().SetTheatreRefreshPending(true);
    };
    mark(old);
    mark(captor);
    if (m_Template == nullptr)
        return;
    for (const SAdjacency& record : m_Template->GetAdjacencies())
        if (const CProvince* neighbour = FindMapProvince(record.m_Neighbour))
            mark(neighbour->GetController());
}

void CProvince::UpdatePortBlockade()
{
    m_PortBlockaded = false;
    if (!m_Owner.IsValid() || m_Port == nullptr || !HasLevel(m_NavalBaseBuilding) || m_Template == nullptr ||
        !m_Template->IsInPlay())
        return;
    const CMap* map = CMap::GetInstance();
    const CProvince* sea = map != nullptr ? map->GetProvince(m_Port->GetSeaProvince()) : nullptr;
    int ships = 0;
    if (sea != nullptr)
        for (const CUnit* unit : sea->GetUnits())
            if (!unit->IsInCombat() && !unit->IsRetreating() && unit->GetSubUnitCount() > 0 &&
                IsAtWar(unit->GetOwner(), m_Controller, *this))
                ships += unit->GetSubUnitCount();
    m_PortBlockaded = ships >= 1;
    if (CCountry* owner = FindTagCountry(m_Owner))
        owner->UpdateBlockadedPortShare();
}

void CProvince::SetSupplySource(int province)
{
    if (province == m_SupplySource)
        return;
    m_SupplySource = province;
    MarkAreaChanged();
}

void CProvince::SetOwnerArea(COwnerArea& area)
{
    if (&area == m_OwnerArea)
        return;
    CSearchInputs::CloseWatch();
    // The convoy lists are the ports' areas', and an area the last build
    // emptied holds none: a move between two such areas changes nothing a
    // build makes. A province without an area was no port's area.
    if (!m_OwnerArea->IsValid() || HoldsConvoys(*m_OwnerArea) || HoldsConvoys(area))
        CConvoyListEdits::NoteAreaList();
    m_OwnerArea->MarkChanged();
    m_OwnerArea = &area;
    area.MarkChanged();
}

void CProvince::MarkAreaChanged() const
{
    m_OwnerArea->MarkChanged();
}

void CProvince::UpdateSupplySource()
{
    const int before = m_SupplySource;
    UpdateSupplySourceValue();
    if (m_SupplySource != before)
        MarkAreaChanged();
}

void CProvince::UpdateSupplySourceValue()
{
    GetProvinceGameView().SetSupplyChanged();
    // Without an owner or an area (a saved game or the history being read)
    // the stored source and its day count stay: a read must give back the
    // state that was saved.
    if (!m_Owner.IsValid() || !m_OwnerArea->IsValid())
        return;
    const CAreaGroup* group = m_OwnerArea->GetAccessAreaGroup();
    if (group != nullptr && (group->GetAreas().size() > 1 || m_OwnerArea->IsSupplyAnchor()) &&
        group->GetSupplySource() != 0)
        m_SupplySource = group->GetSupplySource();
    else
    {
        const CCountry* controller = FindTagCountry(m_Controller);
        m_SupplySource = controller != nullptr ? controller->FindSupplySource(*this) : 0;
    }
    if (m_SupplySource == 0)
        m_OutOfSupplyDays = m_OutOfSupplyDays < std::numeric_limits<int>::max() ? m_OutOfSupplyDays + 1
                                                                                : m_OutOfSupplyDays;
    else
        m_OutOfSupplyDays = 0;
}

void CProvince::AddCore(const CCountryTag& tag, bool record)
{
    // Letters that name no country make no core: it would be saved as "---".
    if (!tag.IsValid() || HasCore(tag))
        return;
    if (record)
        Record(*this, std::make_unique<CAddCoreChange>(*this, tag), GetCurrentGameDate());
    m_Cores.AddTail(tag);
    NoteHoldingsChange();
    if (CCountry* country = FindTagCountry(tag))
        country->AddCoreProvince(this);
}

bool CProvince::RemoveCore(const CCountryTag& coreTag, bool record)
{
    // A copy: the caller's tag may live in the core list this unlinks.
    const CCountryTag tag = coreTag;
    if (!HasCore(tag))
    {
        LOG(LOG_CATEGORY_ERROR) << "Failed to remove prov " << m_Id << " as core for " << tag.ToString()
                                << ", it hasnt got it!" << std::endl;
        return false;
    }
    if (record)
        Record(*this, std::make_unique<CRemoveCoreChange>(*this, tag), GetCurrentGameDate());
    m_Cores.RemoveValue(tag);
    NoteHoldingsChange();
    if (CCountry* country = FindTagCountry(tag))
        country->RemoveCoreProvince(this);
    return true;
}
