// Lend-lease between two countries: the giver's list of recipients, the
// recipient's list of givers, and the convoy each recipient keeps for a
// giver whose lend-lease crosses the sea.

#include "country/country.h"

#include "country/convoy.h"
#include "country/country_database.h"
#include "country/lend_lease_route.h"
#include "diplomacy/diplomacy_members.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// A new recipient's weight: 0.500.
constexpr std::int32_t LEND_LEASE_START_WEIGHT_RAW = 500;
// Everything given arrives: 1.000.
constexpr std::int32_t FULL_DELIVERY_RAW = 1000;

// Searches the recipient's own convoys, where the lend-lease target is the giver, since
// CreateLendLeaseConvoy passes the giver's tag. Other convoys are passed over before their target
// is read. The list keeps ownership, so the pointer is good only until that convoy is removed;
// null means there is none.
CConvoy* FindLendLeaseConvoy(const std::vector<std::unique_ptr<CConvoy>>& convoys, int giverIndex)
{
    for (const std::unique_ptr<CConvoy>& convoy : convoys)
        if (convoy->IsLendLease() && convoy->GetLendLeaseTarget().GetIndex() == giverIndex)
            return convoy.get();
    return nullptr;
}

// Gives the province's own area, not a copy. Null when the country has no acting capital location
// or when that province belongs to no valid area, so callers test it before use.
COwnerArea* LendLeaseHomeArea(const CCountry& country)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    return capital != nullptr && capital->GetOwnerArea().IsValid() ? &capital->GetOwnerArea() : nullptr;
}

// The recipient's player learns that the giver's lend-lease has ended.
void ShowLendLeaseRevoked(const CCountry& giver, const CCountry& recipient)
{
    if (!IsLocalPlayerCountry(recipient.GetTag()))
        return;
    CMessage::CTextValues values;
    // The local player's general texts go in first, and the two names are added behind them.
    // Without a local country the message carries the names alone.
    if (const CCountry* local = CCurrentGameState::Get().GetLocalTag().GetCountry())
        values = local->GetTextParameters();
    values.emplace_back("ACTOR", giver.GetName());
    values.emplace_back("RECIPIENT", recipient.GetName());
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(MESSAGE_LENDREVOKE), std::move(values),
                     FindMessageProvince(recipient.GetActingCapital()), {}, {}, giver.GetTag(), recipient.GetTag());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}
} // namespace

// Writes both sides of the agreement: the entry in this country's list and the matching one in the
// recipient's. The convoy is not made here but in the recipient's UpdateLendLeaseConvoys.
void CCountry::StartLendLease(CCountry& recipient)
{
    // A second start for the same recipient changes nothing, so an existing entry keeps its weight
    // and effectiveness.
    if (&recipient == this || IsGivingLendLeaseToTarget(recipient.GetTag()))
        return;
    m_LendLeaseGiven.push_back(
        {recipient.GetTag(), CFixedPoint::FromRaw(LEND_LEASE_START_WEIGHT_RAW), CFixedPoint()});
    // The recipient checks for a duplicate itself, so one that already lists this giver gets no
    // second entry.
    recipient.AddLendLeaseGiver(m_Tag);
}

// Ends the agreement on both sides without a message; StopLendLease is the one that tells the
// player.
void CCountry::RemoveLendLeaseTo(int recipientIndex)
{
    const auto entry = std::find_if(m_LendLeaseGiven.begin(), m_LendLeaseGiven.end(),
                                    [recipientIndex](const SLendLeaseGiven& given) {
                                        return given.m_Target.GetIndex() == recipientIndex;
                                    });
    if (entry == m_LendLeaseGiven.end())
        return;
    // The recipient's side touches only the recipient's convoys, received list and income, so the
    // entry found above is still valid for the erase. When the index names no country, only this
    // side is cleared.
    if (CCountry* recipient = CCountryDataBase::GetInstance().GetCountryByIndex(recipientIndex))
        recipient->RemoveLendLeaseFrom(m_Tag);
    m_LendLeaseGiven.erase(entry);
}

