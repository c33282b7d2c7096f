// Units whose ground was taken away: a cut-off unit goes home to a safe
// province of its country, and a unit lent to another country returns to
// its owner.

#include "ai/ai_events.h"
#include "country/country.h"

#include "gamestate/current_game_state.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "orders/order.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The unit that carries the unit, when it is aboard one.
CUnit* RelocationCarrierOf(const CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    if (army == nullptr)
        return nullptr;
    if (army->GetCarryingNavy() != nullptr)
        return army->GetCarryingNavy();
    return army->GetCarryingAir();
}

// The first carrier of the chain that is aboard nothing; null when the unit
// is aboard nothing. A chain longer than the units of the game (a cycle read
// from a save) counts as not aboard.
CUnit* RelocationOutermostCarrier(const CUnit& unit)
{
    std::int64_t bound = 1;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr)
            bound += country->GetUnits().GetCount();
    CUnit* carrier = RelocationCarrierOf(unit);
    for (std::int64_t step = 0; carrier != nullptr; ++step)
    {
        CUnit* next = RelocationCarrierOf(*carrier);
        if (next == nullptr)
            return carrier;
        if (step > bound)
        {
            LOG(LOG_CATEGORY_GAME) << unit.GetName() << ": its chain of carriers does not end; taken as not aboard"
                                   << std::endl;
            return nullptr;
        }
        carrier = next;
    }
    return nullptr;
}

// The port that serves the province: the first naval-base port of its owner
// area; 0 for none.
int RelocationPortOf(const CProvince& province)
{
    const COwnerArea& area = province.GetOwnerArea();
    return area.IsValid() ? area.GetFirstPort() : 0;
}

bool IsPlayersCountry(const CCountry& country)
{
    const CCountryTag& player = CCurrentGameState::Get().GetLocalTag();
    return player.IsValid() && player.GetIndex() == country.GetTag().GetIndex();
}

CMessage::CTextValues LocalTextParameters()
{
    CCountry* local = CCurrentGameState::Get().GetLocalTag().GetCountry();
    return local != nullptr ? local->UpdateTextParameters() : CMessage::CTextValues();
}

void ShowShatteredMessage(const CCountry& country, const CUnit& unit, CProvince& location)
{
    CMessage::CTextValues values = LocalTextParameters();
    values.emplace_back("MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS"));
    values.emplace_back("UNIT", unit.GetName());
    values.emplace_back("LOCATION", location.GetName());
    const CProvince* home = country.GetActingCapitalLocation();
    values.emplace_back("NEWHOME", home != nullptr ? home->GetName() : std::string());
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(MESSAGE_SHATTERED), std::move(values), &location, {}, {},
                     CCurrentGameState::Get().GetLocalTag(), country.GetTag());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}

// The unit keeps at most a tenth of its strength.
void CutToTenthStrength(CUnit& unit)
{
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
        const std::int64_t tenth = std::int64_t{subUnit->GetStrength().GetRaw()} * 100 / 1000;
        const std::int64_t maximum = subUnit->GetMaxStrength(false, false).GetRaw();
        const auto kept = static_cast<std::int32_t>(std::max<std::int64_t>(std::min(maximum, tenth), 0));
        subUnit->SetStrength(CFixedPoint::FromRaw(kept));
        if (subUnit->GetHighest().GetRaw() < kept)
            subUnit->SetHighest(CFixedPoint::FromRaw(kept));
    }
}
} // namespace

