// The daily upkeep of a status, and the use and loss of casus belli.

#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/faction.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "text/localised_text.h"
#include "text/text_format.h"

namespace
{
// Null when the country is missing, in which case the message is built without a location.
CProvince* CapitalOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? FindMessageProvince(country->GetCapital()) : nullptr;
}

// The acting capital instead of the nominal one, used by the alliance message; the other messages
// here point to CapitalOf.
CProvince* ActingCapitalOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? FindMessageProvince(country->GetActingCapital()) : nullptr;
}

// Built before the alignment is detached, while its faction is still known.
void PostAlignmentExpiry(const CAlign& alignment)
{
    const CCountry* second = alignment.GetSecond().GetCountry();
    // The action text is formatted on its own first and then put into the outer message as its
    // ACTION parameter. The faction name is empty when the second country is missing.
    CLocalisedText action("DIPLOEXPIRE_ALIGN");
    action.SetParameter("FACTION", second != nullptr ? second->GetFaction().GetName() : std::string());
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(MESSAGE_DIPLOEXPIRE),
                     {{"ACTOR", alignment.GetFirst().GetName()},
                      {"RECIPIENT", alignment.GetSecond().GetName()},
                      {"ACTION", action.Format(GetCurrentTextFormat())}},
                     CapitalOf(alignment.GetSecond()), "open_diplomacy", {}, alignment.GetFirst(), alignment.GetSecond());
    ShowMessage(handler, CCurrentGameState::Get().GetInGameIdler(), &CPlayerScreen::GoToMessageSubject,
                std::move(message));
}

// Every player hears of it: the partner X's player, Y's player, and the others.
void PostAllianceExpiry(const CCountryTag& partner, const CCountryTag& target)
{
    // The defaults suit the partner's own player, who is shown the target's capital. Anyone else
    // is shown the partner's capital, with one text for the target's player and another for third
    // countries.
    const char* type = MESSAGE_MILALLWEBAN;
    CProvince* location = ActingCapitalOf(target);
    if (!IsLocalPlayerCountry(partner))
    {
        type = IsLocalPlayerCountry(target) ? MESSAGE_MILALLBAN : MESSAGE_MILALLBANOTHER;
        location = ActingCapitalOf(partner);
    }
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(type),
                     {{"ACTOR", partner.GetName()},
                      {"RECIPIENT", target.GetName()},
                      {"MESSENGER", GetLocalisedText("MESSAGE_HEAD_CHAN")}},
                     location, {}, {}, partner, target);
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}

void PostCasusBelliLost(const CCasusBelli& casusBelli)
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(MESSAGE_WELOSECB),
                     {{"ENEMY", casusBelli.GetSecond().GetName()},
                      {"CASUS", casusBelli.GetCasusBelliType().GetLocalisedName()}},
                     CapitalOf(casusBelli.GetSecond()), {}, {}, casusBelli.GetFirst(), casusBelli.GetSecond());
    // The class is named explicitly because a null member pointer carries no type for template
    // deduction. The message has no go-to step.
    ShowMessage<CMessageHandler>(handler, &handler, nullptr, std::move(message));
}
} // namespace