void CCountry::StopLendLease(CCountry& recipient)
{
    if (!IsGivingLendLeaseToTarget(recipient.GetTag()) && !recipient.HasActiveLendLeaseFrom(m_Tag))
        return;
    // This already clears the recipient's side when an entry is found. The removal after it then
    // finds neither convoy nor entry, so the income is not reduced twice.
    RemoveLendLeaseTo(recipient.GetTag().GetIndex());
    // A recipient that lists a giver which does not list it forgets it all the same.
    recipient.RemoveLendLeaseFrom(m_Tag);
    ShowLendLeaseRevoked(*this, recipient);
}

// The new entry starts with a value of zero. The check on the index keeps one entry per giver,
// which the removal relies on, since it erases a single one.
void CCountry::AddLendLeaseGiver(const CCountryTag& giver)
{
    if (giver.GetIndex() == m_Tag.GetIndex() || HasLendLeaseReceivedEntry(giver.GetIndex()))
        return;
    m_LendLeaseReceived.push_back({giver, CFixedPoint()});
}

// Undoes all that the recipient holds for one giver: the convoy, the share of today's income and
// the list entry. Yesterday's list and income stay, so GetLendLeaseReceivedYesterday still answers
// for a giver that has just left.
void CCountry::RemoveLendLeaseFrom(const CCountryTag& giver)
{
    // The convoy goes before the list is searched, so it is removed even when the giver has no
    // entry.
    if (CConvoy* convoy = FindLendLeaseConvoy(m_Convoys, giver.GetIndex()))
        RemoveConvoy(*convoy);
    const auto entry = std::find_if(m_LendLeaseReceived.begin(), m_LendLeaseReceived.end(),
                                    [&giver](const SLendLeaseReceived& received) {
                                        return received.m_Source.GetIndex() == giver.GetIndex();
                                    });
    if (entry == m_LendLeaseReceived.end())
        return;
    // Worked out in 64 bits and held at 0 or more: an income of 3.000 less an entry of 1.250
    // leaves 1.750, while 1.000 less 1.250 leaves 0. It must come before the erase, which destroys
    // the value.
    const std::int64_t left = std::int64_t{m_LendLeaseIncome.GetRaw()} - entry->m_Value.GetRaw();
    m_LendLeaseIncome = SaturatedRaw(std::max<std::int64_t>(left, 0));
    m_LendLeaseReceived.erase(entry);
}

// Empties this country's own records only. The lists of its partners and the convoys are not
// touched, and no message is shown.
void CCountry::ClearLendLease()
{
    m_LendLeaseGiven.clear();
    m_LendLeaseReceived.clear();
    m_LendLeaseReceivedYesterday.clear();
    m_LendLeaseIncome = CFixedPoint();
    m_LendLeaseIncomeYesterday = CFixedPoint();
}

bool CCountry::IsGivingLendLeaseToTarget(const CCountryTag& recipient) const
{
    return std::any_of(m_LendLeaseGiven.begin(), m_LendLeaseGiven.end(), [&recipient](const SLendLeaseGiven& given) {
        return given.m_Target.GetIndex() == recipient.GetIndex();
    });
}

// Asks the giver's list, not this country's own; HasLendLeaseReceivedEntry is the check for the
// own list.
bool CCountry::HasActiveLendLeaseFrom(const CCountryTag& giver) const
{
    const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(giver.GetIndex());
    return country != nullptr && country->IsGivingLendLeaseToTarget(m_Tag);
}

bool CCountry::HasLendLeaseReceivedEntry(int giverIndex) const
{
    return std::any_of(m_LendLeaseReceived.begin(), m_LendLeaseReceived.end(),
                       [giverIndex](const SLendLeaseReceived& received) {
                           return received.m_Source.GetIndex() == giverIndex;
                       });
}

