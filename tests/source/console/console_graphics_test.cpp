// The console's commands that act on this machine's graphics and interface:
// reloading interface, script, effect and texture files and the tutorial's
// interface, the console's own window, wireframe drawing, the lost device
// and the full-screen switch, on a recording device.

#include "console/console.h"
#include "console/console_diagnostics.h"
#include "console/console_reload.h"
#include "console/console_switches.h"
#include "graphics/device/device.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "gui/window.h"
#include "persistence/lua_state.h"
#include "valkenrathlib/graphics/picture_fixture.h"
#include "valkenrathlib/gui/widgets_fixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace
{
// Types console lines against a graphics fixture and compares flag and reply, then looks at what
// the command left behind: the interface types, the Lua state, the loaded effect or texture, the
// open window or the device's state. Tests write small files first and often overwrite them
// between two commands, so that a reload has something new to read. Rows of a table run in order
// on the same state, so a row can depend on the one before it. Shell hooks and the Lua state
// outlive a test and are dropped when it ends.
struct SGraphicsCase
{
    const char* line;
    bool success;
    const char* reply;
};

// Filled by the tutorial hook, whose lambda captures nothing. It outlives a test, so it is cleared
// before it is counted.
std::vector<int> g_TutorialChapters;

class ConsoleGraphics : public gui_test::WidgetsTest
{
protected:
    // The hooks and the Lua state go first, while what the base fixture set up still stands.
    void TearDown() override
    {
        SetConsoleShellHooks({});
        ReleaseLuaState();
        WidgetsTest::TearDown();
    }
    static SConsoleResult Type(const std::string& line)
    {
        // Built on the first call and kept for later tests, while the fixture is made anew for
        // each. Commands therefore have to look up the graphics and interface objects when they
        // run.
        static const CConsoleCommandList list = BuildConsoleCommandList();
        return ExecuteConsoleCommand(list, CConsole::SplitLine(line));
    }
    static void ExpectAll(std::initializer_list<SGraphicsCase> cases)
    {
        for (const SGraphicsCase& c : cases)
        {
            const SConsoleResult reply = Type(c.line);
            EXPECT_EQ(reply.m_Success, c.success) << c.line;
            EXPECT_EQ(reply.m_Text, c.reply) << c.line;
        }
    }
    // Adds the enclosing guiTypes block, so callers pass only the definitions inside it.
    void WriteGuiFile(const std::string& path, const std::string& types) const
    {
        WriteBaseText(path, "guiTypes = {\n" + types + "}\n");
    }
};

TEST_F(ConsoleGraphics, ReloadReadsInterfaceFilesAndRunsScriptsInEveryState)
{
    WriteGuiFile("interface/console_test.gui", "iconType = { name = \"reloadedIcon\" spriteType = \"GFX_button\" }\n");
    WriteBaseText("script/country/extra.lua", "console_reloaded = 7\n");
    // Lua compiles a whole chunk before it runs any of it, so the doubled "=" stops this file
    // before it can assign 8.
    WriteBaseText("script/broken.lua", "console_reloaded = = 8\n");
    // Taken before the reloads and read after them: the scripts must run in this same state for
    // the value to show up.
    lua_State* state = GetLuaState();
    // The plain names are found in subfolders, extra.lua under script/country for instance. Names
    // with ".." or a leading slash get the same reply as a missing file, although files with those
    // last names exist. broken.lua comes after extra.lua so that the 7 is there to be kept.
    ExpectAll({
        {"reload", false, "Please specify the file name"},
        {"reload ../console_test.gui", false, "Failed to find the file"},
        {"reload /etc/extra.lua", false, "Failed to find the file"},
        {"reload script/../../extra.lua", false, "Failed to find the file"},
        {"reload missing.lua", false, "Failed to find the file"},
        // No window registered under the file: it is read and that is all.
        {"reload console_test.gui", true, "console_test.gui reloaded!"},
        {"reload extra.lua", true, "extra.lua reloaded!"},
        {"reload broken.lua", false, "Failed to reload the file"},
        {"reloadinterface now", false, "Invalid arguments count"},
        {"reloadinterface", true, "Interface reloaded."},
    });
    EXPECT_NE(m_Gui->FindType("reloadedIcon"), nullptr);
    lua_getglobal(state, "console_reloaded");
    EXPECT_EQ(lua_tointeger(state, -1), 7) << "the failed script left the state as it was";
    // lua_getglobal pushed one value; popping it leaves the stack as it was.
    lua_pop(state, 1);
}

TEST_F(ConsoleGraphics, ReloadFxTriesTheNameThenTheEffectsFolderAndKeepsTheOldEffect)
{
    const std::string effect = graphics_test::TestEffect({"standard"}, "uniform mat4 WorldMatrix;\n");
    WriteBaseText("gfx/FX/console.fx", effect);
    CEffectHandler& effects = m_Graphics->GetEffectHandler();
    // The id is what stays the same over a reload, so the checks below go through it and not
    // through an old pointer.
    const int id = effects.LoadEffect("gfx/FX/console.fx", "gfx/FX/console.fx", *m_Graphics->GetDevice());
    ASSERT_NE(effects.GetEffect(id), nullptr);
    ExpectAll({
        {"reloadfx", false, "Please specify effect name"},
        {"reloadfx console.fx", true, "console.fx reloaded"},
        {"reloadfx Map", false, "Reload failed"},
        {"reloadfx front", false, "Front manager error"},
        {"reloadfx ../console.fx", false, "Reload failed"},
    });
    // Fetched after the successful reload, which may have put a new object behind the id. From
    // here on the pointer must not change.
    const CShaderEffect* loaded = effects.GetEffect(id);
    WriteBaseText("gfx/FX/console.fx", "//@technique broken\n//@pass vs=Nowhere fs=Nowhere\nnot glsl at all\n");
    ExpectAll({{"reloadfx console.fx", false, "Reload failed"}});
    EXPECT_EQ(effects.GetEffect(id), loaded) << "a failed reload keeps the effect loaded before";
}

TEST_F(ConsoleGraphics, ReloadTexture)
{
    WriteBase("gfx/console.tga", graphics_test::SolidTga(4, 4, 0xFF00FF00u));
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    const int slot = textures.LoadTexture("gfx/console.tga", true);
    ASSERT_NE(textures.GetTexture(slot), nullptr);
    // The file grows from 4x4 to 8x8 after loading, so the width tells whether the reload read the
    // disk or kept the old picture.
    WriteBase("gfx/console.tga", graphics_test::SolidTga(8, 8, 0xFF0000FFu));
    ExpectAll({
        {"reloadtexture", false, "Please specify texture name"},
        {"reloadtexture gfx/console.tga", true, "gfx/console.tga reloaded"},
        {"reloadtexture gfx/never.tga", false, "Reload failed"},
        {"reloadtexture ../gfx/console.tga", false, "Reload failed"},
    });
    SSurfaceDesc desc;
    // Asked through the slot again: the new texture must sit where the old one was, because
    // holders of the slot number are not told. Level 0 is the full-size picture.
    textures.GetTexture(slot)->GetLevelDesc(0, desc);
    EXPECT_EQ(desc.m_Width, 8);
}

TEST_F(ConsoleGraphics, TutorialChaptersAndItsInterfaceFile)
{
    // Without a hook a chapter is refused for want of a window, while "reload" gets as far as
    // looking for its file.
    ExpectAll({{"tutorial 2", false, "The tutorial needs the game's window"},
               {"tutorial reload", false, "Failed to find the file"}});
    SConsoleShellHooks hooks;
    hooks.m_StartTutorial = [](int chapter) { g_TutorialChapters.push_back(chapter); };
    SetConsoleShellHooks(hooks);
    g_TutorialChapters.clear();
    ExpectAll({
        {"tutorial 1", true, "Set tutorial chapter 1"},
        {"tutorial", true, "Set tutorial chapter 0"},
        {"tutorial 0", true, "Set tutorial chapter 0"},
        {"tutorial first", true, "Set tutorial chapter 0"},
        {"tutorial 3", true, "Set tutorial chapter 3"},
    });
    // Chapters are typed from 1 and handed on from 0, so 1 becomes 0 and 3 becomes 2. No word, 0
    // and "first" are all shown as 0 and passed as 0, not as -1.
    EXPECT_EQ(g_TutorialChapters, (std::vector<int>{0, 0, 0, 0, 2}));

    WriteGuiFile(TUTORIAL_INTERFACE_FILE, "iconType = { name = \"tutorialIcon\" spriteType = \"GFX_button\" }\n");
    ExpectAll({{"tutorial reload", true, "Tutorial reloaded"}});
    EXPECT_NE(m_Gui->FindType("tutorialIcon"), nullptr);
    EXPECT_EQ(g_TutorialChapters.size(), 5u) << "the running tutorial is not restarted";
}

TEST_F(ConsoleGraphics, TheConsoleHoldsOneWindowAtATime)
{
    ReadGui("windowType = { name = \"consoleWin\" position = { x = 10 y = 10 } size = { x = 30 y = 30 }\n"
            "  iconType = { name = \"inner\" spriteType = \"GFX_button\" } }\n");
    ExpectAll({
        {"window close", false, "No window is open."},
        {"wnd open consoleWin", true, "Window opened"},
    });
    CWindow* first = GetConsoleWindow();
    ASSERT_NE(first, nullptr);
    ExpectAll({{"window open consoleWin", true, "Window opened"}});
    // The old pointer is read after the second open, which works only because a killed window is
    // marked and not freed at once.
    EXPECT_TRUE(first->IsKilled()) << "the window opened before is destroyed first";
    ASSERT_NE(GetConsoleWindow(), nullptr);

    CWindow* second = GetConsoleWindow();
    // The earlier window is closed before the name is looked up, so a wrong name leaves no window
    // at all and the "window close" after it fails.
    ExpectAll({{"window open noSuchWindow", false, "Couldn't find such window name."}});
    EXPECT_TRUE(second->IsKilled());
    EXPECT_EQ(GetConsoleWindow(), nullptr);
    ExpectAll({
        {"window close", false, "No window is open."},
        {"window open consoleWin", true, "Window opened"},
        {"window close", true, "Window closed"},
    });
    EXPECT_EQ(GetConsoleWindow(), nullptr);
}

TEST_F(ConsoleGraphics, WireframeLostDeviceAndFullScreen)
{
    CDevice& device = *m_Graphics->GetDevice();
    // The same line switches on and off. Both the graphics flag and the device's fill mode are
    // checked, since drawing depends on the latter.
    ExpectAll({{"debug wireframe", true, "Wireframe ON"}});
    EXPECT_TRUE(m_Graphics->IsWireframe());
    EXPECT_EQ(device.GetRenderState(RS_FILLMODE), static_cast<std::uint32_t>(FILL_WIREFRAME));
    ExpectAll({{"debug wireframe", true, "Wireframe OFF"}});
    EXPECT_EQ(device.GetRenderState(RS_FILLMODE), static_cast<std::uint32_t>(FILL_SOLID));

    // Emptied first, so that whatever is in the log afterwards came from this command.
    m_Log.clear();
    ExpectAll({{"debug textures", true, "Texture info has been written to the debug log."}});
    EXPECT_FALSE(m_Log.empty());

    // 1001 is the first value above the range; it must leave the device alone.
    ExpectAll({
        {"lostdevice 1001", false, "Please specify the number of frames (1 to 1000)."},
        {"lostdevice 3", true, "Device lost for 3 frames."},
    });
    // The device reports the loss at once, before a frame has been drawn.
    EXPECT_EQ(device.TestCooperativeLevel(), DEVICE_LOST);

    ExpectAll({{"fullscreen x", false, "Invalid arguments."}});
}
} // namespace
