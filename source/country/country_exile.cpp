// A government in exile: the switch into the state (a smaller pool of men and
// officers, units on enemy ground lost or sent home, a new faction leader,
// the seat at the leader's) and out of it, and the return home as the vassal
// of a friendly holder of the capital.

#include "country/country.h"

#include "country/country_database.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/trade_route.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "map/province.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/id.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "units/construction.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// Shares are in thousandths, the same scale as the raw value of a CFixedPoint: 100 keeps a tenth,
// 500 asks for half.
constexpr std::int64_t EXILE_KEPT_SHARE = 100;
// Compared with a raw value, so only a statistic of zero or less lies below it.
constexpr std::int64_t EXILE_SUPPLY_CONSUMPTION_FLOOR = 1;
constexpr std::int64_t EXILE_SWAP_SHARE = 500;

CFixedPoint ExileTenth(CFixedPoint value)
{
    // The product is taken in 64 bits so that a large pool can't overflow before the division. The
    // remainder is dropped: raw 12345 becomes 1234.
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::int64_t{value.GetRaw()} * EXILE_KEPT_SHARE / 1000));
}

// The other member that is not in exile with the highest base IC; the first
// of equals. Null when there is none.
CCountryTag ExileSuccessorIn(const CFaction& faction, const CCountryTag& leaving)
{
    CCountryTag chosen;
    std::int64_t best = 0;
    for (const CCountryTag& member : faction.GetMembers())
    {
        const CCountry* country = member.GetCountry();
        if (member == leaving || country == nullptr || country->IsGovernmentInExile())
            continue;
        const std::int64_t ic = std::int64_t{country->GetMaxIC()} * 1000;
        // The comparison is strict and starts from 0, so a member without base IC is never chosen,
        // and a later member of equal IC doesn't displace an earlier one.
        if (ic > best)
        {
            best = ic;
            chosen = member;
        }
    }
    return chosen;
}
} // namespace

// Both directions of the switch run here. Asking for the state the country is already in does
// nothing, which keeps the entry costs from being taken twice: 1000 men become 100, and a second
// pass would leave 10.
void CCountry::SetGovernmentInExile(bool exile)
{
    if (exile == IsGovernmentInExile())
        return;
    if (!exile)
    {
        const CSubUnitDefinition* militia =
            CSubUnitDataBase::GetInstance().FindByName(CDefines::GetInstance().GetBaseMilitia());
        for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
        {
            // Only armies are refitted on the return home; other units are left as they are.
            if (unit->AsArmy() == nullptr)
                continue;
            // Subunits whose type has a supply consumption of zero or less are turned into the
            // base militia. If the defines name no known militia type, no type changes, but the
            // army's statistics are still figured anew.
            for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                if (militia != nullptr &&
                    subUnit->GetType().GetStatistic(STAT_SUPPLY_CONSUMPTION).GetRaw() < EXILE_SUPPLY_CONSUMPTION_FLOOR)
                    subUnit->ChangeType(*militia);
            unit->RecalculateStats(true);
        }
        SetActingCapital(m_Capital);
        m_GovernmentInExile = 0;
        return;
    }

    m_Goods[COUNTRY_GOODS_EXILE_POOL].Set(GOODS_MONEY, CFixedPoint());
    // The flag is raised before the steps below, so whatever they call already sees a country in
    // exile.
    m_GovernmentInExile = 1;
    m_Manpower = ExileTenth(m_Manpower);
    m_Officers = ExileTenth(m_Officers);
    // Removal goes from the back, and the loop relies on each call taking an entry out of the
    // list.
    while (!m_Constructions.empty())
        RemoveConstruction(*m_Constructions.back());
    LeaveEnemyGroundForExile();
    // The lead must pass on before the seat is chosen: the lines below then read the new leader
    // and move the acting capital to that country's. If no successor was found, this country still
    // leads and its seat isn't moved here.
    HandOverExiledFactionLead();
    if (m_Faction->IsValid() && m_Faction->GetFactionLeader() != m_Tag)
        if (const CCountry* leader = m_Faction->GetFactionLeader().GetCountry())
            SetActingCapital(leader->GetActingCapital());
    // Trade routes are kept only if the seat lies in a province the country itself owns. As a
    // guest elsewhere, it loses the routes of all its relations.
    const CProvince* seat = GetActingCapitalLocation();
    if (seat != nullptr && seat->GetOwner() == m_Tag)
        return;
    CDiplomacy& diplomacy = CCurrentGameState::Get().GetDiplomacy();
    for (const CDiplomacyStatus& status : m_Relations)
    {
        // The routes are copied first because ending one may alter the list it came from.
        std::vector<CTradeRoute*> routes;
        for (CTradeRoute* route : status.GetTradeRoutes())
            routes.push_back(route);
        for (CTradeRoute* route : routes)
            diplomacy.EndRelation(route);
    }
}

