// The daily upkeep of the influence a country holds on others, and the end
// of an influence with the message to the players concerned.

#include "country/country.h"

#include "country/country_database.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "text/localised_text.h"

namespace
{
std::int32_t DiplomacyDefineRaw(EDiplomacyDefine define)
{
    return CDefines::GetInstance().Get(define).GetRaw();
}

// True when the influenced country's record towards the influencer holds an
// influence.
bool IsInfluencing(const CCountry& influencer, const CCountry& influenced)
{
    const CDiplomacyStatus* status = influenced.GetRelation(influencer.GetTag().GetIndex());
    return status != nullptr && status->GetInfluence() != nullptr;
}

// The whole days an influence takes to change, or "UNLIMITED" below 0.
std::string InfluenceDaysText()
{
    const std::int32_t days = DiplomacyDefineRaw(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE) / 1000;
    return days < 0 ? GetLocalisedText("UNLIMITED") : std::to_string(days);
}

// The three message types of one kind of ending: ours, theirs, a third's.
struct SRelationStopTypes
{
    const char* m_Ours;
    const char* m_Theirs;
    const char* m_Others;
};

constexpr SRelationStopTypes INFLUENCE_STOP_TYPES{MESSAGE_WEINFLUENCESTOP, MESSAGE_THEYINFLUENCESTOP,
                                                  MESSAGE_OTHERINFLUENCESTOP};
constexpr SRelationStopTypes ALIGNMENT_STOP_TYPES{MESSAGE_WEALIGNSTOP, MESSAGE_THEYALIGNSTOP, MESSAGE_OTHERALIGNSTOP};

// Tells the players that the actor's influence on (or alignment towards) the
// recipient ended; the faction is the one the relation drew towards. An
// alignment's ending also names the actor's government title.
void PostRelationStop(CCountry& actor, CCountry& recipient, const CFaction& faction, const SRelationStopTypes& types,
                      bool withTitle)
{
    CCountry* local = CCurrentGameState::Get().GetLocalTag().GetCountry();
    CMessage::CTextValues values;
    if (local != nullptr)
        values = local->UpdateTextParameters();
    values.emplace_back("ACTOR", actor.GetName());
    values.emplace_back("RECIPIENT", recipient.GetName());
    values.emplace_back("MESSENGER", GetLocalisedText("MESSAGE_HEAD_CHAN"));
    if (const CStaticModifier* modifier = CStaticModifierDataBase::GetInstance().FindByName(faction.GetAlignTowardsKey()))
        values.emplace_back("VAL", ThousandthsToString(modifier->GetValue(MODIFIER_ALIGN_TOWARDS).GetRaw(), 2));
    values.emplace_back("TIME", InfluenceDaysText());
    if (withTitle)
        values.emplace_back("MONARCHTITLE", actor.GetGovernmentTitle());
    values.emplace_back("FACTION", faction.GetName());

    const char* type = types.m_Others;
    int location = actor.GetActingCapital();
    if (IsLocalPlayerCountry(actor.GetTag()))
    {
        type = types.m_Ours;
        location = recipient.GetActingCapital();
    }
    else if (IsLocalPlayerCountry(recipient.GetTag()))
        type = types.m_Theirs;
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(type), std::move(values), FindMessageProvince(location), {}, {},
                     actor.GetTag(), recipient.GetTag());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}
} // namespace

int CCountry::CalculateNumberOfActiveInfluences() const
{
    int count = 0;
    for (const CCountry* other : CCountryDataBase::GetInstance().GetCountries())
        if (other != nullptr && IsInfluencing(*this, *other))
            ++count;
    return count;
}

CFixedPoint CCountry::GetInfluenceUpkeep() const
{
    return SaturatedRaw(std::int64_t{DiplomacyDefineRaw(EDiplomacyDefine::INFLUENCE_UPKEEP)} *
                        CalculateNumberOfActiveInfluences());
}

// In database order: once the points run out, this and every later influence
// ends; the earlier ones stay.
void CCountry::PayInfluenceUpkeep()
{
    const std::int64_t upkeep = DiplomacyDefineRaw(EDiplomacyDefine::INFLUENCE_UPKEEP);
    for (CCountry* other : CCountryDataBase::GetInstance().GetCountries())
    {
        if (other == nullptr || !IsInfluencing(*this, *other))
            continue;
        const std::int64_t left = std::int64_t{m_DiploInfluence.GetRaw()} - upkeep;
        m_DiploInfluence = SaturatedRaw(std::max<std::int64_t>(left, 0));
        if (left < 0)
            EndInfluence(*other);
    }
}

// The relation leaves the game's list through its marking, so that a walk of
// the list or of the statuses in progress stays sound.
void CCountry::EndInfluence(CCountry& influenced)
{
    CDiplomacyStatus* status = influenced.GetRelation(m_Tag.GetIndex());
    if (status != nullptr && status->GetInfluence() != nullptr)
        CCurrentGameState::Get().GetDiplomacy().EndRelation(status->GetInfluence());
    if (!GetFaction().IsValid())
        return;
    PostRelationStop(*this, influenced, GetFaction(), INFLUENCE_STOP_TYPES, false);
}

// Like an influence, the alignment leaves the game's list through its marking.
void CCountry::EndAlignment(CCountry& target)
{
    CDiplomacyStatus* status = GetRelation(target.GetTag().GetIndex());
    if (status != nullptr && status->GetAlignment() != nullptr)
        CCurrentGameState::Get().GetDiplomacy().EndRelation(status->GetAlignment());
    if (!target.GetFaction().IsValid())
        return;
    PostRelationStop(*this, target, target.GetFaction(), ALIGNMENT_STOP_TYPES, true);
}
