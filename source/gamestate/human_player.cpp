// A human player of the game.

#include "gamestate/human_player.h"

#include "gamestate/current_game_state.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"

#include <utility>
#include <vector>

// Members not listed here keep their in-class defaults, so a new player has no country, is not
// primary and starts with automation number 7.
CHumanPlayer::CHumanPlayer(std::string name, int id, bool hotJoin)
    : m_Name(std::move(name)), m_Id(id), m_HotJoin(hotJoin),
      m_LastReportedDate(CCurrentGameState::GetInstance().GetDate())
{
}

int CHumanPlayer::GetAutomation(int area) const
{
    if (area < 0 || area >= AUTOMATION_COUNT)
        return 0;
    return m_Automation[static_cast<std::size_t>(area)];
}

void CHumanPlayer::SetAutomation(int area, int value)
{
    // The range is tested on the signed value before the cast, since a negative area would turn
    // into a huge index.
    if (area >= 0 && area < AUTOMATION_COUNT)
        m_Automation[static_cast<std::size_t>(area)] = value;
}

void CHumanPlayer::WriteAutomation(CWriter& writer) const
{
    std::vector<int> automation(m_Automation.begin(), m_Automation.end());
    // The number goes into a copy, so the player's own entry 5 stays untouched by saving.
    automation[AUTOMATION_NUMBER_ENTRY] = m_AutomationNumber;
    WriteIntVector(writer, TOKEN_ai, automation);
    writer.WriteBool(TOKEN_automate_trade, m_TradeAutomation);
    writer.WriteInt(TOKEN_automate_sliders, m_SliderAutomation);
    writer.WriteInt(TOKEN_automate_tech_sliders, m_ResearchSliderAutomation);
}

bool CHumanPlayer::ReadAutomationMember(CReader& reader, int token)
{
    // True means the key was taken and its value read; on false the reader has not been touched,
    // so the value is still the caller's to deal with.
    switch (token)
    {
    case TOKEN_ai: ReadAutomationList(reader, true); return true;
    case TOKEN_controller: ReadAutomationList(reader, false); return true;
    case TOKEN_automate_trade: reader.ReadBool(m_TradeAutomation); return true;
    case TOKEN_automate_sliders: reader.ReadInt(m_SliderAutomation); return true;
    case TOKEN_automate_tech_sliders: reader.ReadInt(m_ResearchSliderAutomation); return true;
    default: return false;
    }
}

void CHumanPlayer::ReadAutomationList(CReader& reader, bool checked)
{
    std::vector<int> values;
    ReadIntVector(reader, values);
    // A list of another length is no automation list: nothing is stored.
    if (values.size() != m_Automation.size())
    {
        reader.ReportMalformed();
        return;
    }
    for (std::size_t area = 0; area < values.size() && area < m_Automation.size(); ++area)
    {
        // With `checked`, the list 1 0 2 1 0 9 1 leaves area 2 as it was, sets the automation
        // number to 9 and stores the rest. Without it, all seven values go into the areas and the
        // automation number stays.
        const int value = values[area];
        if (checked && area == AUTOMATION_NUMBER_ENTRY)
            m_AutomationNumber = value;
        else if (!checked || value == 0 || value == 1)
            m_Automation[area] = value;
    }
}
