// Fuzzes the AI's script bindings: the input is a Lua chunk, run as a
// country's computer opponent runs its scripts, inside the country's call
// (its AI object in control, what it posts going to an outbox) in a fresh
// sandboxed state with the game's bindings. The chunk finds the AI object in
// the global "ai" and every country's tag in a global of its letters, in the
// tiny generated world's new game (loaded once). The commands it posts are
// checked as the host checks them and dropped, so that every run meets the
// same world. Under the instruction budget and a small memory cap, nothing
// the chunk does may hang or crash.

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "ai/script_api.h"
#include "ai/script_values.h"
#include "country/country.h"
#include "country/country_database.h"
#include "fuzz_world.h"
#include "gamestate/pass_outbox.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "persistence/lua_interface.h"
#include "persistence/lua_state.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Small, so that a chunk that fills its state does it quickly.
constexpr std::size_t FUZZ_STATE_LIMIT = std::size_t{16} << 20;

std::vector<CCountryTag> g_Tags;
// The country whose AI the chunks run as: the first that is not the rebels.
CCountryTag g_Country;
COrvAI* g_AI = nullptr;

// Before the call: inside it, the globals' guard refuses new ones.
void SetGlobals(lua_State* state)
{
    RegisterScriptApi(state);
    for (const CCountryTag& tag : g_Tags)
    {
        PushScriptValue(state, tag);
        lua_setglobal(state, tag.GetTag());
    }
    PushScriptValue(state, g_AI);
    lua_setglobal(state, "ai");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::CWorld::LoadTiny();
    fuzz::CWorld::StartNewGame();
    for (const CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        if (country != nullptr && country->GetTag().GetIndex() != 0)
            g_Tags.push_back(country->GetTag());
    for (const CCountryTag& tag : g_Tags)
        if (tag.GetLetters() != "REB")
        {
            g_Country = tag;
            break;
        }
    if (!g_Country.IsValid())
        fuzz::CWorld::Fail("the tiny world has no countries");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CCountryTag& country = g_Country;
    COrvAI ai(country, country.GetIndex());
    ai.SetInControl(true);
    CPassOutbox outbox;
    outbox.Reset(1);
    CMersenneTwister random;
    {
        CLuaState owner(FUZZ_STATE_LIMIT);
        lua_State* state = owner.Get();
        g_AI = &ai;
        if (!RunProtectedSetUp(state, SetGlobals))
            return 0;
        CAIScriptContext context(&ai, country.GetIndex(), &random, CScriptCallContext::MODE_AI, outbox, 0);
        context.Push();
        const CScriptCallScope scope(state, &random);
        const CGameCallScope call(state);
        if (luaL_loadbufferx(state, reinterpret_cast<const char*>(data), size, "=fuzz.lua", "t") != LUA_OK)
            lua_pop(state, 1);
        else
            CallProtected(state, 0, 0);
    }
    CCommandList posted;
    outbox.Flush(posted);
    for (const auto& command : posted)
    {
        command->SetSender(CCommand::HOST_MACHINE_ID);
        command->IsValid();
    }
    return 0;
}