// Called on the giver by the recipient, which knows the route. The value is kept between 0 and
// 1.000, so a raw 1200 becomes 1000 and a raw -50 becomes 0. A recipient that is not listed is
// ignored.
void CCountry::SetLendLeaseEffectiveness(const CCountryTag& recipient, CFixedPoint value)
{
    for (SLendLeaseGiven& given : m_LendLeaseGiven)
        if (given.m_Target.GetIndex() == recipient.GetIndex())
        {
            given.m_Effectiveness = CFixedPoint::FromRaw(std::clamp<std::int32_t>(value.GetRaw(), 0, FULL_DELIVERY_RAW));
            return;
        }
}

// Zero stands both for a giver missing from yesterday's list and for one listed with nothing
// received.
CFixedPoint CCountry::GetLendLeaseReceivedYesterday(const CCountryTag& giver) const
{
    for (const SLendLeaseReceived& received : m_LendLeaseReceivedYesterday)
        if (received.m_Source.GetIndex() == giver.GetIndex())
            return received.m_Value;
    return CFixedPoint();
}

// The walk goes by position: a giver whose route is lost leaves the list at
// once, and the next giver moves into its place.
void CCountry::UpdateLendLeaseConvoys()
{
    std::size_t position = 0;
    while (position < m_LendLeaseReceived.size())
    {
        // A copy, because stopping the lend-lease below can erase the entry it came from.
        const CCountryTag giverTag = m_LendLeaseReceived[position].m_Source;
        CCountry* giver = CCountryDataBase::GetInstance().GetCountryByIndex(giverTag.GetIndex());
        if (giver == nullptr)
        {
            // An entry whose giver does not exist stays in the list; without this step the loop
            // would look at it forever.
            ++position;
            continue;
        }
        const ELendLeaseRoute route = GetLendLeaseRouteType(*giver, *this, ELendLeaseWording::OFFER);
        if (route == LEND_LEASE_ROUTE_NONE)
        {
            giver->StopLendLease(*this);
            continue;
        }
        // From here on the entry stays, so the position moves before the branches below, which may
        // leave the round early.
        ++position;
        if (route != LEND_LEASE_ROUTE_CONVOY)
            giver->SetLendLeaseEffectiveness(m_Tag, CFixedPoint::FromRaw(FULL_DELIVERY_RAW));
        CConvoy* convoy = FindLendLeaseConvoy(m_Convoys, giverTag.GetIndex());
        if (route != LEND_LEASE_ROUTE_CONVOY)
        {
            // A convoy left from a time when the route crossed the sea is no longer needed.
            if (convoy != nullptr)
                RemoveConvoy(*convoy);
            continue;
        }
        if (convoy == nullptr)
            convoy = CreateLendLeaseConvoy(*giver);
        // When no convoy could be made, the giver's entry keeps the effectiveness it had, and the
        // next update tries again.
        if (convoy != nullptr)
            giver->SetLendLeaseEffectiveness(m_Tag, convoy->GetEfficiency());
    }
}

// From the giver's home port nearest by sea to the first naval base of this
// country's home area; none when either area or port is missing.
CConvoy* CCountry::CreateLendLeaseConvoy(const CCountry& giver)
{
    COwnerArea* home = LendLeaseHomeArea(*this);
    COwnerArea* giverHome = LendLeaseHomeArea(giver);
    if (home == nullptr || giverHome == nullptr || home->GetNavalBasePorts().empty())
        return nullptr;
    CProvince* port = home->GetNavalBasePorts().front();
    const CMap* map = CMap::GetInstance();
    // The search runs from this country's port, which is fixed, towards the giver's area. A result
    // of 0 or below counts as no port found.
    const int start = FindNearestReachableProvince(port->GetProvinceID(), *giverHome, m_Tag);
    CProvince* from = start > 0 && map != nullptr ? map->GetProvince(start) : nullptr;
    if (from == nullptr)
        return nullptr;
    CreateConvoy(*from, *port, false, CCurrentGameState::Get().MakeConvoyId(), giver.GetTag());
    // Relies on CreateConvoy adding the new convoy at the end of the list. The country owns it;
    // the caller only borrows the pointer.
    return m_Convoys.back().get();
}
