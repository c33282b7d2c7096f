// The daily upkeep of a status, and the use and loss of casus belli.

#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "messagehandler/game_message.h"
#include "text/localised_text.h"
#include "text/text_format.h"

namespace
{
bool IsLocalPlayer(const CCountryTag& tag)
{
    const CCountryTag& local = CCurrentGameState::Get().GetLocalTag();
    return local.IsValid() && local == tag;
}

int CapitalOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? country->GetCapital() : 0;
}

int ActingCapitalOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? country->GetActingCapital() : 0;
}

// Built before the alignment is detached, while its faction is still known.
void PostAlignmentExpiry(const CAlign& alignment)
{
    const CCountry* second = alignment.GetSecond().GetCountry();
    CLocalisedText action("DIPLOEXPIRE_ALIGN");
    action.SetParameter("FACTION", second != nullptr ? second->GetFaction().GetName() : std::string());
    SGameMessage message;
    message.m_Type = "DIPLOEXPIRE";
    message.AddValue("ACTOR", alignment.GetFirst().GetName());
    message.AddValue("RECIPIENT", alignment.GetSecond().GetName());
    message.AddValue("ACTION", action.Format(GetCurrentTextFormat()));
    message.m_TextKey = "open_diplomacy";
    message.m_Location = CapitalOf(alignment.GetSecond());
    message.m_First = alignment.GetFirst();
    message.m_Second = alignment.GetSecond();
    message.m_ShownBy = SGameMessage::SHOWN_BY_SHELL;
    message.m_Action = SGameMessage::ACTION_SHELL;
    GetMessagePoster().Post(message);
}

// Every player hears of it: the partner X's player, Y's player, and the others.
void PostAllianceExpiry(const CCountryTag& partner, const CCountryTag& target)
{
    SGameMessage message;
    if (IsLocalPlayer(partner))
    {
        message.m_Type = "MILALLWEBAN";
        message.m_Location = ActingCapitalOf(target);
    }
    else
    {
        message.m_Type = IsLocalPlayer(target) ? "MILALLBAN" : "MILALLBANOTHER";
        message.m_Location = ActingCapitalOf(partner);
    }
    message.AddValue("ACTOR", partner.GetName());
    message.AddValue("RECIPIENT", target.GetName());
    message.AddValue("MESSENGER", GetLocalisedText("MESSAGE_HEAD_CHAN"));
    message.m_First = partner;
    message.m_Second = target;
    message.m_Action = SGameMessage::ACTION_GO_TO_LOCATION;
    GetMessagePoster().Post(message);
}

void PostCasusBelliLost(const CCasusBelli& casusBelli)
{
    SGameMessage message;
    message.m_Type = "WELOSECB";
    message.AddValue("ENEMY", casusBelli.GetSecond().GetName());
    message.AddValue("CASUS", casusBelli.GetCasusBelliType().GetLocalisedName());
    message.m_Location = CapitalOf(casusBelli.GetSecond());
    message.m_First = casusBelli.GetFirst();
    message.m_Second = casusBelli.GetSecond();
    GetMessagePoster().Post(message);
}
} // namespace

void CDiplomacyStatus::UpdateRelations()
{
    CDiplomacy& diplomacy = CCurrentGameState::Get().GetDiplomacy();

    // Lapsed casus belli go silently, without a detach.
    const bool outer = !m_CasusBelli.IsIterating();
    m_CasusBelli.SetIterating(true);
    for (auto node = m_CasusBelli.GetHead(); node != nullptr; node = node->GetNext())
    {
        CCasusBelli* casusBelli = node->GetValue();
        if (node->IsRemoved() || !casusBelli->IsExpired())
            continue;
        m_CasusBelli.RemoveNode(node);
        diplomacy.RemoveRelation(casusBelli);
        delete casusBelli;
    }
    if (outer)
        m_CasusBelli.PurgeRemoved();

    if (m_Influence != nullptr && m_Influence->IsExpired())
        diplomacy.EndRelation(m_Influence);

    if (CAlign* alignment = m_Alignment; alignment != nullptr && alignment->IsExpired())
    {
        diplomacy.RemoveRelation(alignment);
        if (IsLocalPlayer(alignment->GetFirst()))
            PostAlignmentExpiry(*alignment);
        alignment->Detach();
        delete alignment;
    }

    // Only the guaranteed country's side ends a guarantee.
    if (m_Guarantee != nullptr && m_Guarantee->GetFirst() == m_Target && m_Guarantee->IsExpired())
        diplomacy.EndRelation(m_Guarantee);

    if (m_Pact != nullptr && m_Pact->IsExpired())
        diplomacy.EndRelation(m_Pact);

    if (m_Alliance != nullptr && m_Alliance->IsExpired())
    {
        const CCountryTag partner = m_Alliance->GetFirst() == m_Target ? m_Alliance->GetSecond()
                                                                       : m_Alliance->GetFirst();
        diplomacy.EndRelation(m_Alliance);
        PostAllianceExpiry(partner, m_Target);
    }
}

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
    for (int index = 1; index < types.GetCount(); ++index)
        if (CanUseCasusBelli(index, status, actor, target))
            return true;
    return false;
}

bool IsAlwaysCasusBelliType(int typeIndex)
{
    return CCasusBelliTypeDataBase::GetInstance().GetByIndex(typeIndex).IsAlways();
}

void LoseCasusBelli(CCasusBelli& casusBelli, CDiplomacyStatus& status, bool notify)
{
    const CCountry* target = casusBelli.GetSecond().GetCountry();
    if (notify && casusBelli.GetCasusBelliType().IsDefined() && IsLocalPlayer(casusBelli.GetFirst()) &&
        CCurrentGameState::Get().IsGameRunning() && target != nullptr && target->Exists())
        PostCasusBelliLost(casusBelli);
    status.RemoveCasusBelli(&casusBelli);
}

void AddCasusBelliFor(const CCountryTag& target, const CCountryTag& holder)
{
    if (holder == target)
        return;
    auto* casusBelli = new CCasusBelli;
    casusBelli->SetFirst(holder);
    casusBelli->SetSecond(target);
    casusBelli->SetStartDate(CCurrentGameState::Get().GetDate());
    CCurrentGameState::Get().GetDiplomacy().AddRelation(casusBelli);
}
