// Carrying out a war goal when its receiver surrenders: annexation or exile,
// demanded land, a puppet, threat, the completion effects and the message.

#include "diplomacy/war_goal.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/casus_belli_type.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/area_group.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/region.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"
#include "platform/log.h"
#include "script/effect.h"
#include "script/event_scope.h"

#include <algorithm>
#include <vector>

namespace
{
// Below this remainder of the draw a receiver with a host goes into exile.
constexpr int PEACE_GOAL_EXILE_CHANCE = 80;

// A plain membership test: an option listed twice still answers once, and its place in the list
// has no effect.
bool PeaceGoalListsOption(const CCasusBelliType& type, int option)
{
    const std::vector<int>& options = type.GetPeaceOptions();
    return std::find(options.begin(), options.end(), option) != options.end();
}

// The first member of the receiver's real faction that could host its
// government: a major other than the receiver and the rebels, with land,
// not in exile itself.
const CCountry* PeaceGoalExileHost(const CCountry& receiver)
{
    const CFaction& faction = receiver.GetFaction();
    if (!faction.IsValid())
        return nullptr;
    for (const CCountryTag& member : faction.GetMembers())
    {
        const CCountry* country = member.GetCountry();
        // The receiver may be a landed major itself, so it must be skipped or it would host its
        // own exile.
        if (country == nullptr || member.GetIndex() == receiver.GetTag().GetIndex() || member.IsRebel())
            continue;
        if (country->IsMajor() && country->GetNumberOfOwnedProvinces() > 0 && !country->IsGovernmentInExile())
            return country;
    }
    return nullptr;
}

bool PeaceGoalIsFixedSlot(const CCountryTag& tag, int slot)
{
    const CCountryTag& fixed = CCountryDataBase::GetInstance().GetFixedTag(slot);
    // Index 0 marks an empty slot; without this test a null tag would match it.
    return fixed.GetIndex() != 0 && fixed.GetIndex() == tag.GetIndex();
}

// A lost draw still sends a puppet with a landed overlord, and the
// countries whose governments always flee, into exile.
bool PeaceGoalMustGoIntoExile(const CCountry& receiver)
{
    // A puppet whose overlord has no land falls through to the slot test below.
    if (receiver.IsPuppet())
        if (const CCountry* overlord = receiver.GetOverlord().GetCountry())
            if (overlord->GetNumberOfOwnedProvinces() > 0)
                return true;
    return PeaceGoalIsFixedSlot(receiver.GetTag(), SLOT_HOL) || PeaceGoalIsFixedSlot(receiver.GetTag(), SLOT_BEL);
}

// The land the actor takes from an exiled receiver: what the receiver
// holds on the continent of the actor's capital or next to the actor.
bool PeaceGoalWithinActorsReach(const CProvince& province, const CCountry& actor)
{
    const CProvince* capital = actor.GetCapitalLocation();
    // The null test keeps two provinces without a continent from counting as sharing one.
    if (capital != nullptr && capital->GetContinent() != nullptr && capital->GetContinent() == province.GetContinent())
        return true;
    return province.GetOwnerArea().BordersCountry(actor.GetTag());
}

void PeaceGoalLogNullActor(const char* what, const CCountryTag& receiver)
{
    LOG(LOG_CATEGORY_GAME) << "War goal against " << receiver.ToString() << " without an actor: " << what
                           << " goes to nobody" << std::endl;
}

// Hands the provinces to the actor, owner and controller; the area groups
// are left to the caller. False when nothing changed hands.
bool PeaceGoalTransfer(const std::vector<CProvince*>& provinces, const CCountryTag& actor,
                       const CCountryTag& receiver)
{
    // Tested before the actor, so that a null actor is logged only when there was land to hand
    // over.
    if (provinces.empty())
        return false;
    if (actor.GetIndex() == 0)
    {
        PeaceGoalLogNullActor("demanded land", receiver);
        return false;
    }
    const COrvDate now = CCurrentGameState::Get().GetDate();
    for (CProvince* province : provinces)
        province->ChangeOwnerAndController(actor, now, true, false, false);
    return true;
}
} // namespace

