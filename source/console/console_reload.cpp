// The console's reload commands.

#include "console/console_reload.h"

#include "console/console_cheats.h"
#include "console/console_local_commands.h"
#include "console/console_switches.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "gui/gui.h"
#include "gui/reloadable.h"
#include "mapobjects/masked_3d_flag.h"
#include "persistence/lua_interface.h"
#include "persistence/lua_state.h"
#include "persistence/persistent.h"
#include "platform/exception.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

namespace
{
// Reloads scripts, interface files, effects, textures and the tutorial while the game runs. Names
// typed for files, effects and textures must first pass the path check here, and only then reach
// the file system or a handler. Names with ".lua" run again in the Lua states; other files go to
// the reload dispatcher. Map, front, hierarchy and interface reloads go through shell hooks, which
// can be unset.
bool IsSafeName(const std::string& name)
{
    // Needed by the call but then dropped: only the verdict counts, and callers go on with the
    // name as it was typed.
    std::string normalised;
    return CVirtualFileSystem::NormalisePath(name, normalised);
}

// The script's path: the name itself, else under "script/", else under
// "script/country/"; empty when none exists.
std::string FindScript(const std::string& name)
{
    // The first hit wins. "ai.lua" is tried as it stands, then as "script/ai.lua", then as
    // "script/country/ai.lua". Only the first candidate can be empty, when the name is.
    for (const std::string& candidate : {name, "script/" + name, "script/country/" + name})
        if (!candidate.empty() && CFile::Exists(candidate))
            return candidate;
    return {};
}

// Carries the path into RunInState and the outcome back, through the untyped context pointer of
// ForEachLuaState.
struct SScriptRun
{
    std::string m_Path;
    // Once true it stays true, so a later state cannot hide an earlier failure.
    bool m_Failed = false;
};

// Runs the file in one state; after the first failure the rest are skipped.
void RunInState(lua_State* state, void* context)
{
    // The cast holds only because ReloadScript passes the address of an SScriptRun; another caller
    // must do the same.
    auto& run = *static_cast<SScriptRun*>(context);
    if (run.m_Failed)
        return;
    // A file error is turned into the flag here, so that it does not escape through
    // ForEachLuaState and both kinds of failure reach the player as one reply.
    try
    {
        run.m_Failed = RunScriptFile(run.m_Path, state, "") != 0;
    }
    catch (const CFileException&)
    {
        run.m_Failed = true;
    }
}

SConsoleResult ReloadScript(const std::string& name)
{
    const std::string path = FindScript(name);
    if (path.empty())
        return {false, "Failed to find the file"};
    SScriptRun run{path};
    // One struct serves all states. States that ran the script before a failure keep its effects,
    // as nothing here undoes them.
    ForEachLuaState(&RunInState, &run);
    if (run.m_Failed)
        return {false, "Failed to reload the file"};
    return {true, name + " reloaded!"};
}

// The word is tried as a path first and under "gfx/FX/" only if that fails. The device is
// dereferenced unchecked, so the caller must have made sure there is one, as ReloadFx does.
SConsoleResult ReloadNamedEffect(CGraphics& graphics, const std::string& word)
{
    CEffectHandler& effects = graphics.GetEffectHandler();
    if (!effects.ReloadEffect(word, *graphics.GetDevice()) &&
        !effects.ReloadEffect("gfx/FX/" + word, *graphics.GetDevice()))
        return {false, "Reload failed"};
    return {true, word + " reloaded"};
}
} // namespace

SConsoleResult RunReload(const CConsoleWords& arguments)
{
    if (arguments.empty())
        return {false, "Please specify the file name"};
    const std::string& name = arguments[0];
    if (!IsSafeName(name))
        return {false, "Failed to find the file"};
    // ".lua" counts anywhere in the name, not only at its end.
    if (name.find(".lua") != std::string::npos)
        return ReloadScript(name);
    if (!CReloadDispatcher::Dispatch(name))
        return {false, "Failed to reload the file"};
    return {true, name + " reloaded!"};
}

SConsoleResult RunReloadInterface(const CConsoleWords& arguments)
{
    if (!arguments.empty())
        return {false, "Invalid arguments count"};
    if (const auto reload = GetConsoleShellHooks().m_ReloadInterface)
        reload();
    return {true, "Interface reloaded."};
}