void CDiplomacyStatus::UpdateRelations()
{
    CDiplomacy& diplomacy = CCurrentGameState::Get().GetDiplomacy();

    // Lapsed casus belli go silently, without a detach.
    const bool outer = !m_CasusBelli.IsIterating();
    // The walk still calls GetNext on a node after RemoveNode, so removed nodes must stay in the
    // list until the purge. An outer walk may already be in progress, which is why the earlier
    // state is remembered first.
    m_CasusBelli.SetIterating(true);
    for (auto node = m_CasusBelli.GetHead(); node != nullptr; node = node->GetNext())
    {
        CCasusBelli* casusBelli = node->GetValue();
        // The removed test has to come first: a node can outlive its casus belli, which is deleted
        // below, and IsExpired on it would then touch freed memory.
        if (node->IsRemoved() || !casusBelli->IsExpired())
            continue;
        // Both the list entry and the container's entry go before the delete, so neither is left
        // to be used with a dead pointer.
        m_CasusBelli.RemoveNode(node);
        diplomacy.RemoveRelation(casusBelli);
        delete casusBelli;
    }
    // Only the outermost walk purges; a nested one would free nodes that the outer walk still
    // stands on.
    if (outer)
        m_CasusBelli.PurgeRemoved();

    // CInfluence::Attach links only the second's status, so this runs on the influenced country's
    // side.
    if (m_Influence != nullptr && m_Influence->IsExpired())
        diplomacy.EndRelation(m_Influence);

    // Ended by hand because the message has to be posted between removal and detach. The local
    // pointer is needed as Detach clears the status's alignment link before the delete.
    if (CAlign* alignment = m_Alignment; alignment != nullptr && alignment->IsExpired())
    {
        diplomacy.RemoveRelation(alignment);
        if (IsLocalPlayerCountry(alignment->GetFirst()))
            PostAlignmentExpiry(*alignment);
        alignment->Detach();
        delete alignment;
    }

    // Only the guaranteed country's side ends a guarantee.
    if (m_Guarantee != nullptr && m_Guarantee->GetFirst() == m_Target && m_Guarantee->IsExpired())
        diplomacy.EndRelation(m_Guarantee);

    // Both statuses hold the same pact, so either side may end it; CNap::Detach clears both links.
    if (m_Pact != nullptr && m_Pact->IsExpired())
        diplomacy.EndRelation(m_Pact);

    if (m_Alliance != nullptr && m_Alliance->IsExpired())
    {
        // The country of the pair that is not m_Target. It is copied by value because the message
        // is posted after EndRelation, when the alliance can no longer be read.
        const CCountryTag partner = m_Alliance->GetFirst() == m_Target ? m_Alliance->GetSecond()
                                                                       : m_Alliance->GetFirst();
        diplomacy.EndRelation(m_Alliance);
        PostAllianceExpiry(partner, m_Target);
    }
}

// A type is usable when it is held or needs no holding, and in both cases it must also be valid
// for the pair. The list is not checked for expiry, so a lapsed casus belli counts until
// UpdateRelations removes it.
bool CanUseCasusBelli(int typeIndex, const CDiplomacyStatus& status, const CCountryTag& actor,
                      const CCountryTag& target)
{
    const CCasusBelliType& type = CCasusBelliTypeDataBase::GetInstance().GetByIndex(typeIndex);
    bool held = false;
    for (auto node = status.GetCasusBelli().GetHead(); node != nullptr && !held; node = node->GetNext())
        held = !node->IsRemoved() && node->GetValue()->GetTypeIndex() == typeIndex;
    return (held || type.IsAlways()) && type.IsValidFor(actor, target);
}

bool CanUseAnyCasusBelli(const CDiplomacyStatus& status, const CCountryTag& actor, const CCountryTag& target)
{
    const CCasusBelliTypeDataBase& types = CCasusBelliTypeDataBase::GetInstance();
    // Starts at 1, leaving out the type at index 0, which GetByIndex also returns for an index
    // outside the database. With fewer than two types the answer is false.
    for (int index = 1; index < types.GetCount(); ++index)
        if (CanUseCasusBelli(index, status, actor, target))
            return true;
    return false;
}

bool IsAlwaysCasusBelliType(int typeIndex)
{
    return CCasusBelliTypeDataBase::GetInstance().GetByIndex(typeIndex).IsAlways();
}

// Takes the casus belli off the status's list but neither frees it nor removes it from the
// diplomacy container; that stays with the caller. The message needs all of the conditions: a
// defined type, the local player as holder, a running game and a target that still exists.
void LoseCasusBelli(CCasusBelli& casusBelli, CDiplomacyStatus& status, bool notify)
{
    const CCountry* target = casusBelli.GetSecond().GetCountry();
    if (notify && casusBelli.GetCasusBelliType().IsDefined() && IsLocalPlayerCountry(casusBelli.GetFirst()) &&
        CCurrentGameState::Get().IsGameRunning() && target != nullptr && target->Exists())
        PostCasusBelliLost(casusBelli);
    status.RemoveCasusBelli(&casusBelli);
}

// The target comes first in the parameters, but in the relation the holder is the first and the
// target the second. A country gets none against itself.
void AddCasusBelliFor(const CCountryTag& target, const CCountryTag& holder)
{
    if (holder == target)
        return;
    auto* casusBelli = new CCasusBelli;
    casusBelli->SetFirst(holder);
    casusBelli->SetSecond(target);
    casusBelli->SetStartDate(CCurrentGameState::Get().GetDate());
    // Tags and date are set before this call, because attaching finds the status through both
    // tags. The container owns the object from here on, so it must not be deleted by this
    // function.
    CCurrentGameState::Get().GetDiplomacy().AddRelation(casusBelli);
}
