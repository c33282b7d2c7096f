// What lies and stands in a province: the units present with the ones the map
// lists in display order, the ships in its port, the battles fought in it and
// the convoys passing through.

#include "map/province.h"
#include "map/unit_base_province.h"

#include "map/convoy_list_edits.h"

#include "map/port.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/search_inputs.h"
#include "messagehandler/message.h"
#include "messagehandler/message_type.h"
#include "persistence/id_registry.h"
#include "platform/log.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace
{
// The kind of an air battle.
constexpr int AIR_BATTLE = 3;

// An army whose carrying air unit is null counts as not carried. IsShownBefore asks this so that
// the aircraft and its passengers sort next to each other.
bool IsArmyCarriedByAir(const CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    return army != nullptr && army->GetCarryingAir() != nullptr;
}

bool IsRestingAir(const CUnit& unit)
{
    return unit.IsAir() && unit.IsAtBase();
}

// One counter serves all provinces, so a reader that compares two values learns that something
// changed somewhere, not in which province. AddUnit raises it on each call, AddBattle only when
// the battle is new to the province.
std::atomic<std::uint64_t> g_UnitFacingChanges{0};
} // namespace

// Decides in AddUnit whether a unit goes to the shown or the hidden list. The answer depends on
// where the unit and its carrier are at that moment, and a later change of state does not move the
// unit between the lists by itself.
bool CProvince::IsUnitShown(const CUnit& unit) const
{
    if (IsRestingAir(unit))
        return false;
    const bool land = IsLandProvince(*this);
    // Ships in a land province are in its port, so they are kept out of the display. In a sea
    // province the same ships are shown.
    if (unit.IsNaval() && land)
        return false;
    if (const CArmy* army = unit.AsArmy())
    {
        // An army aboard ships follows its fleet: hidden in port, shown at sea.
        if (army->GetCarryingNavy() != nullptr && land)
            return false;
        // An army aboard aircraft is hidden only while the aircraft rest at a base. Once they fly,
        // both are shown.
        if (army->GetCarryingAir() != nullptr && army->GetCarryingAir()->IsAtBase())
            return false;
    }
    return true;
}

// The ordering behind the shown list. The tests run from the strongest to the weakest, and the
// first that tells the two units apart decides. Two units that tie on everything give false both
// ways round, which AddUnit relies on to keep them in order of arrival.
bool CProvince::IsShownBefore(const CUnit& a, const CUnit& b) const
{
    // Index 0 stands for no local country. Without this test, units whose owner has index 0 would
    // be put first when nobody plays locally.
    const int local = GetProvinceGameView().GetLocalCountryIndex();
    const bool aLocal = local != 0 && a.GetOwner().GetIndex() == local;
    const bool bLocal = local != 0 && b.GetOwner().GetIndex() == local;
    if (aLocal != bLocal)
        return aLocal;
    // Resting air units sort behind the others. IsUnitShown keeps them out when they are added,
    // but a unit can come to rest after it was listed.
    const bool aResting = IsRestingAir(a);
    if (aResting != IsRestingAir(b))
        return !aResting;
    if (!aResting)
    {
        // The aircraft come before the army they carry. This pair of tests must precede the naval
        // and level tests, or a low-level army could slip ahead of its own transport.
        if (a.IsAir() && IsArmyCarriedByAir(b))
            return true;
        if (IsArmyCarriedByAir(a) && b.IsAir())
            return false;
        // The units at home in the terrain lead: non-naval units on land, naval units at sea.
        if (a.IsNaval() != b.IsNaval())
            return IsLandProvince(*this) ? !a.IsNaval() : a.IsNaval();
    }
    return a.GetLevel() < b.GetLevel();
}

