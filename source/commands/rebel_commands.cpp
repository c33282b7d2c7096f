// The rebel and underground commands.

#include "commands/rebel_commands.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "map/province.h"
#include "map/rebel_faction.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/writer.h"

// Turns orders about undergrounds, exile revolts and rebel acceptance into changes of provinces,
// countries and game settings. WriteMembers and ReadMember mirror each other key by key, and a key
// that a command does not know goes on to the base class. IsValid checks the sender and the
// target. The province commands store an id, not a pointer, so their Execute methods look the
// province up again. FindCommandProvince is the first step of those look-ups: an id of 0 or below,
// or no game state, gives null before GetProvince is asked.
CProvince* FindCommandProvince(std::int32_t id)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return id > 0 && state != nullptr ? state->GetProvince(id) : nullptr;
}

template <class TDerived, int TOKEN>
void TUndergroundProvinceCommand<TDerived, TOKEN>::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_province, m_Province);
}

template <class TDerived, int TOKEN>
bool TUndergroundProvinceCommand<TDerived, TOKEN>::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_province)
        return CCommand::ReadMember(reader, token);
    reader.ReadInt(m_Province);
    return true;
}

// Gives two results: the runner as the return value and the province through the reference. The
// province is written before the runner is checked, so it can be non-null while the return value
// is null. Callers therefore test the return value first and use the province only after that.
template <class TDerived, int TOKEN>
CCountry* TUndergroundProvinceCommand<TDerived, TOKEN>::FindRunner(CProvince*& province) const
{
    province = FindCommandProvince(m_Province);
    if (province == nullptr)
        return nullptr;
    const CCountryTag& runner = province->GetUndergroundOwner();
    // The tag is tested first, so a province without a valid underground owner stops here and
    // SenderControls is not asked.
    if (!runner.IsValid() || !SenderControls(*this, runner))
        return nullptr;
    return runner.GetCountry();
}

// The member bodies stand in this source file, so they are instantiated here for both spawn
// commands and other source files can link against them.
template class TUndergroundProvinceCommand<CSpawnPartisanCommand, TOKEN_spawn_partisan>;
template class TUndergroundProvinceCommand<CSpawnUndergroundCommand, TOKEN_spawn_underground>;

bool CSpawnPartisanCommand::IsValid() const
{
    CProvince* province = nullptr;
    const CCountry* runner = FindRunner(province);
    return runner != nullptr && runner->CanSpawnPartisans(*province);
}

void CSpawnPartisanCommand::Execute()
{
    CProvince* province = nullptr;
    if (CCountry* runner = FindRunner(province))
        runner->SpawnPartisans(*province);
}

bool CSpawnUndergroundCommand::IsValid() const
{
    CProvince* province = nullptr;
    const CCountry* runner = FindRunner(province);
    return runner != nullptr && runner->CanSpreadUnderground(*province);
}

void CSpawnUndergroundCommand::Execute()
{
    CProvince* province = nullptr;
    // The runner serves only as a gate, since the province does the spreading itself. A non-null
    // runner also means that province has been set.
    if (FindRunner(province) != nullptr)
        province->SpreadUnderground();
}

bool CSpawnFullRevoltCommand::IsValid() const
{
    // An invalid tag becomes null here, and the null test below then ends the check before control
    // or exile is asked about.
    const CCountry* country = GetCountry().IsValid() ? GetCountry().GetCountry() : nullptr;
    return country != nullptr && SenderControls(*this, GetCountry()) && country->IsGovernmentInExile();
}

void CSpawnFullRevoltCommand::Execute()
{
    if (CCountry* country = GetCountry().GetCountry())
        country->RiseUndergrounds();
}

CChangeUndergroundMission::CChangeUndergroundMission(std::int32_t province, std::int32_t action)
    : m_Province(province), m_Action(action)
{
}

void CChangeUndergroundMission::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_type, m_Action);
    writer.WriteInt(TOKEN_target, m_Province);
}

