// The warning of enemy landings on the local player's provinces.

#include "messagehandler/invasion_tracker.h"

#include "country/country.h"
#include "country/name_lists.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "map/province.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "units/unit.h"

#include <algorithm>
#include <cassert>

namespace
{
// Enemy units heading ashore are filed under their owner's country index, and a pending flag on
// each entry decides whether the next update warns about it. RecordUnit adds units and sets the
// flag. Update drops entries of a former local country, removes units that no longer invade,
// clears the flag and lets Announce build one message per enemy. IsInvader is the one test used
// both for adding a unit and for keeping it.
CCountryTag LocalTag()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetLocalTag() : CCountryTag();
}

// The province of the unit's first step; null without one.
const CProvince* LandingProvince(const CUnit& unit)
{
    return unit.HasPath() ? CUnit::FindProvince(unit.GetPath().front()) : nullptr;
}
} // namespace

bool CInvasionTracker::IsInvader(const CUnit& unit)
{
    const CCountryTag local = LocalTag();
    const CCountry* country = local.GetCountry();
    if (country == nullptr || !country->IsEnemy(unit.GetOwner()) || !unit.IsAmphibiousLanding(false))
        return false;
    // Only the first step of the path counts, so a unit that would reach the player's coast later
    // in its path is judged by its next province.
    const CProvince* landing = LandingProvince(unit);
    // The controller decides, not the owner, so a province the player merely occupies counts too.
    return landing != nullptr && landing->GetController().GetIndex() == local.GetIndex();
}

void CInvasionTracker::RecordUnit(const CUnit& unit)
{
    assert(std::this_thread::get_id() == m_MainThread);
    if (!IsInvader(unit))
        return;
    // For example, the first unit of enemy 7 creates the entry and leaves it pending. After the
    // warning, a second unit sets it pending again below, while a new path for the first unit does
    // not.
    const auto [found, created] = m_Entries.try_emplace(unit.GetOwner().GetIndex());
    SEntry& entry = found->second;
    // A known enemy's new course holds back the warning not yet given.
    entry.m_Pending = created;
    const bool listed = std::any_of(entry.m_Units.begin(), entry.m_Units.end(),
                                    [&unit](const CRef<CUnit>& ref) { return ref.GetId() == unit.GetId(); });
    if (listed)
        return;
    entry.m_Units.emplace_back(const_cast<CUnit*>(&unit));
    entry.m_Pending = true;
}

void CInvasionTracker::Update()
{
    assert(std::this_thread::get_id() == m_MainThread);
    const CCountryTag local = LocalTag();
    if (local.GetIndex() != m_Country.GetIndex())
    {
        // Before the first update, and after Clear, the stored country has index 0. Entries
        // recorded in that time belong to the country now taken over and must be kept.
        if (m_Country.GetIndex() != 0)
            m_Entries.clear();
        m_Country = local;
    }
    for (auto& item : m_Entries)
    {
        SEntry& entry = item.second;
        // Announce dereferences the units that stay, so dead references have to go before it runs.
        // The entry itself stays in the map even when empty.
        std::erase_if(entry.m_Units, [](CRef<CUnit>& ref) {
            const CUnit* unit = ref.Get();
            return unit == nullptr || !IsInvader(*unit);
        });
        if (entry.m_Units.empty() || !entry.m_Pending)
            continue;
        // Cleared before the call, so a message that cannot be shown is not tried again next hour.
        entry.m_Pending = false;
        Announce(entry);
    }
}

void CInvasionTracker::Announce(SEntry& entry) const
{
    std::vector<const CProvince*> provinces;
    for (CRef<CUnit>& ref : entry.m_Units)
    {
        const CProvince* landing = LandingProvince(*ref.Get());
        // Two units bound for the same province name it once. The order follows the units, and the
        // first province becomes the message's location.
        if (landing != nullptr && std::find(provinces.begin(), provinces.end(), landing) == provinces.end())
            provinces.push_back(landing);
    }
    CCountry* country = m_Country.GetCountry();
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (provinces.empty() || country == nullptr || state == nullptr)
        return;
    // RecordUnit groups units by owner, so the first unit's owner names the enemy for the whole
    // entry.
    const CCountryTag enemyTag = entry.m_Units.front().Get()->GetOwner();
    CMessage::CTextValues values = country->UpdateTextParameters();
    const CCountry* enemyCountry = enemyTag.GetCountry();
    values.emplace_back("ENEMY", enemyCountry != nullptr ? enemyCountry->GetName() : enemyTag.GetName());
    values.emplace_back("PROV", FormatNameList(provinces));
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage(handler, state->GetInGameIdler(), &CPlayerScreen::GoToMessageProvince,
                CMessage(handler.GetMessageType(MESSAGE_INVADEDUS), std::move(values),
                         const_cast<CProvince*>(provinces.front()), {}, {}, enemyTag, m_Country));
}

void CInvasionTracker::Clear()
{
    m_Entries.clear();
    m_Country = CCountryTag();
}

// Units are removed only in Update and Clear, so between updates the list can still hold one that
// has since turned away.
std::vector<CUnit*> CInvasionTracker::GetUnits(int enemy) const
{
    std::vector<CUnit*> units;
    const auto found = m_Entries.find(enemy);
    if (found != m_Entries.end())
        for (const CRef<CUnit>& ref : found->second.m_Units)
            units.push_back(CRef<CUnit>::Resolve(ref.GetId()));
    return units;
}

bool CInvasionTracker::IsPending(int enemy) const
{
    const auto found = m_Entries.find(enemy);
    return found != m_Entries.end() && found->second.m_Pending;
}
