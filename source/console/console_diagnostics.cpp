// The console's log, AI, window and diagnostic commands.

#include "console/console_diagnostics.h"

#include "commands/console_switch_cheats.h"
#include "console/console_local_commands.h"
#include "console/console_switches.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "map/province_tooltip.h"
#include "net/session.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <memory>

namespace
{
// The group the console's window lives under: made on first use, gone at
// process exit.
C3dObjectGroup& ConsoleWindowGroup()
{
    static const std::unique_ptr<C3dObjectGroup> group = std::make_unique<C3dObjectGroup>();
    return *group;
}

// Not an owner: the GUI can destroy the window while this still points at it. Read it through
// LiveConsoleWindow, which never dereferences it before finding it in the GUI's list.
CWindow* g_Window = nullptr;

// The window opened last, when the GUI manager still holds it alive: a new
// manager, or the window killed by another hand, leaves nothing to destroy.
CWindow* LiveConsoleWindow()
{
    CGui* gui = CGui::GetCurrent();
    // The assignment inside the return forgets the stale pointer and answers null in one step.
    if (g_Window == nullptr || gui == nullptr)
        return g_Window = nullptr;
    const std::vector<CGuiObject*>& elements = gui->GetElements();
    // The order of the two tests matters. The search compares addresses only; IsKilled reads the
    // object and is reached only when the current GUI still lists it.
    if (std::find(elements.begin(), elements.end(), g_Window) == elements.end() || g_Window->IsKilled())
        return g_Window = nullptr;
    return g_Window;
}

// Does nothing to the GUI when no window is alive, so callers need not check first. The pointer is
// cleared in either case.
void DestroyConsoleWindow()
{
    if (CWindow* window = LiveConsoleWindow())
    {
        window->Hide();
        window->Kill();
    }
    g_Window = nullptr;
}

// Keeps at most one console window: the earlier one is removed before the new one is created.
// Since that happens before the name is looked up, an unknown name also leaves the player without
// the old window.
SConsoleResult OpenWindow(const CConsoleWords& arguments)
{
    if (arguments.size() < 2)
        return {false, "Please specify the window name."};
    DestroyConsoleWindow();
    CGui* gui = CGui::GetCurrent();
    if (gui == nullptr)
        return ReplyWithoutWindow({});
    CWindow* window = gui->CreateWindowIn(arguments[1], &ConsoleWindowGroup());
    if (window == nullptr)
        return {false, "Couldn't find such window name."};
    window->Show();
    // Set only after creation succeeded, so a failed open leaves the pointer null.
    g_Window = window;
    return {true, "Window opened"};
}

SConsoleResult CloseWindow()
{
    // Checked here only for the reply, as DestroyConsoleWindow would pass over a missing window in
    // silence.
    if (LiveConsoleWindow() == nullptr)
        return {false, "No window is open."};
    DestroyConsoleWindow();
    return {true, "Window closed"};
}
} // namespace

// Writes the game state's detailed log under a name the player gives. The name is checked before
// the game state, so a bad name is reported even when no game is loaded.
SConsoleResult RunDetailedLog(const CConsoleWords& arguments)
{
    if (arguments.empty())
        return {false, "Please specify file path and name."};
    // One plain name, written as "logs/<name>.log" in the write folder.
    if (!CVirtualFileSystem::IsPlainName(arguments[0]))
        return {false, "Please specify a file name without folders."};
    const CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr)
        return ReplyWithoutWindow({});
    // Built for the replies only; WriteDetailedLog receives the bare name.
    const std::string path = "logs/" + arguments[0] + ".log";
    if (!state->WriteDetailedLog(arguments[0]))
        return {false, "Could not write " + path};
    return {true, "See " + path + " for result."};
}

SConsoleResult RunRandomLog(const CConsoleWords& arguments)
{
    if (!arguments.empty())
        return {false, "Invalid arguments count"};
    CSession::SetRandomLog(true);
    return {true, "Random Logging started"};
}

// Logs the technology levels of the country played on this machine. Exactly one argument, whatever
// its text, leaves out technologies at level 0; with none, or with two or more, every valid
// technology is listed.
SConsoleResult RunPrintTech(const CConsoleWords& arguments)
{
    const bool noZero = arguments.size() == 1;
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // Without a game state the tag is a default one, so a missing game, an invalid tag and a tag
    // without a country all end in the same reply below.
    const CCountryTag player = state != nullptr ? state->GetLocalTag() : CCountryTag();
    const CCountry* country = player.IsValid() ? player.GetCountry() : nullptr;
    if (country == nullptr)
        return {false, "Invalid country tag."};
    std::string text = "===== " + country->GetName() + " Technology Levels =====\n";
    for (const CTechnology* technology : GetTechnologies().GetTechnologyList())
    {
        // The database's null entry is no technology.
        if (!technology->IsValid())
            continue;
        const int level = country->GetTechnologyStatus().GetLevel(*technology);
        if (!noZero || level != 0)
            text += technology->GetKey() + " = " + std::to_string(level) + "\n";
    }
    // The text is gathered first and logged as one entry, then flushed so that it is written out
    // before the reply sends the player to the log.
    LOG(LOG_CATEGORY_GAME) << text << std::flush;
    return {true, "See game.log for result."};
}