void CCountry::RelocateUnit(CCountry& country, CUnit& unit)
{
    CProvince* location = unit.GetLocation();
    CProvince* home = country.GetActingCapitalLocation();
    CUnit* carrier = RelocationOutermostCarrier(unit);
    if (carrier != nullptr)
    {
        if (carrier->GetLocation() != location)
            home = carrier->GetLocation();
    }
    else if (location != nullptr)
    {
        const int port = RelocationPortOf(*location);
        CProvince* portProvince = port > 0 ? CUnit::FindProvince(port) : nullptr;
        if (portProvince != nullptr && portProvince != location && !country.IsEnemy(portProvince->GetController()))
            home = portProvince;
    }

    if (home == nullptr || home->GetProvinceID() <= 0 || home == location)
    {
        if (carrier != nullptr)
            for (CUnit* child : std::vector<CUnit*>(unit.GetChildren()))
                child->RemoveFromParent(true);
        CCurrentGameState::Get().QueueUnitForRemoval(unit);
        return;
    }
    if (IsPlayersCountry(country) && location != nullptr)
        ShowShatteredMessage(country, unit, *location);
    GetUnitOwners().LeaveAllCombats(unit);
    unit.CancelMovement(true);
    CutToTenthStrength(unit);
    unit.SetLocation(home);
}

// One unit of a loan changes lists; its place in the tree is the caller's.
void CCountry::ReturnLentUnit(CCountry& owner, CCountry& borrower, CUnit& unit)
{
    const CCountryTag lender = unit.GetExpeditionaryOwner();
    unit.SetExpeditionary(CCountryTag(), CDefines::GetInstance().GetEndDate());
    RaiseAIUnitReturned(unit);
    unit.SetOrder(nullptr);
    if (&borrower != &owner)
        if (std::unique_ptr<CUnit> released = borrower.ReleaseUnit(unit))
            owner.AddUnit(std::move(released));
    for (CUnit* child : std::vector<CUnit*>(unit.GetChildren()))
    {
        child->RemoveFromParent(true);
        if (!lender.IsValid() || !(child->GetExpeditionaryOwner() == lender) || !borrower.GetUnits().Contains(*child))
            continue;
        ReturnLentUnit(owner, borrower, *child);
        child->AttachTo(unit);
    }
    unit.SetGraphicsRefresh();
    unit.SetLocation(unit.GetLocation());
}

// The unit stands in the list of the country it served; it goes back into
// its owner's list, at the end, with no loan. Units under it that the same
// country lent go home with it and stay under it; the others stay where they
// serve.
void CCountry::ReturnExpeditionaryForces(CCountry& owner, CUnit& unit)
{
    CCountry* borrower = unit.GetOwner().GetCountry();
    if (borrower == nullptr || !borrower->GetUnits().Contains(unit))
        return;
    unit.RemoveFromParent(false);
    ReturnLentUnit(owner, *borrower, unit);
    if (borrower == &owner)
        borrower = nullptr;

    const CCountryTag& player = CCurrentGameState::Get().GetLocalTag();
    const bool playsOwner = player.IsValid() && player == owner.GetTag();
    const bool playsBorrower = borrower != nullptr && player.IsValid() && player == borrower->GetTag();
    if (!playsOwner && !playsBorrower)
        return;
    CMessage::CTextValues values = LocalTextParameters();
    values.emplace_back("ACTOR", owner.GetName());
    values.emplace_back("RECIPIENT", borrower != nullptr ? borrower->GetName() : std::string());
    values.emplace_back("MESSENGER", GetLocalisedText("MESSAGE_HEAD_CHAN"));
    values.emplace_back("NAME", unit.GetName());
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(playsOwner ? MESSAGE_EXPRETURNEDWE : MESSAGE_EXPRETURNED),
                     std::move(values), unit.GetLocation(), {}, {}, owner.GetTag(),
                     borrower != nullptr ? borrower->GetTag() : CCountryTag());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}

CCountry* CCountry::ReturnToLender(CUnit& unit)
{
    CCountry* lender = unit.GetExpeditionaryOwner().IsValid() ? unit.GetExpeditionaryOwner().GetCountry() : nullptr;
    if (lender == nullptr)
        return nullptr;
    ReturnExpeditionaryForces(*lender, unit);
    return lender->GetUnits().Contains(unit) ? lender : nullptr;
}

std::vector<CUnit*> CCountry::CollectExpiredLoans(const COrvDate& today) const
{
    std::vector<CUnit*> expired;
    for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
        if (unit->GetExpeditionaryOwner().IsValid() && unit->GetExpeditionaryEnd() < today)
            expired.push_back(unit.get());
    return expired;
}