// The result starts as false for a type that handles the peace itself, and the steps can only turn
// it from true to false. Exile closes the goal but does not end the work: the other listed
// options, the threat, the effects and the message still follow.
bool CWarGoal::CarryOut() const
{
    const CCasusBelliType& type = *m_Type;
    bool open = !type.HandlesPeace();
    CCountry* actor = m_Actor.GetCountry();
    CCountry* receiver = m_Receiver.GetCountry();
    // A goal whose two sides are the same country is turned away here too, before it could annex
    // or puppet itself. This path shows no message.
    if (receiver == nullptr || actor == nullptr || m_Actor.GetIndex() == m_Receiver.GetIndex())
    {
        LOG(LOG_CATEGORY_GAME) << "War goal " << GetCBTypeTag() << " of " << m_Actor.ToString() << " against "
                               << m_Receiver.ToString() << " is not carried out" << std::endl;
        return open;
    }
    // Taken before any land changes hands, so the threat below spreads from the capital the actor
    // had when the surrender began.
    const CProvince* actingCapital = actor->GetActingCapitalLocation();
    bool regroup = false;

    if (PeaceGoalListsOption(type, TOKEN_po_annex) && !AnnexReceiver(*actor, *receiver))
        open = false;
    if (PeaceGoalListsOption(type, TOKEN_po_demand_region))
        regroup = PeaceGoalTransfer(CollectDemandedRegion(), m_Actor, m_Receiver) || regroup;
    // The transfer must stand left of the ||. With regroup first, a region already handed over
    // would short-circuit the line and these provinces would stay with the receiver. The list is
    // gathered only now, from what the receiver still owns after the region step.
    if (PeaceGoalListsOption(type, TOKEN_po_demand_provinces))
        regroup = PeaceGoalTransfer(CollectDemandedProvinces(), m_Actor, m_Receiver) || regroup;
    if (PeaceGoalListsOption(type, TOKEN_po_puppet))
    {
        if (m_Actor.GetIndex() == 0)
            PeaceGoalLogNullActor("a puppet", m_Receiver);
        else
            CCountry::MakeVassal(m_Actor, m_Receiver);
    }
    // One rebuild serves both transfers, which leave the area groups stale.
    if (regroup)
        RebuildAreaGroups();

    if (type.GetThreat().GetRaw() > 0 && actingCapital != nullptr && m_Actor.GetIndex() != 0)
        actor->SpreadThreatFromProvince(type.GetThreat(), CFixedPoint::FromRaw(1000), *actingCapital);
    if (!type.GetOnCompletion().IsEmpty())
    {
        // The scope keeps a pointer to root, so root must live until Execute returns. The effects
        // run on the receiver, with the actor as from-country and as the root's country.
        CEventScope root(0, nullptr);
        root.SetCountry(m_Actor);
        root.SetFromCountry(m_Actor);
        CEventScope scope(0, nullptr);
        scope.SetCountry(m_Receiver);
        scope.SetFromCountry(m_Actor);
        scope.SetRoot(&root);
        type.GetOnCompletion().Execute(scope, 0);
    }
    ShowSurrenderMessage();
    return open;
}

// False when the receiver went into exile instead.
bool CWarGoal::AnnexReceiver(CCountry& actor, CCountry& receiver) const
{
    // Host, faction and members are all read before Annex runs, and the members are copied, so the
    // loop at the end does not depend on a faction that the annexation may have changed.
    const CCountry* host = PeaceGoalExileHost(receiver);
    const bool realFaction = receiver.GetFaction().IsValid();
    const std::vector<CCountryTag> members =
        realFaction ? std::vector<CCountryTag>(receiver.GetFaction().GetMembers().begin(),
                                               receiver.GetFaction().GetMembers().end())
                    : std::vector<CCountryTag>();
    // Drawn whether or not anybody could host the exile.
    const bool exile = GetRandom() % 100 < PEACE_GOAL_EXILE_CHANCE || PeaceGoalMustGoIntoExile(receiver);
    // A remainder of 79 means exile; 80 means it only for a receiver that must flee. Without a
    // host neither counts and the receiver is annexed.
    if (host != nullptr && exile)
    {
        SendIntoExile(actor, receiver);
        return false;
    }
    // With nobody to annex it, the receiver still has to leave the war, hence true.
    if (m_Actor.GetIndex() == 0)
    {
        PeaceGoalLogNullActor("the annexation", m_Receiver);
        return true;
    }
    CCountry::Annex(actor, false, m_Receiver);
    // The sweep below is for a real faction without a host. If the receiver's faction holds B in
    // exile and C, a minor on its own land, B is annexed along with the receiver and C is left
    // alone.
    if (host != nullptr || !realFaction)
        return true;
    for (const CCountryTag& member : members)
    {
        const CCountry* country = member.GetCountry();
        if (member != m_Receiver && country != nullptr && country->IsGovernmentInExile())
            CCountry::Annex(actor, false, member);
    }
    return true;
}