// Returns the owner index when all listed units belong to one country, and -1 for an empty list or
// mixed owners. The counts are kept between calls and stamped with the list's change count, so the
// list is walked only when the stamp no longer matches.
int CProvince::GetSoleUnitOwner()
{
    const std::uint64_t listChanges = m_Units.GetChangeCount();
    SSoleUnitOwner& sole = m_SoleUnitOwner;
    if (sole.m_ListChanges != listChanges)
    {
        sole = {listChanges, -1, 0, 0};
        for (const CList<CUnit*>::CNode* node = m_Units.GetHead(); node != nullptr; node = node->GetNext())
        {
            // Removed nodes can still be linked in the list, so they have to be skipped or a
            // departed unit would be counted.
            if (node->IsRemoved())
                continue;
            const int owner = node->GetValue()->GetOwner().GetIndex();
            // The first live unit sets the owner the others are measured against. Units of
            // countries 5, 5 and 7 give owner 5 with two units and one other, so the result is -1.
            if (sole.m_OwnerUnits == 0)
                sole.m_Owner = owner;
            ++(owner == sole.m_Owner ? sole.m_OwnerUnits : sole.m_OtherUnits);
        }
    }
    return sole.m_OwnerUnits > 0 && sole.m_OtherUnits == 0 && sole.m_Owner >= 0 ? sole.m_Owner : -1;
}

// Brings the counts up to date after the unit was added to or taken off the
// list, when they held just before. Only the departure of the last unit of
// the owner counted, others staying, asks for the list to be walked.
void CProvince::KeepSoleUnitOwner(const CUnit& unit, std::uint64_t listChangesBefore, bool added)
{
    SSoleUnitOwner& sole = m_SoleUnitOwner;
    // A unit taken off a list that did not hold it changed nothing.
    if (sole.m_ListChanges != listChangesBefore || m_Units.GetChangeCount() == listChangesBefore)
        return;
    // The stamp moves along with the counts, so the next GetSoleUnitOwner accepts them without a
    // walk.
    sole.m_ListChanges = m_Units.GetChangeCount();
    const int owner = unit.GetOwner().GetIndex();
    // With no units of the owner counted the list was empty before this arrival, because the last
    // test below drops the counts whenever others remain without the owner. The newcomer can
    // therefore become the reference.
    if (sole.m_OwnerUnits == 0 && added)
        sole.m_Owner = owner;
    int& count = owner == sole.m_Owner ? sole.m_OwnerUnits : sole.m_OtherUnits;
    count += added ? 1 : -1;
    // A stamp of UINT64_MAX matches no count the list will reach, which forces the walk. If
    // country 5 loses its one unit while two others stay, those two may share an owner or not, and
    // the counts cannot tell. A negative count means the unit left under an owner it was not
    // counted for.
    if (count < 0 || (sole.m_OwnerUnits == 0 && sole.m_OtherUnits > 0))
        sole.m_ListChanges = UINT64_MAX;
}

// With alreadyListed the caller has put the unit into m_Units itself. The sole-owner counts are
// then left behind the list and get rebuilt on the next question, while the port and the display
// lists are still handled here. Nothing tests for a second add of the same unit, so each add needs
// its matching RemoveUnit.
void CProvince::AddUnit(CUnit& unit, bool alreadyListed)
{
    CountUnitFacingChange();
    CSearchInputs::TouchProvince(m_Id);
    if (!alreadyListed)
    {
        // The change count must be read before the list is touched: KeepSoleUnitOwner compares it
        // with the stamp to know whether the counts held until now.
        const std::uint64_t listChanges = m_Units.GetChangeCount();
        m_Units.AddTail(&unit);
        KeepSoleUnitOwner(unit, listChanges, true);
    }
    if (IsLandProvince(*this) && unit.IsNaval())
    {
        if (m_Port != nullptr)
            m_Port->AddTail(&unit);
        else
            LOG(LOG_CATEGORY_ERROR) << "Navalunit" << unit.GetName() << " (" << unit.GetOwner().ToString()
                                    << ") placed in non port " << GetName() << " as " << m_Id << " is not a port."
                                    << std::endl;
    }
    // Hidden units carry no order and go to the end of their own list.
    if (!IsUnitShown(unit))
    {
        m_HiddenUnits.push_back(&unit);
        return;
    }
    // The shown units are kept in display order: the newcomer goes after
    // every unit it does not come before, so that equals keep their order.
    const auto position = std::find_if(m_ShownUnits.begin(), m_ShownUnits.end(),
                                       [this, &unit](const CUnit* shown) { return IsShownBefore(unit, *shown); });
    m_ShownUnits.insert(position, &unit);
}