namespace
{
// The fixed words are compared before any effect is looked up, so an effect file cannot be reached
// under the bare name "map", "front" or "hierarchy". Those three use only hooks and therefore come
// before the test for a device.
SConsoleResult ReloadFx(const std::string& word)
{
    const SConsoleShellHooks& hooks = GetConsoleShellHooks();
    if (word == "map")
    {
        if (hooks.m_ReloadMapResources == nullptr)
            return ReplyWithoutWindow({});
        hooks.m_ReloadMapResources();
        return {true, "Map reloaded"};
    }
    if (word == "front")
    {
        // A missing hook and a hook that reports failure get the same reply.
        if (hooks.m_ReloadFrontRenderer == nullptr || !hooks.m_ReloadFrontRenderer())
            return {false, "Front manager error"};
        return {true, "Front reloaded"};
    }
    if (word == "hierarchy")
    {
        if (hooks.m_ReloadHierarchyRenderer == nullptr)
            return ReplyWithoutWindow({});
        hooks.m_ReloadHierarchyRenderer();
        return {true, "LineHierarchy reloaded"};
    }
    CGraphics* graphics = CGraphics::Get();
    if (graphics == nullptr || graphics->GetDevice() == nullptr)
        return ReplyWithoutWindow({});
    if (word == "masked3dFlag")
    {
        InitMasked3dFlagEffect(*graphics);
        return {true, "MaskedFlag reloaded"};
    }
    if (!IsSafeName(word))
        return {false, "Reload failed"};
    // A failed compilation keeps the effect that was loaded before.
    return ReloadNamedEffect(*graphics, word);
}
} // namespace

// Every successful reload refreshes what the types bound of the effects.
SConsoleResult RunReloadFx(const CConsoleWords& arguments)
{
    if (arguments.empty())
        return {false, "Please specify effect name"};
    const SConsoleResult result = ReloadFx(arguments[0]);
    // The result is kept so that the refresh can run between the reload and the reply. The
    // graphics are checked again because the hook reloads can succeed without them.
    if (CGraphics* graphics = CGraphics::Get(); result.m_Success && graphics != nullptr)
        graphics->GetTypes().RefreshTypeEffects();
    return result;
}

SConsoleResult RunReloadTexture(const CConsoleWords& arguments)
{
    if (arguments.empty())
        return {false, "Please specify texture name"};
    const std::string& word = arguments[0];
    CGraphics* graphics = CGraphics::Get();
    if (graphics == nullptr)
        return ReplyWithoutWindow({});
    // The path check stands first, so a refused name never reaches the texture handler.
    if (!IsSafeName(word) || !graphics->GetTextureHandler().ReloadTextureByName(word))
        return {false, "Reload failed"};
    return {true, word + " reloaded"};
}

// "reload" reads the tutorial's interface file again; any other word is taken as a chapter number.
SConsoleResult RunTutorial(const CConsoleWords& arguments)
{
    if (!arguments.empty() && arguments[0] == "reload")
    {
        CGui* gui = CGui::GetCurrent();
        if (gui == nullptr)
            return ReplyWithoutWindow({});
        if (!CFile::Exists(TUTORIAL_INTERFACE_FILE))
            return {false, "Failed to find the file"};
        // The file is read into the GUI manager already in use, and types are resolved afterwards,
        // once its definitions are there.
        ReadPersistentFile(TUTORIAL_INTERFACE_FILE, *gui);
        gui->ResolveTypes();
        return {true, "Tutorial reloaded"};
    }
    const std::int32_t chapter = arguments.empty() ? 1 : ReadConsoleInteger(arguments[0]);
    const auto start = GetConsoleShellHooks().m_StartTutorial;
    if (start == nullptr)
        return {false, "The tutorial needs the game's window"};
    // Players count chapters from 1 and the hook from 0: 3 starts index 2, and anything below 1
    // starts index 0.
    start(chapter < 1 ? 0 : chapter - 1);
    return {true, "Set tutorial chapter " + std::to_string(arguments.empty() ? 0 : chapter)};
}