void CWarGoal::SendIntoExile(CCountry& actor, CCountry& receiver) const
{
    // Without a real actor no land moves, but the receiver still goes into exile.
    if (m_Actor.GetIndex() != 0)
    {
        const COrvDate now = CCurrentGameState::Get().GetDate();
        // Gathered first, changed after: a change of controller may alter the list being walked,
        // and each province's reach is judged before any has moved.
        std::vector<CProvince*> taken;
        for (CProvince* province : receiver.GetControlledProvinces())
            if (PeaceGoalWithinActorsReach(*province, actor))
                taken.push_back(province);
        // Only the controller changes. The receiver stays owner, so a demand option of the same
        // type can still find this land by its owner.
        for (CProvince* province : taken)
            province->ChangeController(m_Actor, now, true, false, false);
        RebuildAreaGroups();
    }
    else
        PeaceGoalLogNullActor("the exile's land", m_Receiver);
    receiver.SetGovernmentInExile(true);
}

std::vector<CProvince*> CWarGoal::CollectDemandedRegion() const
{
    std::vector<CProvince*> demanded;
    // The empty list makes the transfer answer false, so the goal goes on without this option.
    if (m_Region == nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "CB error: po_demand_region has no specified region for CB type "
                                << m_Type->GetLocalisedName() << std::endl;
        return demanded;
    }
    const CCurrentGameState& state = CCurrentGameState::Get();
    // Provinces of the region that belong to a third country are left out, as are ids without a
    // province.
    for (const int id : m_Region->GetProvinceIter())
        if (CProvince* province = state.GetProvince(id))
            if (province->GetOwner().GetIndex() == m_Receiver.GetIndex())
                demanded.push_back(province);
    return demanded;
}

std::vector<CProvince*> CWarGoal::CollectDemandedProvinces() const
{
    std::vector<CProvince*> demanded;
    const CCountry* receiver = m_Receiver.GetCountry();
    if (receiver == nullptr)
        return demanded;
    // One scope serves all provinces, with only its province replaced each time round. Nothing is
    // transferred inside the loop, which walks the receiver's own list.
    CEventScope root(0, nullptr);
    root.SetCountry(m_Actor);
    CEventScope scope(0, nullptr);
    scope.SetCountry(m_Receiver);
    scope.SetRoot(&root);
    for (CProvince* province : receiver->GetOwnedProvinces())
    {
        scope.SetProvince(province->GetProvinceID());
        if (m_Type->GetAllowedProvince().IsTrue(scope))
            demanded.push_back(province);
    }
    return demanded;
}

void CWarGoal::ShowSurrenderMessage() const
{
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountryTag& local = state.GetLocalTag();
    CMessage::CTextValues values;
    if (CCountry* player = local.GetCountry())
        values = player->UpdateTextParameters();
    values.emplace_back("AGRESSOR", m_Actor.GetName());
    values.emplace_back("TARGET", m_Receiver.GetName());
    values.emplace_back("WARGOAL", GetTypeName());
    // The wording for an onlooker is the default. The IsValid tests keep it for a local tag that
    // is not valid, even if that tag equals one side of the goal.
    const char* type = MESSAGE_THEYSURRENDER;
    if (local.IsValid() && local == m_Receiver)
        type = MESSAGE_WESURRENDER;
    else if (local.IsValid() && local == m_Actor)
        type = MESSAGE_THEYSURRENDERUS;
    // Read after the other steps, so the message points to the acting capital they left the
    // receiver with.
    const CCountry* receiver = m_Receiver.GetCountry();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(type), std::move(values),
                     receiver != nullptr ? FindMessageProvince(receiver->GetActingCapital()) : nullptr, {}, {},
                     m_Receiver);
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}
