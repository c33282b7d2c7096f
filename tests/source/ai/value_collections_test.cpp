// The construction-entry list and its entries, and values that the game hands
// out by constant reference, as scripts see them through a holder of the
// test's own.

#include "ai/script_binding.h"

#include "ai/script_api.h"
#include "ai/script_values.h"
#include "ai/subunit_construction_entry.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"
#include "platform/log.h"
#include "rules/date.h"
#include "support/recording_logger.h"
#include "units/subunit_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A queue of construction entries, two unit types and a date are bound to Lua, and small script
// functions then read and change them. Each test fills the list from C++, calls a script through
// the fixture, and compares the returned value with the list or date as C++ sees it. Because the
// script works on the fixture's own holder, changes made on one side show on the other. The
// recorded log is the second check: accepted calls leave it empty, and refused ones add a line.
struct CTestQueue
{
    CList<CSubUnitConstructionEntry> m_Entries;
    CSubUnitDefinition m_Infantry{"infantry_brigade", 1};
    CSubUnitDefinition m_Armour{"armor_brigade", 2};
    COrvDate m_Date = COrvDate::FromHours(60759360);

    CList<CSubUnitConstructionEntry>& GetQueue() { return m_Entries; }
    // Index 0 gives infantry and every other index armour, so the result is never null. The
    // pointer leads into the holder and is valid only as long as the holder lives.
    const CSubUnitDefinition* GetType(int index) const { return index == 0 ? &m_Infantry : &m_Armour; }
    const COrvDate& GetDate() const { return m_Date; }
    // Returns the same date as GetDate; only the missing const differs, so a different outcome in
    // a script comes from constness alone.
    COrvDate& GetOwnDate() { return m_Date; }

    // Sequence numbers from head to tail.
    std::string Sequences() const
    {
        std::string text;
        for (const CSubUnitConstructionEntry& entry : m_Entries)
            text += (text.empty() ? "" : " ") + std::to_string(entry.GetSequence());
        return text;
    }
};
} // namespace

SCRIPT_REFERENCE_CLASS(CTestQueue);

namespace
{
// Pushes the pointer rather than a copy, so that scripts change the test's own queue. It shares a
// namespace with CTestQueue, which lets argument-dependent lookup find it.
void PushScriptValue(lua_State* state, CTestQueue* queue)
{
    luabind::detail::convert_to_lua(state, queue);
}

class ValueCollectionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Log));
        lua_State* state = m_State.Get();
        RegisterScriptApi(state);
        using namespace luabind;
        module(state)[class_<CTestQueue>("CTestQueue")
                          .def("GetQueue", &CTestQueue::GetQueue)
                          .def("GetType", &CTestQueue::GetType)
                          .def("GetDate", &CTestQueue::GetDate)
                          .def("GetOwnDate", &CTestQueue::GetOwnDate)];
        // The unit types are bound with the definitions; until then the test binds a bare class.
        lua_getglobal(state, "CSubUnitDefinition");
        // This check has to follow RegisterScriptApi, since a class bound there must not be bound
        // a second time.
        if (lua_isnil(state, -1))
            module(state)[class_<CSubUnitDefinition>("CSubUnitDefinition")];
        lua_pop(state, 1);
        // Facts returns size, emptiness and, for a non-empty list, the sequence numbers of head
        // and tail, as in "4 false 1 4". Head and Tail leave out the emptiness check on purpose,
        // so that an empty list reaches the refusal.
        ASSERT_EQ(luaL_dostring(state,
                                "function Facts(q) local l = q:GetQueue(); local s = l:GetSize() .. ' ' .. tostring(l:IsEmpty());"
                                " if not l:IsEmpty() then s = s .. ' ' .. l:GetHeadData().nSequence .. ' ' .. l:GetTailData().nSequence end;"
                                " return s end\n"
                                "function RemoveHead(q) return q:GetQueue():RemoveHead() end\n"
                                "function RemoveTail(q) return q:GetQueue():RemoveTail() end\n"
                                "function Remove(q, type, prio, sequence)"
                                " return q:GetQueue():Remove(CSubUnitConstructionEntry(q:GetType(type), prio, sequence)) end\n"
                                "function Head(q) return q:GetQueue():GetHeadData().nSequence end\n"
                                "function Tail(q) return q:GetQueue():GetTailData().nSequence end\n"),
                  LUA_OK);
    }
    // The logger writes to m_Log through a pointer, so it is replaced before the fixture's members
    // are destroyed.
    void TearDown() override { ResetLogging(); }

    void Add(int type, int priority, int sequence)
    {
        m_Queue.m_Entries.AddTail(CSubUnitConstructionEntry(*m_Queue.GetType(type), priority, sequence));
    }

    // The fallback comes back when the script call fails. Tests therefore pass a value other than
    // the one they expect: false where true is expected, -1 for a sequence number.
    template <class Result, class... Arguments>
    Result Call(const char* function, Result fallback, const Arguments&... arguments)
    {
        CScriptCall call(m_State.Get(), function);
        return call.Get(fallback, &m_Queue, arguments...);
    }

    // Wraps the body in a global function that each call redefines, with the queue as q. A body
    // that does not compile gives "not loaded", and one that fails while running gives "error".
    std::string Evaluate(const std::string& body)
    {
        if (luaL_dostring(m_State.Get(), ("function Evaluated(q) " + body + " end").c_str()) != LUA_OK)
        {
            // Takes the compile error message off the stack.
            lua_pop(m_State.Get(), 1);
            return "not loaded";
        }
        return Call("Evaluated", std::string("error"));
    }

    std::vector<SLoggedLine> m_Log;
    CLuaState m_State;
    CTestQueue m_Queue;
};
} // namespace

