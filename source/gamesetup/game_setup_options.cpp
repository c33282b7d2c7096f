// The game setup's option window: difficulty and arcade mode, which every
// machine takes from the options command, and how much of the local
// player's country the computer runs, which stays in this machine's record.
// Every change is announced in the setup's chat.

#include "gamesetup/game_setup.h"

#include "commands/setup_commands.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "gamesetup/start_list_rows.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "text/localised_text.h"

#include <array>

namespace
{
// Entry 5's index and the military-AI level it stands for.
constexpr std::array<int, 5> MILITARY_AI_LEVELS = {7, 3, 2, 1, 0};

// Holds text keys, not texts; MakeRecord localises them. A null box or button name means the
// option window has no such element for the entry.
struct SEntryText
{
    const char* m_Title;
    std::vector<const char*> m_Values;
    const char* m_Box;
    const char* m_Next;
    const char* m_Previous;
};

// A row's position is its entry index, the same number that GetAutomation and SetAutomation take,
// so rows must not be reordered. The order of the values matters as well: OPT_AICONTROL stands at
// 1 because 1 is the value stored for it. The last two rows have neither box nor buttons, so they
// cannot be stepped in the window.
const std::vector<SEntryText>& EntryTexts()
{
    static const std::vector<SEntryText> texts = {
        {"FE_SETTING_DIPLOMACY", {"OPT_PLAYER_CONTROL", "OPT_AICONTROL"}, "diplomacy_box", "diplomacy_next",
         "diplomacy_prev"},
        {"FE_SETTING_PRODUCTION", {"OPT_PLAYER_CONTROL", "OPT_AICONTROL"}, "production_box", "production_next",
         "production_prev"},
        {"FE_SETTING_TECHNOLOGY",
         {"OPT_PLAYER_CONTROL", "OPT_AICONTROL", "TECH_AUTOMATED", "LEADERSHIP_AUTOMATED"},
         "technology_box",
         "technology_next",
         "technology_prev"},
        {"FE_SETTING_POLITICS", {"OPT_PLAYER_CONTROL", "OPT_AICONTROL"}, "politics_box", "politics_next",
         "politics_prev"},
        {"FE_SETTING_INTEL", {"OPT_PLAYER_CONTROL", "OPT_AICONTROL"}, "intel_box", "intel_next", "intel_prev"},
        {"FE_SETTING_UNITINTERFACE",
         {"OPT_PLAYER_CONTROL", "OPT_AI_CORP", "OPT_AI_ARMY", "OPT_AI_ARMY_GROUP", "OPT_AI_THEATER"},
         nullptr,
         nullptr,
         nullptr},
        {nullptr, {"OPT_PLAYER_CONTROL", "OPT_AICONTROL"}, nullptr, nullptr, nullptr},
    };
    return texts;
}

std::vector<std::string> Localise(const std::vector<const char*>& keys)
{
    std::vector<std::string> texts;
    for (const char* key : keys)
        texts.push_back(GetLocalisedText(key));
    return texts;
}

// The last row has no title key, and its record gets an empty title.
COptionRecord MakeRecord(const char* title, const std::vector<const char*>& values)
{
    return COptionRecord(title != nullptr ? GetLocalisedText(title) : std::string(), Localise(values));
}

CHumanPlayer& LocalPlayer()
{
    return CCurrentGameState::Get().GetLocalHumanPlayer();
}
} // namespace

// Index 1 gives level 3. An index outside the table gives -1 and not 0, because 0 is a real level,
// the one at index 4.
int CGameSetup::MilitaryAiLevelOf(int index)
{
    return index >= 0 && index < static_cast<int>(MILITARY_AI_LEVELS.size())
               ? MILITARY_AI_LEVELS[static_cast<std::size_t>(index)]
               : -1;
}

// The reverse search: level 7 gives index 0, and a level that is not in the table, such as 4,
// gives -1.
int CGameSetup::MilitaryAiIndexOf(int level)
{
    for (std::size_t index = 0; index < MILITARY_AI_LEVELS.size(); ++index)
        if (MILITARY_AI_LEVELS[index] == level)
            return static_cast<int>(index);
    return -1;
}

// The handlers are set before any button can report to the glue. The entries must exist before the
// window is made, because BindOptionButtons stores the button pointers in them, and before
// RefreshOptions, which reads the player's values into them by index.
void CGameSetup::BuildOptions()
{
    m_DifficultyPreviousGlue.m_OnClick = &CGameSetup::OnDifficultyPrevious;
    m_DifficultyNextGlue.m_OnClick = &CGameSetup::OnDifficultyNext;
    m_ArcadePreviousGlue.m_OnClick = &CGameSetup::OnArcadePrevious;
    m_ArcadeNextGlue.m_OnClick = &CGameSetup::OnArcadeNext;
    // These two glues are shared by all entries and pass on the button that was clicked;
    // StepOption finds the entry from it. Difficulty and arcade mode have a glue for each button
    // instead.
    m_OptionNextGlue.m_OnButtonClicked = &CGameSetup::OnOptionNext;
    m_OptionPreviousGlue.m_OnButtonClicked = &CGameSetup::OnOptionPrevious;
    m_OptionEntries.clear();
    for (const SEntryText& text : EntryTexts())
        m_OptionEntries.push_back({nullptr, nullptr, MakeRecord(text.m_Title, text.m_Values)});
    CreateOptionWindow();
    RefreshOptions();
}