// With alreadyRemoved the unit is gone from m_Units and the port already, and only the display
// lists are cleaned. Both lists are searched instead of asking IsUnitShown, since the unit's state
// may have changed after it was sorted in.
void CProvince::RemoveUnit(CUnit& unit, bool alreadyRemoved)
{
    CSearchInputs::TouchProvince(m_Id);
    if (!alreadyRemoved)
    {
        if (IsLandProvince(*this) && unit.IsNaval() && m_Port != nullptr)
            m_Port->RemoveValue(&unit);
        const std::uint64_t listChanges = m_Units.GetChangeCount();
        m_Units.RemoveValue(&unit);
        KeepSoleUnitOwner(unit, listChanges, false);
    }
    const auto shown = std::find(m_ShownUnits.begin(), m_ShownUnits.end(), &unit);
    if (shown != m_ShownUnits.end())
    {
        // Keeps the selection on the same unit when one before it leaves: with position 3 selected
        // and position 1 removed, the selected unit slides to 2. The distance has to be taken
        // before the erase, which invalidates the iterator.
        if (shown - m_ShownUnits.begin() < m_SelectedPosition)
            --m_SelectedPosition;
        m_ShownUnits.erase(shown);
        return;
    }
    std::erase(m_HiddenUnits, &unit);
}

namespace
{
// The listed units of the base go to its end in the saved order.
void RestoreBaseOrder(CList<CUnit*>& units, std::vector<CID>& saved)
{
    std::vector<CUnit*> listed;
    for (const CID& id : saved)
    {
        CUnit* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
        // Saved ids that no longer resolve to a unit, that name a unit outside this base, or that
        // repeat an earlier id are dropped.
        if (unit != nullptr && units.Contains(unit) && std::find(listed.begin(), listed.end(), unit) == listed.end())
            listed.push_back(unit);
    }
    // The saved order is used up here, so a second call changes nothing.
    saved.clear();
    for (CUnit* unit : listed)
    {
        // Units missing from the saved order end up in front. A base holding A, B, C with C, A
        // saved becomes B, C, A.
        units.RemoveValue(unit);
        units.AddTail(unit);
    }
}
} // namespace

// Puts the units back in their saved order by taking them out and adding them again. Going through
// RemoveUnit and AddUnit keeps the port, the display lists and the sole-owner counts in step.
// Since display ties are settled by arrival, the order of adding also settles those.
void CProvince::RestoreUnitOrder()
{
    std::vector<CUnit*> listed;
    for (const CID& id : m_SavedUnitOrder)
    {
        CUnit* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
        // A unit that now stands elsewhere must not be pulled into this province's lists by an old
        // saved id.
        if (unit != nullptr && unit->GetLocation() == this &&
            std::find(listed.begin(), listed.end(), unit) == listed.end())
            listed.push_back(unit);
    }
    m_SavedUnitOrder.clear();
    for (CUnit* unit : listed)
        RemoveUnit(*unit, false);
    for (CUnit* unit : listed)
        AddUnit(*unit, false);
    // AddUnit and RemoveUnit do not touch the lists of the bases, so these are put in order
    // separately. Both bases must exist by now.
    RestoreBaseOrder(m_NavalBase->GetUnits(), m_SavedNavalBaseOrder);
    RestoreBaseOrder(m_AirBase->GetUnits(), m_SavedAirBaseOrder);
}

// A hidden or unlisted unit leaves the selection as it was.
void CProvince::SetSelectedUnit(const CUnit& unit)
{
    if (!IsUnitShown(unit))
        return;
    const auto found = std::find(m_ShownUnits.begin(), m_ShownUnits.end(), &unit);
    if (found != m_ShownUnits.end())
        m_SelectedPosition = static_cast<int>(found - m_ShownUnits.begin());
}

// Adding a battle twice yields the node it already has, and the change counts then stay as they
// are.
CList<CCombat*>::CNode* CProvince::AddBattle(CCombat* battle)
{
    if (CList<CCombat*>::CNode* node = m_Battles.FindFrom(battle, m_Battles.GetHead()))
        return node;
    CountUnitFacingChange();
    CSearchInputs::TouchProvince(m_Id);
    return m_Battles.AddTail(battle);
}