bool CChangeUndergroundMission::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_type: m_Action = ReadDecimalMember(reader); return true;
    case TOKEN_target: reader.ReadInt(m_Province); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChangeUndergroundMission::IsValid() const
{
    const CProvince* province = FindCommandProvince(m_Province);
    // The upper bound is exclusive: valid actions run from 0 to MAX_UNDERGROUND_ACTION - 1. Both
    // ends are tested because ReadMember stores the value without a range check.
    if (province == nullptr || m_Action < 0 || m_Action >= MAX_UNDERGROUND_ACTION)
        return false;
    const CCountryTag& runner = province->GetUndergroundOwner();
    return runner.IsValid() && SenderControls(*this, runner);
}

int CChangeUndergroundMission::GetControllingCountry() const
{
    const CProvince* province = FindCommandProvince(m_Province);
    return province != nullptr ? province->GetUndergroundOwner().GetIndex() : 0;
}

void CChangeUndergroundMission::Execute()
{
    CProvince* province = FindCommandProvince(m_Province);
    if (province == nullptr)
        return;
    // The action is stored before the marker is refreshed, so the refresh comes after the change.
    // Without a player screen the action still changes and only the refresh is skipped.
    province->SetUnderGroundAction(m_Action);
    if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
        view->RefreshUndergroundMarker(*province);
}

CExecuteRebelAcceptanceCommand::CExecuteRebelAcceptanceCommand() : m_Scope(0, nullptr)
{
}

CExecuteRebelAcceptanceCommand::CExecuteRebelAcceptanceCommand(const CEventScope& scope) : m_Scope(scope)
{
    m_Scope.MakeRoot();
}

// Written out because a defaulted copy constructor would copy m_Scope without calling MakeRoot on
// the copy. The constructor from a CEventScope makes the same call for the same member.
CExecuteRebelAcceptanceCommand::CExecuteRebelAcceptanceCommand(const CExecuteRebelAcceptanceCommand& other)
    : TCommand(other), m_Scope(other.m_Scope)
{
    m_Scope.MakeRoot();
}

void CExecuteRebelAcceptanceCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteObjectMember(TOKEN_scope, m_Scope);
}

bool CExecuteRebelAcceptanceCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_scope)
        return CCommand::ReadMember(reader, token);
    reader.ReadBlock(m_Scope);
    return true;
}

bool CExecuteRebelAcceptanceCommand::IsValid() const
{
    const CCountryTag& country = m_Scope.GetCountry();
    return IsSentByHost() && CRef<CRebelFaction>::Resolve(m_Scope.GetRebelFaction()) != nullptr &&
           country.IsValid() && country.GetCountry() != nullptr;
}

void CExecuteRebelAcceptanceCommand::Execute()
{
    const CRebelFaction* faction = CRef<CRebelFaction>::Resolve(m_Scope.GetRebelFaction());
    CCountry* country = m_Scope.GetCountry().GetCountry();
    if (faction == nullptr || country == nullptr)
        return;
    CMessage::CTextValues values;
    values.emplace_back("COUNTRY", m_Scope.GetCountry().GetName());
    values.emplace_back("REBELS", std::string(faction->GetName()));
    // The local country selects only the message type. The stamp at the end does not depend on it,
    // so the change to the country is the same whichever message is shown.
    const bool ours = CCurrentGameState::Get().GetLocalTag() == m_Scope.GetCountry();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage<CMessageHandler>(
        handler, &handler, nullptr,
        CMessage(handler.GetMessageType(ours ? MESSAGE_REBELACCEPTANCEUS : MESSAGE_REBELACCEPTANCEOTHER),
                 std::move(values), nullptr, {}, {}, m_Scope.GetCountry()));
    country->StampRebelAcceptance();
}

void CSetAlwaysSpawnPartisans::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteBool(TOKEN_value, m_On);
}

bool CSetAlwaysSpawnPartisans::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_value)
        return CCommand::ReadMember(reader, token);
    reader.ReadBool(m_On);
    return true;
}

void CSetAlwaysSpawnPartisans::Execute()
{
    CCurrentGameState::Get().GetGamePlaySettings().SetAlwaysSpawnPartisans(m_On);
}