// A world without the option window has none; the options still follow the
// game state.
void CGameSetup::CreateOptionWindow()
{
    CGui* gui = m_FrontEnd.GetGui();
    if (gui == nullptr || gui->FindType(OPTION_WINDOW_TYPE) == nullptr)
        return;
    m_OptionWindow = gui->CreateWindowIn(OPTION_WINDOW_TYPE, m_FrontEnd.GetObjectGroup());
    if (m_OptionWindow != nullptr)
        m_OptionWindow->Hide();
    BindOptionButtons();
}

// Observers come off while m_OptionWindow is still set, since BindGameOptionButtons finds its
// buttons through it. The entries lose their button pointers but keep their records, and a second
// call does nothing.
void CGameSetup::DestroyOptionWindow()
{
    if (m_OptionWindow == nullptr)
        return;
    BindGameOptionButtons(false);
    for (SOptionEntry& entry : m_OptionEntries)
    {
        if (entry.m_Next != nullptr)
            entry.m_Next->RemoveObserver(&m_OptionNextGlue);
        if (entry.m_Previous != nullptr)
            entry.m_Previous->RemoveObserver(&m_OptionPreviousGlue);
        entry.m_Next = entry.m_Previous = nullptr;
    }
    m_OptionWindow->Hide();
    m_OptionWindow->Destroy();
    m_OptionWindow = nullptr;
}

// Row and entry are paired by index, so m_OptionEntries may not be longer than the text table. A
// row without a next button is skipped whole, and its entry keeps null pointers.
void CGameSetup::BindOptionButtons()
{
    if (m_OptionWindow == nullptr)
        return;
    BindGameOptionButtons(true);
    const std::vector<SEntryText>& texts = EntryTexts();
    for (std::size_t index = 0; index < m_OptionEntries.size(); ++index)
    {
        SOptionEntry& entry = m_OptionEntries[index];
        if (texts[index].m_Next == nullptr)
            continue;
        if ((entry.m_Next = FindPressable(m_OptionWindow, texts[index].m_Next)) != nullptr)
            entry.m_Next->AddObserver(&m_OptionNextGlue);
        if ((entry.m_Previous = FindPressable(m_OptionWindow, texts[index].m_Previous)) != nullptr)
            entry.m_Previous->AddObserver(&m_OptionPreviousGlue);
    }
    // Difficulty and arcade mode belong to the whole game, so a client sees them but cannot press
    // them. The control entries stay open to it.
    SetGameOptionButtonsEnabled(GetMode() != SETUP_CLIENT);
}

// One table serves both directions, so that each button loses the very glue it was given. A button
// added here is bound and released together.
void CGameSetup::BindGameOptionButtons(bool bind)
{
    const struct
    {
        const char* m_Name;
        CButtonObserver* m_Glue;
    } bindings[] = {{"difficulty_prev", &m_DifficultyPreviousGlue},
                    {"difficulty_next", &m_DifficultyNextGlue},
                    {"arcade_prev", &m_ArcadePreviousGlue},
                    {"arcade_next", &m_ArcadeNextGlue}};
    for (const auto& binding : bindings)
        if (CButton* button = FindPressable(m_OptionWindow, binding.m_Name))
        {
            if (bind)
                button->AddObserver(binding.m_Glue);
            else
                button->RemoveObserver(binding.m_Glue);
        }
}

// Entry 2 shows the technology value; every other entry its control value.
void CGameSetup::ReadOptionEntries()
{
    const CHumanPlayer& player = LocalPlayer();
    for (int index = 0; index < OPTION_ENTRY_COUNT; ++index)
        m_OptionEntries[static_cast<std::size_t>(index)].m_Record.SetIndex(
            index == TECHNOLOGY_ENTRY ? player.GetResearchSliderAutomation() : player.GetAutomation(index));
}

// Touches only the buttons whose state differs from the wanted one, so it can be called at every
// refresh.
void CGameSetup::SetGameOptionButtonsEnabled(bool enabled) const
{
    for (const char* name : {"difficulty_prev", "difficulty_next", "arcade_prev", "arcade_next"})
        if (CButton* button = FindPressable(m_OptionWindow, name))
        {
            if (enabled && button->IsDisabled())
                button->Enable();
            else if (!enabled && !button->IsDisabled())
                button->Disable();
        }
}

void CGameSetup::LoadOptions()
{
    const CCurrentGameState& state = CCurrentGameState::Get();
    m_Difficulty.SetIndex(state.GetGamePlaySettings().GetDifficulty());
    m_Arcade.SetIndex(state.GetGamePlaySettings().GetArcade());
    ReadOptionEntries();
    const int military = MilitaryAiIndexOf(LocalPlayer().GetAutomationNumber());
    if (military >= 0)
        m_OptionEntries[MILITARY_AI_ENTRY].m_Record.SetIndex(military);
    ShowOptionWindow();
    RefreshOptions();
}