// Units on ground that no friend holds: those lent to the country go home
// to their lenders, the rest are destroyed.
void CCountry::LeaveEnemyGroundForExile()
{
    // Each unit is remembered with its id, since destroying one may take others off the list. The
    // pointer is used only after StillListedUnit has confirmed it.
    std::vector<std::pair<CUnit*, CID>> entries;
    for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
        entries.emplace_back(unit.get(), unit->GetId());
    std::vector<std::pair<CUnit*, CID>> lent;
    CCurrentGameState& state = CCurrentGameState::Get();
    const std::uint64_t leaveCount = m_Units->GetLeaveCount();
    for (const auto& [held, id] : entries)
    {
        CUnit* unit = StillListedUnit(held, id, leaveCount);
        const CProvince* location = unit != nullptr ? unit->GetLocation() : nullptr;
        // A unit stays if it has no location, if its province has no valid controller, or if the
        // controller is a friend.
        if (location == nullptr || !location->GetController().IsValid() ||
            IsFriend(location->GetController(), true))
            continue;
        // Lent units are only gathered here and go home in a second pass, after the destruction is
        // done, where each is looked up again.
        if (unit->GetExpeditionaryOwner().IsValid())
            lent.emplace_back(unit, id);
        else
            state.DestroyUnit(*unit, false, true);
    }
    for (const auto& [held, id] : lent)
        if (CUnit* unit = StillListedUnit(held, id, leaveCount))
            if (CCountry* lender = ReturnToLender(*unit))
                RelocateUnit(*lender, *unit);
}

// A faction leader going into exile hands the lead to the strongest member
// that still holds its land.
void CCountry::HandOverExiledFactionLead()
{
    // A leader with no other member beside it keeps the lead.
    if (!m_Faction->IsValid() || m_Faction->GetFactionLeader() != m_Tag || m_Faction->GetNumberOfMembers() <= 1)
        return;
    const CCountryTag successor = ExileSuccessorIn(*m_Faction, m_Tag);
    if (!successor.IsValid())
        return;
    // The successor is taken out and added again with true as the second argument, where
    // JoinFaction passes false. This country isn't removed, so it remains a member.
    m_Faction->RemoveMember(successor);
    m_Faction->AddMember(successor, true);
    m_Faction->SetChanged(true);
}

bool CCountry::MaySwapGovernmentInExile() const
{
    CCurrentGameState& state = CCurrentGameState::Get();
    if (state.GetScenario() != nullptr || !IsGovernmentInExile())
        return false;
    const CProvince* capital = GetCapitalLocation();
    const CCountry* holder = capital != nullptr ? capital->GetController().GetCountry() : nullptr;
    // Factions are compared by address. This also refuses the swap when the country holds its own
    // capital, as holder and exile are then the same.
    if (holder == nullptr || IsEnemy(holder->GetTag()) || &holder->GetFaction() == m_Faction)
        return false;
    const CDiplomacyStatus* status = GetRelation(holder->GetTag().GetIndex());
    // Without a relation to the holder there is no swap, and a truce still running on the current
    // date blocks it too.
    return status != nullptr && !status->HasTruce(state.GetDate());
}

// The tests for enmity, truce and faction are in MaySwapGovernmentInExile and aren't repeated
// here.
void CCountry::SwapGovernmentInExile()
{
    const CProvince* capital = GetCapitalLocation();
    if (capital == nullptr)
        return;
    const CCountryTag holderTag = capital->GetController();
    CCountry* holder = holderTag.GetCountry();
    std::int64_t held = 0;
    for (const CProvince* province : m_OwnedProvinces)
        if (province->GetController() == holderTag)
            ++held;
    const std::int64_t owned = GetNumberOfOwnedProvinces();
    // The part of the owned provinces that the capital's holder controls, in thousandths and
    // rounded down. With 7 owned, 3 held give 428 and fall short, while 4 give 571 and pass;
    // exactly half also passes. Owning nothing gives 0.
    const std::int64_t share = owned > 0 ? held * 1000 * 1000 / (owned * 1000) : 0;
    if (share < EXILE_SWAP_SHARE || holder == nullptr)
        return;
    // Vassalage comes first: if it is refused, the country stays in exile and no message is shown.
    if (!MakeVassal(holderTag, m_Tag))
        return;
    SetGovernmentInExile(false);
    ShowExileSwapMessage(*holder);
}

void CCountry::ShowExileSwapMessage(CCountry& holder)
{
    CMessage::CTextValues values = UpdateTextParameters();
    values.emplace_back("FACTION", holder.GetFaction().GetName());
    values.emplace_back("BOSS", holder.GetName());
    values.emplace_back("VICTIM", GetName());
    const CProvince* capital = GetCapitalLocation();
    values.emplace_back("CAPITAL", capital != nullptr ? capital->GetName() : std::string());
    values.emplace_back("GOVERNMENT", GetGovernment().GetName());

    const CCountryTag& player = CCurrentGameState::Get().GetLocalTag();
    const char* type = MESSAGE_GIESWAPOTHER;
    bool (CCountry::*action)(CMessage&) = &CCountry::GoToMessageCountryCapital;
    // The local player's side picks the wording: one text for the holder, one for the returning
    // country, and one for everybody else. Only the last carries the action that goes to the
    // capital.
    if (player.IsValid() && (player == holder.GetTag() || player == m_Tag))
    {
        type = player == holder.GetTag() ? MESSAGE_GIESWAP : MESSAGE_GIESWAPFORUS;
        action = nullptr;
    }
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(type), std::move(values), nullptr, type, {}, holder.GetTag(), m_Tag);
    ShowMessage(handler, &holder, action, std::move(message));
}
