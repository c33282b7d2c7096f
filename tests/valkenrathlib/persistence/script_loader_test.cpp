/*
 * Checks how require in a script state finds, compiles and keeps modules, using small files
 * written through the fixture and loaded by name. Each module returns a word for the place it was
 * stored, so the text Require hands back tells which file won. Failures arrive in that same text
 * behind a prefix, so a test can match the message itself.
 */
#include "persistence/script_loader.h"

#include "persistence/lua_state.h"
#include "support/temp_folder.h"
#include "valkenrathlib/persistence/lua_fixture.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>

namespace
{
class ScriptLoaderTest : public CLuaFixture
{
protected:
    // require(name) in protected mode: its result as text, or "error: " and the message.
    std::string Require(const std::string& name)
    {
        lua_State* state = m_State.Get();
        lua_getglobal(state, "require");
        lua_pushlstring(state, name.data(), name.size());
        // Success and failure both leave exactly one value on the stack, the module's result or
        // the error message, so the read at -1 and the single pop serve either case.
        const bool ok = lua_pcall(state, 1, 1, 0) == LUA_OK;
        const char* text = lua_tostring(state, -1);
        // Copied before the pop because the pointer belongs to the Lua value. A module that
        // returns nothing makes require answer true, which lua_tostring cannot convert, so it
        // becomes "?".
        std::string result = (ok ? "" : "error: ") + std::string(text != nullptr ? text : "?");
        lua_pop(state, 1);
        return result;
    }

    CLuaState m_State;
};

int AppendDumpedChunk(lua_State*, const void* data, std::size_t size, void* target)
{
    // lua_dump may deliver the chunk in several pieces, so each is appended; returning zero tells
    // it to go on.
    static_cast<std::string*>(target)->append(static_cast<const char*>(data), size);
    return 0;
}
} // namespace

TEST_F(ScriptLoaderTest, FindsModulesInTheScriptFoldersInOrder)
{
    WriteFile("script/utils.lua", "return 'script'");
    WriteFile("common/utils.lua", "return 'common'");
    WriteFile("script/country/land.lua", "return 'country'");
    WriteFile("common/land.lua", "return 'common'");
    WriteFile("common/rules.lua", "return 'common'");
    WriteFile("script/ai.foo.lua", "return 'flat'");
    WriteFile("script/ai/foo.lua", "return 'folder'");

    EXPECT_EQ(Require("utils"), "script");
    EXPECT_EQ(Require("land"), "country");
    EXPECT_EQ(Require("rules"), "common");
    // A dot stays a dot: one flat file, never a folder.
    EXPECT_EQ(Require("ai.foo"), "flat");
}

TEST_F(ScriptLoaderTest, MissingModuleNamesTheLastFileTried)
{
    const std::string message = Require("nothing");
    EXPECT_EQ(message.rfind("error: module 'nothing' not found:", 0), 0u) << message;
    EXPECT_NE(message.find("\n\tno physfs file 'common/nothing.lua'"), std::string::npos) << message;
    EXPECT_EQ(message.find("script/nothing.lua"), std::string::npos) << message;
}

TEST_F(ScriptLoaderTest, NamesThatLeaveTheFoldersAreNotFound)
{
    WriteFile("script/sub/x.lua", "return 'inside'");
    WriteFile("secret.lua", "return 'outside'");
    WriteFile("script/x.lua", "return 'x'");
    const std::string names[] = {"sub/x", "sub\\x", "../secret", "..", ""};
    for (const std::string& name : names)
    {
        const std::string message = Require(name);
        EXPECT_EQ(message.rfind("error: module ", 0), 0u) << name << ": " << message;
        EXPECT_NE(message.find("no physfs file 'common/"), std::string::npos) << name << ": " << message;
    }
}

TEST_F(ScriptLoaderTest, FailedCompileIsRaisedAndARetryLoadsAgain)
{
    WriteFile("script/broken.lua", "x = (");
    const std::string message = Require("broken");
    EXPECT_EQ(message.rfind("error: [string \"script/broken.lua\"]:1: ", 0), 0u) << message;

    // The failed load left nothing in package.loaded, so the next require searches and compiles
    // afresh.
    WriteFile("script/broken.lua", "return 'mended'");
    EXPECT_EQ(Require("broken"), "mended");
    // Loaded once: package.loaded keeps the result.
    WriteFile("script/broken.lua", "return 'again'");
    EXPECT_EQ(Require("broken"), "mended");
}

TEST_F(ScriptLoaderTest, BinaryChunksAreRefused)
{
    lua_State* state = m_State.Get();
    ASSERT_EQ(luaL_loadstring(state, "return 'compiled'"), LUA_OK);
    std::string bytes;
    ASSERT_EQ(lua_dump(state, AppendDumpedChunk, &bytes), 0);
    lua_pop(state, 1);
    WriteFile("script/compiled.lua", bytes);

    const std::string message = Require("compiled");
    EXPECT_NE(message.find("attempt to load a binary chunk"), std::string::npos) << message;
}

TEST_F(ScriptLoaderTest, ModFileShadowsTheBaseFile)
{
    WriteFile("base/script/tactics.lua", "return 'base'");
    WriteFile("mod/script/tactics.lua", "return 'mod'");
    WriteFile("base/common/only_base.lua", "return 'base'");
    CVirtualFileSystem::Shutdown();
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    // A mount goes in front of the search path: the mod, mounted last, is searched first.
    ASSERT_TRUE(CVirtualFileSystem::Mount((m_Root / "base").string()));
    ASSERT_TRUE(CVirtualFileSystem::Mount((m_Root / "mod").string()));

    // tactics is in both mounts and only_base just in the first, so this pair shows both the
    // shadowing and the fall-through.
    EXPECT_EQ(Require("tactics"), "mod");
    EXPECT_EQ(Require("only_base"), "base");
}