void CProvince::CountUnitFacingChange()
{
    // Relaxed order is enough because the number is the whole message: no other data is published
    // through it.
    g_UnitFacingChanges.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t CProvince::GetUnitFacingChangeCount()
{
    return g_UnitFacingChanges.load(std::memory_order_relaxed);
}

bool CProvince::HasBattleOfKind(int kind) const
{
    const CProvinceGameView& view = GetProvinceGameView();
    for (const CCombat* battle : m_Battles)
        if (view.GetBattleKind(*battle) == kind)
            return true;
    return false;
}

// The two air attack messages look for the first air battle. Any other type shows the battle at
// the head of the list. An air message in a province with only other kinds of battle returns false
// and shows nothing.
bool CProvince::OnBattleMessageClicked(const std::string& messageType)
{
    if (m_Battles.IsEmpty())
        return false;
    const CProvinceGameView& view = GetProvinceGameView();
    CCombat* shown = nullptr;
    if (messageType == "AIRATTACKTHEM" || messageType == "AIRATTACKUS")
    {
        for (CCombat* battle : m_Battles)
            if (view.GetBattleKind(*battle) == AIR_BATTLE)
            {
                shown = battle;
                break;
            }
    }
    else
        shown = m_Battles.GetHead()->GetValue();
    if (shown == nullptr)
        return false;
    view.ShowBattle(*shown);
    return true;
}

bool CProvince::OnBattleMessage(CMessage& message)
{
    // A message without a type is treated as a non-air one and leads to the battle at the head of
    // the list.
    return OnBattleMessageClicked(message.GetType() != nullptr ? message.GetType()->GetName() : std::string());
}

bool CProvince::OnBombingMessage(CMessage&)
{
    return OnBombingMessageClicked();
}

bool CProvince::OnBombingMessageClicked()
{
    if (m_CurrentBattle == nullptr)
        return false;
    GetProvinceGameView().ShowBattle(*m_CurrentBattle);
    return true;
}

// Searches the whole list, so calls may come in any order without creating duplicates.
void CProvince::AddConvoy(CConvoy* convoy)
{
    if (std::find(m_Convoys.begin(), m_Convoys.end(), convoy) != m_Convoys.end())
        return;
    m_Convoys.push_back(convoy);
    CConvoyListEdits::NoteProvinceList();
}

// Looks only at the last entry, which is cheap but holds only when the calls for one convoy follow
// each other. Adding A, A, B gives A, B, whereas A, B, A lists A twice.
void CProvince::AddConvoyInTurn(CConvoy* convoy)
{
    if (!m_Convoys.empty() && m_Convoys.back() == convoy)
        return;
    m_Convoys.push_back(convoy);
    CConvoyListEdits::NoteProvinceList();
}

void CProvince::RemoveConvoy(const CConvoy* convoy)
{
    // Erases all entries of the convoy, and notes an edit only if there was one.
    if (std::erase(m_Convoys, convoy) > 0)
        CConvoyListEdits::NoteProvinceList();
}

void CProvince::ClearConvoys()
{
    if (m_Convoys.empty())
        return;
    m_Convoys.clear();
    CConvoyListEdits::NoteProvinceList();
}

// Finds the first fleet of the air unit's owner with a ship that can take the whole air unit. The
// result is the fleet, not the ship, and null means no ship has room.
CUnit* CProvince::FindCarrierWithSpace(const CList<CUnit*>& units, const CUnit& air)
{
    for (CUnit* unit : units)
    {
        if (!unit->IsNaval() || unit->GetOwner().GetIndex() != air.GetOwner().GetIndex())
            continue;
        for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
        {
            if (!ship->HasDefinition())
                continue;
            const std::int64_t capacity = ship->GetType().GetStatistic(STAT_CARRIER_SIZE).GetRaw();
            if (capacity <= 0)
                continue;
            // The count starts with the arriving sub-units, so the comparison below asks whether
            // the ship holds everyone after landing.
            std::int64_t based = air.GetSubUnitCount();
            for (const CUnit* child : unit->GetChildren())
            {
                const CAir* wing = child->AsAir();
                // The fleet's children may sit on different ships, so only wings assigned to this
                // very ship use up its space.
                if (wing != nullptr && wing->GetCarrierShip() == ship.get())
                    based += wing->GetSubUnitCount();
            }
            // The raw capacity is in thousandths and the division drops fractions. A raw 2900
            // gives room for 2: one sub-unit aboard and one arriving fit, while two arriving do
            // not.
            if (capacity / 1000 >= based)
                return unit;
        }
    }
    return nullptr;
}
