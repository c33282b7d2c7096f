// The minister and law commands.

#include "commands/minister_law_commands.h"

#include "commands/command_members.h"
#include "commands/government_commands.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "gamestate/session_door.h"
#include "institutions/government_position.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "net/session.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/writer.h"
#include "units/construction.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
// The highest consumer-goods need a law change is charged on, thousandths.
constexpr std::int64_t LAW_COST_NEED_CAP = 30000;

// The validity test comes first so that a machine without a country of its own answers false even
// when the given tag is invalid too.
bool IsLocalCountry(const CCountryTag& tag)
{
    const CCountryTag& local = CCurrentGameState::Get().GetLocalTag();
    return local.IsValid() && local == tag;
}

// The first white colour code becomes blue.
std::string LawCommandDescription(const CLaw& law)
{
    std::string text = law.GetDescription();
    // The W ends the hex escape because it is no hex digit; a letter from A to F there would be
    // read as part of the number. The search is for the single byte A7 followed by W.
    const std::size_t at = text.find("\xA7W");
    if (at != std::string::npos)
        text[at + 1] = 'b';
    return text;
}

// Whether this machine speaks for the country: the machine of the human
// player who holds it, or the keeper of time for one no human holds.
bool LawCommandControlledHere(const CCountryTag& tag, const CSession& session)
{
    // Remembers that some other human holds the country, which rules out the fallback to the
    // keeper of time.
    bool held = false;
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
    {
        if (player.IsNull() || player.GetCountry().GetIndex() != tag.GetIndex())
            continue;
        // The loop goes on past a holder with another id, because several players may hold one
        // country. If players 1 and 3 share it, machine 3 marks it held at the first and returns
        // true at the second.
        if (player.GetId() == session.GetMachineId())
            return true;
        held = true;
    }
    // With a human holder elsewhere this is false even on the machine with authority, so the two
    // don't both speak for the country.
    return !held && session.HasAuthority();
}
} // namespace

CChangeMinisterCommand::CChangeMinisterCommand(const CCountryTag& country, CMinister* minister,
                                               CGovernmentPosition* position)
    : m_Country(country), m_Minister(minister), m_Position(position)
{
}

void CChangeMinisterCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteMemberName(TOKEN_id);
    // The minister travels as an id and the position as an index, which the reader resolves to its
    // own objects. Missing ones are written as a default id and as -1, so the keys are always
    // present.
    writer.WriteId(m_Minister != nullptr ? m_Minister->GetId() : CID());
    writer.WriteNewline();
    writer.WriteInt(TOKEN_position, m_Position != nullptr ? m_Position->GetIndex() : -1);
    WriteCountryMember(writer, TOKEN_country, m_Country);
}

bool CChangeMinisterCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id:
    {
        CID id;
        reader.ReadId(id);
        // The result may be null when the id resolves to nothing here; IsValid and Execute test
        // for it before using the minister.
        m_Minister = CRef<CMinister>::Resolve(id);
        return true;
    }
    case TOKEN_position:
    {
        int index = -1;
        reader.ReadInt(index);
        m_Position = CGovernmentPositionDataBase::GetInstance().GetAt(index);
        return true;
    }
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChangeMinisterCommand::IsValid() const
{
    const CCountry* country = m_Country.IsValid() ? m_Country.GetCountry() : nullptr;
    // The null tests must stay ahead of the calls through the same pointers. The last condition
    // lets a position that isn't changeable be filled only while it has no valid minister: once
    // one sits there, further appointments are refused.
    return country != nullptr && SenderControls(*this, m_Country) && m_Minister != nullptr &&
           m_Minister->IsValid() && m_Position != nullptr && m_Position->IsValid() &&
           country->GetPossibleMinisters().Contains(m_Minister) && m_Minister->CanTakePosition(*m_Position) &&
           (m_Position->IsChangeable() || !country->GetMinister(m_Position->GetIndex()).IsValid());
}

void CChangeMinisterCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || m_Minister == nullptr || m_Position == nullptr)
        return;
    country->SetMinister(m_Position->GetIndex(), *m_Minister);
    // The appointment above applies on every machine that executes the command; the message is for
    // the country's own player alone.
    if (!IsLocalCountry(m_Country))
        return;
    CMessage::CTextValues values{{"MINISTERNAME", m_Minister->GetMinisterName()},
                                 {"PERSONALITY_DESC", m_Minister->GetPersonality(*m_Position).GetTooltip()},
                                 {"POSITION", m_Position->GetName()}};
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage<CMessageHandler>(handler, &handler, nullptr,
                                 CMessage(handler.GetMessageType(MESSAGE_MINISTER_APPOINTED), std::move(values),
                                          nullptr, {}, {}, m_Country));
}

CChangeLawCommand::CChangeLawCommand(CLaw* law, CLawGroup* group, bool costs, bool postMessage,
                                     const CCountryTag& country)
    : m_Country(country), m_Law(law), m_Group(group)
{
    // Peek allows for there being no game state, so a command can be built outside a game. Both
    // flags are then false whatever the caller asked for, as they are while the game isn't
    // running.
    const CCurrentGameState* state = CCurrentGameState::Peek();
    const bool inGame = state != nullptr && state->IsGameRunning();
    m_Costs = inGame && costs;
    m_PostMessage = inGame && postMessage;
}

void CChangeLawCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_law, m_Law != nullptr ? m_Law->GetIndex() : -1);
    writer.WriteInt(TOKEN_position, m_Group != nullptr ? m_Group->GetIndex() : -1);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteBool(TOKEN_is_law_change_costs, m_Costs);
    writer.WriteBool(TOKEN_postMessage, m_PostMessage);
}