TEST_F(ValueCollectionsTest, EndsOfAnEmptyListAreRefused)
{
    EXPECT_EQ(Call("Facts", std::string()), "0 true");
    EXPECT_FALSE(Call("RemoveHead", true));
    EXPECT_FALSE(Call("RemoveTail", true));
    // Removing from an empty list is an ordinary false, not a script error, so nothing is logged
    // yet.
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(Call("Head", -1), -1);
    EXPECT_EQ(Call("Tail", -1), -1);
    EXPECT_EQ(m_Log.size(), 2u);
}

TEST_F(ValueCollectionsTest, RemovingFromBothEndsAndByRequest)
{
    Add(0, 5, 1);
    EXPECT_EQ(Call("Facts", std::string()), "1 false 1 1");
    EXPECT_TRUE(Call("RemoveHead", false));
    EXPECT_EQ(Call("Facts", std::string()), "0 true");
    Add(1, 5, 2);
    EXPECT_TRUE(Call("RemoveTail", false));
    EXPECT_EQ(Call("Facts", std::string()), "0 true");
    // Taking out the sole entry, from either end, has to clear both end pointers.
    EXPECT_EQ(m_Queue.m_Entries.GetHead(), nullptr);
    EXPECT_EQ(m_Queue.m_Entries.GetTail(), nullptr);

    Add(0, 5, 1);
    Add(1, 5, 2);
    Add(0, 5, 3);
    Add(0, 4, 4);
    EXPECT_EQ(Call("Facts", std::string()), "4 false 1 4");
    // The unit type and the priority decide, the sequence number does not; the match nearest the head goes.
    EXPECT_TRUE(Call("Remove", false, 0, 5, 99));
    EXPECT_EQ(m_Queue.Sequences(), "2 3 4");
    // The head, 2, is armour, so the first infantry entry of priority 5 is now 3.
    EXPECT_TRUE(Call("Remove", false, 0, 5, 0));
    EXPECT_EQ(m_Queue.Sequences(), "2 4");
    // Entry 2 matches in type only and entry 4 in priority only; the equal sequence number 2 does
    // not help.
    EXPECT_FALSE(Call("Remove", true, 1, 4, 2));
    EXPECT_TRUE(Call("RemoveTail", false));
    EXPECT_EQ(Call("Facts", std::string()), "1 false 2 2");
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(ValueCollectionsTest, RemovalsDuringAWalkOnlyMarkTheEntry)
{
    Add(0, 5, 1);
    Add(1, 3, 2);
    Add(0, 1, 3);
    // From here removals report success, yet size, head and tail stay as they were until the
    // purge.
    m_Queue.m_Entries.SetIterating(true);
    EXPECT_TRUE(Call("RemoveHead", false));
    EXPECT_EQ(Call("Facts", std::string()), "3 false 1 3");
    EXPECT_TRUE(Call("RemoveTail", false));
    EXPECT_TRUE(Call("Remove", false, 1, 3, 0));
    EXPECT_EQ(Call("Facts", std::string()), "3 false 1 3");
    // All three entries are marked by now, one by each kind of removal, so the purge empties the
    // list.
    m_Queue.m_Entries.PurgeRemoved();
    EXPECT_EQ(Call("Facts", std::string()), "0 true");
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(ValueCollectionsTest, EntriesNameAUnitTypeAndAreReadOnly)
{
    Add(1, 7, 3);
    EXPECT_EQ(Evaluate("local e = CSubUnitConstructionEntry(q:GetType(0), 5, 2);"
                       " return tostring(e.pUnit ~= nil) .. ' ' .. e.nPrio .. ' ' .. e.nSequence"),
              "true 5 2");
    // An entry fetched from the list stays whole when its node goes.
    EXPECT_EQ(Evaluate("local l = q:GetQueue(); local e = l:GetHeadData(); l:RemoveHead(); collectgarbage();"
                       " return tostring(e.pUnit ~= nil) .. ' ' .. e.nPrio .. ' ' .. e.nSequence"),
              "true 7 3");
    EXPECT_TRUE(m_Log.empty());
    // Each body compiles and fails only when run: a nil unit type, a missing argument, writes to
    // two fields, a nil entry to remove, and a list made by a script.
    const char* refused[] = {
        "return tostring(CSubUnitConstructionEntry(nil, 1, 2))",
        "return tostring(CSubUnitConstructionEntry(q:GetType(0), 1))",
        "local e = CSubUnitConstructionEntry(q:GetType(0), 5, 2); e.nPrio = 1; return ''",
        "local e = CSubUnitConstructionEntry(q:GetType(0), 5, 2); e.pUnit = nil; return ''",
        "return tostring(q:GetQueue():Remove(nil))",
        "return tostring(CList_CSubUnitConstructionEntry())",
    };
    for (const char* body : refused)
    {
        // Cleared for each body, so that the count of one belongs to that body alone.
        m_Log.clear();
        EXPECT_EQ(Evaluate(body), "error") << body;
        EXPECT_EQ(m_Log.size(), 1u) << body;
    }
}

TEST_F(ValueCollectionsTest, ADateHandedOutAsAConstantRefusesAddDays)
{
    // 706640 days are 1936 years of 365 days.
    EXPECT_EQ(Evaluate("return q:GetDate():GetYear() .. ' ' .. q:GetDate():GetTotalDays()"), "1936 706640");
    EXPECT_EQ(Evaluate("q:GetDate():AddDays(1); return ''"), "error");
    // Stops the test here if nothing was logged, as back() needs a non-empty vector.
    ASSERT_FALSE(m_Log.empty());
    EXPECT_NE(m_Log.back().m_Text.find("No matching overload"), std::string::npos) << m_Log.back().m_Text;
    EXPECT_EQ(m_Queue.m_Date, COrvDate::FromHours(60759360));
    // A date the game hands out to be changed moves.
    EXPECT_EQ(Evaluate("q:GetOwnDate():AddDays(1); return ''"), "");
    EXPECT_EQ(m_Queue.m_Date, COrvDate::FromHours(60759360 + 24));
}