SConsoleResult RunTooltipDebug(const CConsoleWords& arguments)
{
    if (!arguments.empty())
        return {false, "Invalid arguments count."};
    const bool on = !IsTooltipDebug();
    SetTooltipDebug(on);
    return {true, on ? "Tooltip debug ENABLED" : "Tooltip debug DISABLED"};
}

// Hands the words on unchanged with this machine's cheat context; the checks and the reply are the
// cheat's.
SConsoleResult RunAIPause(const CConsoleWords& arguments)
{
    return TypeAIPause(arguments, GetLocalCheatContext());
}

// Checks what it can here and leaves the spawning to the shell's hook, which gets all the words.
// Actor name and province are required; animation, gun and hat may be left out.
SConsoleResult RunSpawnActor(const CConsoleWords& arguments)
{
    if (arguments.size() < 2)
        return {false, "Please specify arguments: actorname, provinceid, animation, gun, hat"};
    CGraphics* graphics = CGraphics::Get();
    if (graphics == nullptr)
        return ReplyWithoutWindow({});
    // Positions 0, 3 and 4 (actor, gun, hat) must name known 3D types. Position 1 is the province,
    // checked below, and position 2 the animation, which is not checked here. With three words
    // only the actor is looked up.
    for (std::size_t i = 0; i < arguments.size() && i < 5; ++i)
        if ((i == 0 || i >= 3) && graphics->GetTypes().Find3dType(arguments[i]) == nullptr)
            return {false, "No such actor type"};
    const CCurrentGameState* state = CCurrentGameState::Peek();
    const CProvince* province = state != nullptr ? state->GetProvince(ReadConsoleInteger(arguments[1])) : nullptr;
    // A province that exists but has an ID of 0 or less is refused as well.
    if (province == nullptr || province->GetProvinceID() <= 0)
        return {false, "Invalid province specified"};
    const auto spawn = GetConsoleShellHooks().m_SpawnActor;
    if (spawn == nullptr)
        return ReplyWithoutWindow({});
    return spawn(arguments);
}

// The hook both starts the song and returns the text that names it in the reply.
SConsoleResult RunNextSong(const CConsoleWords& arguments)
{
    if (!arguments.empty())
        return {false, "Invalid arguments count."};
    const auto play = GetConsoleShellHooks().m_PlayNextSong;
    if (play == nullptr)
        return ReplyWithoutWindow({});
    return {true, "Now playing " + play()};
}

// Passes the whole list on, so for "open" the window's name is at index 1.
SConsoleResult RunWindow(const CConsoleWords& arguments)
{
    if (arguments.empty())
        return {false, "Please specify the option (open/close)"};
    if (arguments[0] == "open")
        return OpenWindow(arguments);
    if (arguments[0] == "close")
        return CloseWindow();
    return {false, "Invalid option"};
}

CWindow* GetConsoleWindow()
{
    return LiveConsoleWindow();
}

SConsoleResult RunFullScreen(const CConsoleWords& arguments)
{
    if (!arguments.empty())
        return {false, "Invalid arguments."};
    CGraphics* graphics = CGraphics::Get();
    if (graphics == nullptr || !graphics->HasDevice())
        return ReplyWithoutWindow({});
    // Worked out before Reset, so that the reply names the requested mode and does not depend on
    // what the graphics report afterwards.
    const bool fullScreen = !graphics->IsFullScreen();
    // Size and refresh rate are passed back as they are; only the screen mode changes.
    if (!graphics->Reset(graphics->GetScreenWidth(), graphics->GetScreenHeight(),
                         graphics->GetSettings().GetRefreshRate(), fullScreen))
        return {false, "Could not change the screen mode."};
    return {true, fullScreen ? "Fullscreen mode ON." : "Fullscreen mode OFF."};
}

SConsoleResult RunLostDevice(const CConsoleWords& arguments)
{
    if (arguments.size() != 1)
        return {false, "Please specify the number of frames."};
    const std::int32_t frames = ReadConsoleInteger(arguments[0]);
    // The number is checked before the device, so a wrong count is reported even without a window.
    // Both ends are allowed: 1 and 1000 pass, 0 and 1001 do not.
    if (frames < 1 || frames > MAX_LOST_DEVICE_FRAMES)
        return {false, "Please specify the number of frames (1 to " + std::to_string(MAX_LOST_DEVICE_FRAMES) + ")."};
    CGraphics* graphics = CGraphics::Get();
    if (graphics == nullptr || graphics->GetDevice() == nullptr)
        return ReplyWithoutWindow({});
    graphics->GetDevice()->SimulateLoss(frames);
    return {true, "Device lost for " + std::to_string(frames) + " frames."};
}