bool CChangeLawCommand::ReadMember(CReader& reader, int token)
{
    // One variable serves both index keys. It starts at -1 on each call, the same value
    // WriteMembers uses for a missing law or group.
    int index = -1;
    switch (token)
    {
    case TOKEN_law:
        reader.ReadInt(index);
        m_Law = CLawDataBase::GetInstance().GetLaw(index);
        return true;
    case TOKEN_position:
        reader.ReadInt(index);
        m_Group = CLawDataBase::GetInstance().GetLawGroup(index);
        return true;
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_is_law_change_costs: reader.ReadBool(m_Costs); return true;
    case TOKEN_postMessage: reader.ReadBool(m_PostMessage); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChangeLawCommand::IsValid() const
{
    const CCountry* country = m_Country.IsValid() ? m_Country.GetCountry() : nullptr;
    // Law and group arrive as separate indices and could disagree. They must match because Execute
    // stores the law under the group's index.
    if (country == nullptr || !SenderControls(*this, m_Country) || m_Law == nullptr || !m_Law->IsValid() ||
        m_Group == nullptr || !m_Group->IsValid() || m_Law->GetGroup() != m_Group || !m_Law->ValidFor(m_Country))
        return false;
    // Money equal to the cost is enough. The cost comes from the same function that Execute uses,
    // so test and charge follow one formula.
    return !CostsHere() || country->GetPool().GetRaw(GOODS_MONEY) >= GetLawChangeCostRaw(*country, *m_Law);
}

// Whether a change costs is this machine's to decide, from its own state, as
// the constructor does: a flag from the sender could take a law for free.
bool CChangeLawCommand::CostsHere()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->IsGameRunning();
}

std::int64_t CChangeLawCommand::GetLawChangeCostRaw(const CCountry& country, const CLaw& law)
{
    // Only countries held by a human pay; for the others a change is free.
    if (!GetCountryGameState().IsHuman(country.GetTag().GetIndex()))
        return 0;
    // The need is held between 0 and the cap before it multiplies the law's cost. A cost of 2500
    // and a need of 12000 give 30000, that is 30.0 money; a need of 45000 counts as 30000 and
    // gives 75000.
    const std::int64_t need = std::clamp<std::int64_t>(
        distribution::ToThousandths(country.GetProductionSlider(PRODUCTION_SLIDER_CONSUMER_GOODS).GetNeeded()), 0,
        LAW_COST_NEED_CAP);
    return std::int64_t{law.GetCost().GetRaw()} * need / 1000;
}

// The order carries the result: the price is taken first, the law set and paid for, the modifiers
// renewed, and only then are construction costs, strength and organisation brought into line with
// them.
void CChangeLawCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || m_Law == nullptr || m_Group == nullptr)
        return;
    // Worked out before SetLaw, so the price rests on the consumer-goods need under the old law,
    // as it did in IsValid. The money isn't tested again here; that check belongs to IsValid.
    const std::int64_t cost = CostsHere() ? GetLawChangeCostRaw(*country, *m_Law) : 0;
    country->SetLaw(m_Group->GetIndex(), *m_Law);
    if (cost != 0)
        country->GetPool().AddRaw(GOODS_MONEY, -cost);
    if (m_PostMessage && IsLocalCountry(m_Country))
        ShowLawMessage(*country);
    country->UpdateModifiers();
    // Has to follow UpdateModifiers, so that the constructions are priced with the modifiers of
    // the new law.
    for (const std::unique_ptr<CConstruction>& construction : country->GetConstructions())
        construction->RecalculateCost();
    // A factor of 1000 is 1.0: the manpower of the cut strength comes back in full, apart from
    // rounding.
    ReturnExcessStrength(*country, 1000);
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            // A negative maximum counts as 0, so organisation is never set below zero.
            const std::int64_t maximum =
                std::max<std::int64_t>(subUnit->GetMaxOrganisation(false, false).GetRaw(), 0);
            // Organisation is only lowered, and nothing is refunded for it. With a maximum of
            // 30000, a sub-unit at 42000 drops to 30000 and one at 20000 keeps its value.
            if (maximum < subUnit->GetOrganisation().GetRaw())
                subUnit->SetOrganisation(SaturatedRaw(maximum));
        }
}

// Relies on Execute having tested the law and the group for null. All texts come from these two,
// so the country parameter stays unnamed.
void CChangeLawCommand::ShowLawMessage(const CCountry&) const
{
    CMessage::CTextValues values{{"LAWNAME", m_Law->GetName()},
                                 {"DESC", LawCommandDescription(*m_Law)},
                                 {"EFFECT", m_Law->GetTooltip()},
                                 {"POSITION", m_Group->GetName()}};
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage<CMessageHandler>(handler, &handler, nullptr,
                                 CMessage(handler.GetMessageType(MESSAGE_LAW_APPOINTED), std::move(values), nullptr,
                                          {}, {}, m_Country));
}

// May be called on several machines at once: each asks whether it speaks for the country, and the
// others leave without posting, which keeps the same replacement from being sent by all of them.
void PostLawReplacements(const CCountry& country)
{
    CSession* session = GetGameSession();
    if (session == nullptr || !LawCommandControlledHere(country.GetTag(), *session))
        return;
    // The laws don't change here but when the posted commands execute. The group is taken from the
    // law itself, so the match that IsValid demands holds. Both flags are requested, though the
    // constructor clears them while no game is running.
    for (CLaw* law : country.FindLawReplacements())
        session->PostCommand(std::make_unique<CChangeLawCommand>(law, law->GetGroup(), true, true, country.GetTag()));
}