void CGameSetup::ShowOptionWindow()
{
    if (m_OptionWindow == nullptr)
        return;
    m_OptionWindow->Show();
    m_OptionWindow->BringToFront();
}

void CGameSetup::HideOptionWindow()
{
    if (m_OptionWindow != nullptr)
        m_OptionWindow->Hide();
}

// Overwrites the records with what the game state and the local player hold. A stepped value that
// ApplyOptions has not yet stored is lost here. On a client this is how the difficulty and arcade
// mode set elsewhere reach the window.
void CGameSetup::RefreshOptions()
{
    ReadOptionEntries();
    const CCurrentGameState& state = CCurrentGameState::Get();
    m_Difficulty.SetIndex(state.GetGamePlaySettings().GetDifficulty());
    m_Arcade.SetIndex(state.GetGamePlaySettings().GetArcade());
    SetOptionBox("difficulty_box", m_Difficulty);
    SetOptionBox("arcade_box", m_Arcade);
    const std::vector<SEntryText>& texts = EntryTexts();
    for (std::size_t index = 0; index < m_OptionEntries.size(); ++index)
        if (texts[index].m_Box != nullptr)
            SetOptionBox(texts[index].m_Box, m_OptionEntries[index].m_Record);
    SetGameOptionButtonsEnabled(GetMode() != SETUP_CLIENT);
}

// Shows the value only; the title is used in the chat announcement.
void CGameSetup::SetOptionBox(const char* box, const COptionRecord& record) const
{
    if (m_OptionWindow != nullptr)
        SetElementText(*m_OptionWindow, box, record.GetValueText());
}

void CGameSetup::StepOption(CButton* button, bool next)
{
    for (SOptionEntry& entry : m_OptionEntries)
    {
        // A null button has to be refused first: entries without buttons hold null pointers and
        // would match it.
        if (button == nullptr || button != (next ? entry.m_Next : entry.m_Previous))
            continue;
        if (next)
            entry.m_Record.Next();
        else
            entry.m_Record.Previous();
        // Applying comes before refreshing. RefreshOptions reads the entries back from the player,
        // so in the other order the step just made would be undone before it was stored.
        ApplyOptions();
        RefreshOptions();
        return;
    }
}

// The control values are this machine's record of its player; only the game
// values travel, and only from the machines that set them.
void CGameSetup::ApplyOptions()
{
    const CCurrentGameState& state = CCurrentGameState::Get();
    // Every comparison is made against the stored value before that is replaced, so only a real
    // change is announced. Stored afterwards, the two would always be equal and the chat would
    // stay silent.
    if (state.GetGamePlaySettings().GetDifficulty() != m_Difficulty.GetIndex())
        AnnounceOptionChange(m_Difficulty);
    if (state.GetGamePlaySettings().GetArcade() != m_Arcade.GetIndex())
        AnnounceOptionChange(m_Arcade);
    CHumanPlayer& player = LocalPlayer();
    for (int index = 0; index < OPTION_ENTRY_COUNT; ++index)
    {
        const COptionRecord& record = m_OptionEntries[static_cast<std::size_t>(index)].m_Record;
        const int value = record.GetIndex();
        // Technology has four values, 0 to 3, and is kept apart from the control values, which
        // take only 0 or 1. Choosing LEADERSHIP_AUTOMATED stores 3 as the research slider
        // automation.
        if (index == TECHNOLOGY_ENTRY)
        {
            if (player.GetResearchSliderAutomation() != value)
                AnnounceOptionChange(record);
            player.SetResearchSliderAutomation(value);
        }
        else if (index == MILITARY_AI_ENTRY)
        {
            const int level = MilitaryAiLevelOf(value);
            // An index without a level leaves the player's number as it was and goes on to the
            // next entry.
            if (level < 0)
                continue;
            if (player.GetAutomationNumber() != level)
                AnnounceOptionChange(record);
            player.SetAutomationNumber(level);
        }
        else
        {
            if (player.GetAutomation(index) != value)
                AnnounceOptionChange(record);
            // Any other value is not stored, so the player keeps the former one.
            if (value == 0 || value == 1)
                player.SetAutomation(index, value);
        }
    }
    // Posted at each call, changed or not, with the difficulty first and the arcade mode second.
    if (GetMode() != SETUP_CLIENT)
        Post(std::make_unique<CSetGamePlayOptions>(std::vector<int>{m_Difficulty.GetIndex(), m_Arcade.GetIndex()}));
}

// FROM is filled with the option's title and TO with its value, not with an old and a new value.
// The record must already hold the new index. The line goes into this machine's log only and is
// not posted.
void CGameSetup::AnnounceOptionChange(const COptionRecord& record)
{
    CLocalisedText text("OPTION_CHANGED");
    text.SetParameter("FROM", record.GetTitle());
    text.SetParameter("TO", record.GetValueText());
    AddChatLine(text.Format(GetCurrentTextFormat()));
}
