// The automation command of the country screens.

#include "commands/set_automation_command.h"

#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "net/session.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <algorithm>

namespace
{
// Tells an unknown id by null, where FindHumanPlayer in Execute gives a reference to be tested
// with IsNull. The pointer aims into the player list, so it must not be kept past a change to that
// list.
const CHumanPlayer* FindPlayer(int id)
{
    const std::vector<CHumanPlayer>& players = CCurrentGameState::GetInstance().GetHumanPlayers();
    const auto it =
        std::find_if(players.begin(), players.end(), [id](const CHumanPlayer& player) { return player.GetId() == id; });
    return it != players.end() ? &*it : nullptr;
}
} // namespace

// The entry is dropped to 0 for fields that do not use it. WriteMembers leaves the index out for
// those fields and a reader starts from 0, so the sent and the received command hold the same
// values.
CSetAutomationCommand::CSetAutomationCommand(EField field, int entry, int value)
    : m_Field(field), m_Entry(field == FIELD_ENTRY || field == FIELD_SLIDER_LOCK ? entry : 0), m_Value(value)
{
}

void CSetAutomationCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_type, m_Field);
    if (m_Field == FIELD_ENTRY || m_Field == FIELD_SLIDER_LOCK)
        writer.WriteInt(TOKEN_index, m_Entry);
    writer.WriteInt(TOKEN_value, m_Value);
}

bool CSetAutomationCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    // The field is held as a plain int, so a number outside EField can be read here and is refused
    // later by IsInRange.
    case TOKEN_type: reader.ReadInt(m_Field); return true;
    case TOKEN_index: reader.ReadInt(m_Entry); return true;
    case TOKEN_value: reader.ReadInt(m_Value); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

// Shared by IsValid and Execute, so both apply the same limits. The entry is looked at only for
// the two fields that carry one.
bool CSetAutomationCommand::IsInRange(int field, int entry, int value)
{
    switch (field)
    {
    case FIELD_ENTRY:
        return entry >= 0 && entry < CHumanPlayer::AUTOMATION_COUNT &&
               entry != CHumanPlayer::AUTOMATION_NUMBER_ENTRY && (value == 0 || value == 1);
    case FIELD_SLIDERS:
    case FIELD_RESEARCH_SLIDERS: return value >= 0 && value < SLIDER_LEVEL_COUNT;
    case FIELD_TRADE: return value == 0 || value == 1;
    case FIELD_SLIDER_LOCK: return entry >= 0 && entry < PRODUCTION_SLIDER_COUNT && (value == 0 || value == 1);
    default: return false;
    }
}

bool CSetAutomationCommand::IsValid() const
{
    const CHumanPlayer* player = FindPlayer(GetSender());
    if (player == nullptr || player->IsNull() || !IsInRange(m_Field, m_Entry, m_Value))
        return false;
    // The slider lock alone is stored in the country instead of the player's record, so it alone
    // needs the country to exist.
    return m_Field != FIELD_SLIDER_LOCK || player->GetCountry().GetCountry() != nullptr;
}

void CSetAutomationCommand::Execute()
{
    CHumanPlayer& player = CCurrentGameState::GetInstance().FindHumanPlayer(GetSender());
    if (player.IsNull() || !IsInRange(m_Field, m_Entry, m_Value))
        return;
    // Stored before the AI and the screen are told, so that they work from the new value.
    Store(player);
    // A lock changes nothing the screen shows but the slider it came from.
    if (m_Field == FIELD_SLIDER_LOCK)
        return;
    // Without a session, or on another player's machine, the stored value is the whole effect.
    const CSession* session = GetGameSession();
    if (session != nullptr && session->GetMachineId() == player.GetId())
        ApplyOnPlayersMachine(player);
}

void CSetAutomationCommand::Store(CHumanPlayer& player) const
{
    switch (m_Field)
    {
    case FIELD_ENTRY: player.SetAutomation(m_Entry, m_Value); break;
    case FIELD_SLIDERS: player.SetSliderAutomation(m_Value); break;
    case FIELD_RESEARCH_SLIDERS:
        player.SetResearchSliderAutomation(m_Value);
        // The list entry knows only on and off: level 3 is stored as 3 for the sliders and as 1
        // here, level 0 as 0 in both.
        player.SetAutomation(TECHNOLOGY_AUTOMATION_ENTRY, m_Value != 0 ? 1 : 0);
        break;
    case FIELD_TRADE: player.SetTradeAutomation(m_Value == 1); break;
    case FIELD_SLIDER_LOCK:
        // Execute does not repeat IsValid's test for the country, so a lock for a country that is
        // no longer found is dropped here.
        if (CCountry* country = player.GetCountry().GetCountry())
            country->SetSliderLock(m_Entry, m_Value);
        break;
    default: break;
    }
}

// The ministers exist only where the player sits: the other machines keep
// the record alone.
void CSetAutomationCommand::ApplyOnPlayersMachine(const CHumanPlayer& player) const
{
    const int country = player.GetCountry().GetIndex();
    // Index 0 stands for no country, so no AI is looked for. The view below is refreshed even
    // then, and also when the country has no AI.
    if (country != 0)
        if (COrvAI* ai = CCurrentGameState::GetInstance().FindAI(country))
            ai->ApplyAutomation();
    CPlayerScreen::GetCurrent().RefreshCountryView(false);
}
