// The console commands that act on this machine only.

#include "console/console_local_commands.h"

#include "commands/player_commands.h"
#include "console/console_shell_state.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "gamestate/session_door.h"
#include "stagedsetup/staged_setup_manager.h"
#include "gui/gui.h"
#include "net/session.h"
#include "platform/log.h"
#include "platform/system.h"

#include <memory>
#include <utility>

namespace
{
// Carries out the commands that act on this machine's own shell state: painting modes, province
// copying, help, and "tag", which posts a command to the session. The painting commands share one
// toggle that flips the flag they pass by reference. Those flags, the selection and the copied
// text live in a single shell state object, while the help commands share one command list built
// on first use.
SConsoleResult TogglePainting(const CConsoleWords& arguments, bool& mode, const char* onText)
{
    if (!arguments.empty())
        return {false, "Invalid arguments count"};
    mode = !mode;
    return {true, mode ? onText : "Painting disabled"};
}

// The list is built once, on the first help command, and then kept until the process ends, so
// returning a reference is fine.
const CConsoleCommandList& CommandList()
{
    static const CConsoleCommandList list = BuildConsoleCommandList();
    return list;
}
} // namespace

SConsoleShellState& GetConsoleShellState()
{
    // Created on first use and never replaced, so a reference to it stays valid until the process
    // ends.
    static SConsoleShellState state;
    return state;
}

void ResetConsoleShellState()
{
    // Assigns fresh defaults into the same object: painting modes, selection and copied text all
    // go back to their initial values, and references held elsewhere see the change.
    GetConsoleShellState() = SConsoleShellState();
}

// Does not switch the country itself. It checks the tag, then posts a command that does so when
// the session carries it out, so the reply can come before the change.
SConsoleResult RunTag(const CConsoleWords& arguments)
{
    if (arguments.empty())
        return {false, "Please specify the country tag"};
    if (CStagedSetupManager::GetInstance().IsActive())
        return {false, "Can't change the country right now."};
    if (arguments[0].size() != CCountryTag::LETTER_COUNT)
        return {false, "empty tag. check your spaces"};
    const CCountryTag tag = CCountryDataBase::GetInstance().GetTag(arguments[0]);
    const CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
    // A tag can be known to the database while its country is not in the game at present; both
    // cases get the same reply.
    if (country == nullptr || !country->Exists())
        return {false, "Such country does not exist."};
    CSession* session = GetGameSession();
    if (session == nullptr)
        return {false, "No game is running."};
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // The country played until now goes into the command along with the new one; without a game
    // state it is a default tag.
    const CCountryTag previous = state != nullptr ? state->GetLocalTag() : CCountryTag();
    session->PostCommand(std::make_unique<CSetCountryControllerCommand>(tag, previous, session->GetMachineId()));
    return {true, "Now Playing - " + tag.GetName()};
}

// The four painting commands each flip a flag of their own, and switching one on does not switch
// the others off.
SConsoleResult RunPaint(const CConsoleWords& arguments)
{
    return TogglePainting(arguments, GetConsoleShellState().m_PaintMap,
                          "Now painting the map, use tag XXX to change what to paint.");
}

SConsoleResult RunRegionPaint(const CConsoleWords& arguments)
{
    return TogglePainting(arguments, GetConsoleShellState().m_PaintRegions,
                          "Now deciding regions. Shift-click to painting the map.");
}

SConsoleResult RunContinentPaint(const CConsoleWords& arguments)
{
    return TogglePainting(arguments, GetConsoleShellState().m_PaintContinents,
                          "Now painting continent. Shift-click to painting the map.");
}

SConsoleResult RunInfraPaint(const CConsoleWords& arguments)
{
    return TogglePainting(arguments, GetConsoleShellState().m_PaintInfrastructure,
                          "Now painting infra. Shift-click to pick up, click to paint.");
}

SConsoleResult RunCopyProvinces(const CConsoleWords& arguments)
{
    if (!arguments.empty())
        return {false, "Invalid arguments"};
    SConsoleShellState& shell = GetConsoleShellState();
    // With nothing selected the function leaves here, before any clipboard is written, so an
    // earlier copy survives.
    if (shell.m_SelectedProvinces.empty())
        return {true, "Select some provinces first."};
    std::string text;
    // Each ID is followed by a space, the last one too: 12 and 7 give "12 7 ".
    for (const int id : shell.m_SelectedProvinces)
        text += std::to_string(id) + " ";
    // The system clipboard where there is one; the GUI manager's and the
    // console's own copy always, for a machine without a window system.
    shell.m_ClipboardText = text;
    if (CGui* gui = CGui::GetCurrent())
        gui->SetClipboardText(text);
    CSystem::GetInstance()->SetClipboardText(text);
    return {true, std::to_string(shell.m_SelectedProvinces.size()) + " provinces copied to clipboard."};
}

// One word asks for the help of that command, none for the list of all commands; more are refused.
SConsoleResult RunHelp(const CConsoleWords& arguments)
{
    if (arguments.size() >= 2)
        return {false, "Invalid arguments count."};
    if (arguments.size() == 1)
        return {true, GetConsoleCommandHelp(CommandList(), arguments[0])};
    return {true, ListConsoleCommands(CommandList())};
}

SConsoleResult RunHelpLog(const CConsoleWords& arguments)
{
    if (!arguments.empty())
        return {false, "Invalid arguments count."};
    LOG(LOG_CATEGORY_GAME) << "== HELP LOG ==\n" << ListConsoleCommandsWithHelp(CommandList()) << std::endl;
    return {true, "See game.log for full help details."};
}

// Takes the words, though it ignores them, so that it has the same signature as the other
// commands; handlers here call it with an empty list.
SConsoleResult ReplyWithoutWindow(const CConsoleWords&)
{
    return {false, "Not available without the game's window"};
}
