// The binding frame, proved on classes of the test's own.

#include "ai/script_binding.h"

#include "ai/script_api.h"
#include "maths/fixed_point.h"
#include "persistence/point.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"
#include "platform/log.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
// Rename is not const while GetId is, which lets the tests tell a const reference from a plain
// one.
struct CTestUnit
{
    int m_Id = 0;
    std::string m_Name;

    int GetId() const { return m_Id; }
    void Rename(const std::string& name) { m_Name = name; }
};

// A class with virtual members and one derived from it: a reference keeps
// the class of the object itself, whichever pointer hands it out.
class CTestVehicle
{
public:
    virtual ~CTestVehicle() = default;
    virtual int GetWheels() const { return 4; }
};

// No wheels against the base's 4 shows which override ran, and GetTurrets exists here alone, so a
// script can call it only if the reference carries the tank's class.
class CTestTank : public CTestVehicle
{
public:
    int GetWheels() const override { return 0; }
    int GetTurrets() const { return 1; }
};

// The object the scripts are handed. Its getters cover several ways a value can leave C++:
// containers for iteration, a null pointer, a point by value, a const reference, and a pointer
// whose declared class differs from the object's.
struct CTestArmy
{
    CList<CTestUnit*> m_Units;
    CList<CTestUnit*> m_Empty;
    CArray<CTestUnit*> m_Array;
    CArray<int> m_Numbers;
    CTestUnit m_Leader;
    CTestVehicle m_Car;
    CTestTank m_Tank;
    int m_Strength = 3;
    int m_Morale = 1;

    const CList<CTestUnit*>& GetUnits() const { return m_Units; }
    const CList<CTestUnit*>& GetEmpty() const { return m_Empty; }
    const CArray<CTestUnit*>& GetArray() const { return m_Array; }
    const CArray<int>& GetNumbers() const { return m_Numbers; }
    CTestUnit* GetNull() const { return nullptr; }
    CPoint<CFixedPoint> GetPosition() const { return CPoint<CFixedPoint>(CFixedPoint(1.5), CFixedPoint(-2)); }
    const CTestUnit& GetLeader() const { return m_Leader; }
    // The script's index is checked against the array's size before the element is touched. With
    // two units 0 and 1 pass.
    CTestUnit* GetUnit(int index) { return m_Array[static_cast<std::size_t>(CheckScriptIndex(index, m_Array.GetSize(), "unit index"))]; }
    const CTestVehicle* GetCar() const { return &m_Car; }
    // Declared as the base class although the object is a tank; the binding has to find the real
    // class.
    CTestVehicle* GetTankAsVehicle() { return &m_Tank; }
    CTestTank* GetTank() { return &m_Tank; }
};
} // namespace

SCRIPT_REFERENCE_CLASS(CTestUnit);
SCRIPT_REFERENCE_CLASS(CTestArmy);
SCRIPT_REFERENCE_CLASS(CTestVehicle);
SCRIPT_REFERENCE_CLASS(CTestTank);

namespace
{
void PushScriptValue(lua_State* state, CTestArmy* army)
{
    luabind::detail::convert_to_lua(state, army);
}

// The vehicle is listed before the tank because luabind has to know a base class before a class
// derived from it. The names ending in Iter carry the iterator policy, which hands the script a
// function for a generic for loop instead of the container.
luabind::scope BindTestClasses()
{
    using namespace luabind;
    return (class_<CTestUnit>("CTestUnit")
                .def("GetId", &CTestUnit::GetId)
                .def("Rename", &CTestUnit::Rename),
            class_<CTestVehicle>("CTestVehicle").def("GetWheels", &CTestVehicle::GetWheels),
            class_<CTestTank, CTestVehicle>("CTestTank").def("GetTurrets", &CTestTank::GetTurrets),
            class_<CTestArmy>("CTestArmy")
                .def("GetUnitsIter", &CTestArmy::GetUnits, valkenrath_iterator_policy)
                .def("GetEmptyIter", &CTestArmy::GetEmpty, valkenrath_iterator_policy)
                .def("GetArrayIter", &CTestArmy::GetArray, valkenrath_iterator_policy)
                .def("GetNumbersIter", &CTestArmy::GetNumbers, valkenrath_iterator_policy)
                .def("GetNull", &CTestArmy::GetNull)
                .def("GetPosition", &CTestArmy::GetPosition)
                .def("GetLeader", &CTestArmy::GetLeader)
                .def("GetUnit", &CTestArmy::GetUnit)
                .def("GetCar", &CTestArmy::GetCar)
                .def("GetTankAsVehicle", &CTestArmy::GetTankAsVehicle)
                .def("GetTank", &CTestArmy::GetTank)
                .def_readonly("strength", &CTestArmy::m_Strength)
                .def_readwrite("morale", &CTestArmy::m_Morale)
                .enum_("constants")[value("_TECHNOLOGY_", 2)]);
}

// m_Log is declared first and so is still there when the Lua state is destroyed. TearDown takes
// the recording logger out before either goes.
class ScriptBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In place before the registration, so that an error logged there shows up in the tests
        // that expect an empty log.
        SetLogger(new CRecordingLogger(&m_Log));
        RegisterScriptApi(m_State.Get());
        // luabind takes a module only on a state it has been opened on, and the position getter
        // needs the API's point class, so the test's classes come second.
        luabind::module(m_State.Get())[BindTestClasses()];
        m_First.m_Id = 1;
        m_Second.m_Id = 2;
        m_Army.m_Leader.m_Id = 9;
        m_Army.m_Units.AddTail(&m_First);
        // The null between the two units ends the iteration: a script sees m_First and never
        // m_Second in this list.
        m_Army.m_Units.AddTail(nullptr);
        m_Army.m_Units.AddTail(&m_Second);
        m_Army.m_Array.push_back(&m_First);
        m_Army.m_Array.push_back(&m_Second);
        m_Army.m_Numbers.push_back(5);
        m_Army.m_Numbers.push_back(7);
        // kept, keptIter and keptVehicle are Lua globals, which outlive the call that set them;
        // the stale reference tests rest on that. ArrayIds and Numbers build a decimal from the
        // items, so that order and count both show in one result.
        ASSERT_EQ(luaL_dostring(m_State.Get(),
                                "function Count(iter) local n = 0; for u in iter do n = n + 1 end; return n end\n"
                                "function Units(army) return Count(army:GetUnitsIter()) end\n"
                                "function Empty(army) return Count(army:GetEmptyIter()) end\n"
                                "function ArrayIds(army) local s = 0; for u in army:GetArrayIter() do s = s * 10 + u:GetId() end; return s end\n"
                                "function Numbers(army) local s = 0; for n in army:GetNumbersIter() do s = s * 10 + n end; return s end\n"
                                "function NullIsNil(army) return army:GetNull() == nil end\n"
                                "function LeaderId(army) return army:GetLeader():GetId() end\n"
                                "function RenameLeader(army) army:GetLeader():Rename('x') end\n"
                                "function SetStrength(army) army.strength = 5 end\n"
                                "function SetMorale(army) army.morale = 7 end\n"
                                "function Technology() return CTestArmy._TECHNOLOGY_ end\n"
                                "function Missing() return CTestArmy.Missing end\n"
                                "function UnitId(army, index) return army:GetUnit(index):GetId() end\n"
                                "function Keep(army) kept = army; keptIter = army:GetUnitsIter(); return kept.morale end\n"
                                "function UseKept() return kept.morale end\n"
                                "function UseKeptIter() return keptIter():GetId() end\n"
                                "function Position(army) return tostring(army:GetPosition()) end\n"
                                "function SamePosition(army) return army:GetPosition() == army:GetPosition() end\n"
                                "function Coordinates(army) local p = army:GetPosition(); return tostring(p.x) .. ' ' .. tostring(p.y) end\n"
                                "function MovePoint(army) army:GetPosition().x = CFixedPoint(3) end\n"
                                "function Vehicle(army, name) return army[name](army) end\n"
                                "function Wheels(army, name) return Vehicle(army, name):GetWheels() end\n"
                                "function Turrets(army, name) return Vehicle(army, name):GetTurrets() end\n"
                                "function KeepVehicle(army, name) keptVehicle = Vehicle(army, name); return 0 end\n"
                                "function UseKeptVehicle() return keptVehicle:GetWheels() end\n"
                                "PlainOps = { ['<'] = function(a) return 1 < a end, ['<='] = function(a) return 1 <= a end,\n"
                                "  ['+'] = function(a) return 1 + a end, ['-'] = function(a) return 1 - a end,\n"
                                "  ['*'] = function(a) return 1 * a end, ['/'] = function(a) return 1 / a end,\n"
                                "  ['%'] = function(a) return 1 % a end, ['^'] = function(a) return 1 ^ a end,\n"
                                "  ['..'] = function(a) return 'x' .. a end, ['>'] = function(a) return a > nil end }\n"
                                "function PlainLeft(army, op) return PlainOps[op](army) end\n"
                                "function ObjectLeft(army) return army == army end\n"),
                  LUA_OK);
    }
    void TearDown() override { ResetLogging(); }

    template <class Result, class... Arguments>
    Result Call(const char* function, Result fallback, const Arguments&... arguments)
    {
        // A new CScriptCall for each use, so a reference stored by one Call is already out of its
        // call when the next one reads it. The fallback comes back when the call fails; the tests
        // pick one unlike the result of success.
        CScriptCall call(m_State.Get(), function);
        return call.Get(fallback, arguments...);
    }

    std::string LastError() const { return m_Log.empty() ? std::string() : m_Log.back().m_Text; }

    std::vector<SLoggedLine> m_Log;
    CLuaState m_State;
    CTestUnit m_First;
    CTestUnit m_Second;
    CTestArmy m_Army;
};
} // namespace

TEST_F(ScriptBindingTest, ContainersIterateUntilTheFirstNull)
{
    // 1 and not 3: the count stops at the null in second place.
    EXPECT_EQ(Call("Units", -1, &m_Army), 1);
    EXPECT_EQ(Call("Empty", -1, &m_Army), 0);
    // 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12; the numbers 5 and 7 give 57 in the same way.
    EXPECT_EQ(Call("ArrayIds", -1, &m_Army), 12);
    EXPECT_EQ(Call("Numbers", -1, &m_Army), 57);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(ScriptBindingTest, NullPointersAreNilAndConstReferencesRefuseChanges)
{
    EXPECT_TRUE(Call("NullIsNil", false, &m_Army));
    EXPECT_EQ(Call("LeaderId", -1, &m_Army), 9);
    EXPECT_TRUE(m_Log.empty());

    // The leader comes back as a const reference, so the non-const Rename has no overload that
    // fits, while GetId above does.
    CScriptCall rename(m_State.Get(), "RenameLeader");
    EXPECT_FALSE(rename.Call(&m_Army));
    EXPECT_NE(LastError().find("No matching overload found"), std::string::npos) << LastError();
    EXPECT_EQ(m_Army.m_Leader.m_Name, "");
}

TEST_F(ScriptBindingTest, PropertiesAndConstants)
{
    CScriptCall strength(m_State.Get(), "SetStrength");
    EXPECT_FALSE(strength.Call(&m_Army));
    EXPECT_NE(LastError().find("property 'strength' is read only"), std::string::npos) << LastError();
    EXPECT_EQ(m_Army.m_Strength, 3);

    CScriptCall morale(m_State.Get(), "SetMorale");
    EXPECT_TRUE(morale.Call(&m_Army));
    EXPECT_EQ(m_Army.m_Morale, 7);

    EXPECT_EQ(Call("Technology", -1), 2);
    // An unknown static is an error and not nil, so the call fails and gives the fallback; a
    // misspelt constant cannot pass unnoticed.
    EXPECT_EQ(Call("Missing", -1), -1);
    EXPECT_NE(LastError().find("no static 'Missing' in class 'CTestArmy'"), std::string::npos) << LastError();
}

TEST_F(ScriptBindingTest, IndicesAreRangeChecked)
{
    EXPECT_EQ(Call("UnitId", -1, &m_Army, 1), 2);
    // 2 is one past the end of the two units. 4294967296 + 1 would become the valid index 1 if it
    // were cut to 32 bits, and 1e300 fits no integer type, so the range has to be checked before
    // narrowing.
    const double indices[] = {2, -1, 4294967296.0 + 1, 1e300};
    for (double index : indices)
    {
        m_Log.clear();
        EXPECT_EQ(Call("UnitId", -1, &m_Army, index), -1) << index;
        EXPECT_NE(LastError().find("unit index out of range"), std::string::npos) << index << ": " << LastError();
    }
    // A number that is not finite is no index at all (NaN would otherwise pass as 0).
    const double notFinite[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    for (double index : notFinite)
    {
        m_Log.clear();
        EXPECT_EQ(Call("UnitId", -1, &m_Army, index), -1) << index;
        EXPECT_EQ(m_Log.size(), 1u) << index;
    }
    // The fraction is cut off: 1.9 becomes 1 and finds the unit with id 2. Rounding up would give
    // index 2, which is out of range.
    EXPECT_EQ(Call("UnitId", -1, &m_Army, 1.9), 2);
}

TEST_F(ScriptBindingTest, ReferencesKeptFromAnEarlierCallFail)
{
    EXPECT_EQ(Call("Keep", -1, &m_Army), 1);
    EXPECT_TRUE(m_Log.empty());

    EXPECT_EQ(Call("UseKept", -1), -1);
    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_NE(LastError().find(STALE_REFERENCE_MESSAGE), std::string::npos) << LastError();

    // An iterator function kept from the earlier call fails like a reference, before it hands out
    // a unit. The log is not cleared in between, so the second error makes two lines.
    EXPECT_EQ(Call("UseKeptIter", -1), -1);
    ASSERT_EQ(m_Log.size(), 2u);
    EXPECT_NE(LastError().find(STALE_REFERENCE_MESSAGE), std::string::npos) << LastError();
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}

TEST_F(ScriptBindingTest, ReferencesKeepTheObjectsOwnClassAndGoStaleAfterTheirCall)
{
    struct SCase
    {
        const char* m_Getter;
        int m_Wheels;
        int m_Turrets; // -1: the object's class has no turrets
    };
    // The middle row is the telling one: the getter returns a vehicle pointer, yet the script gets
    // 0 wheels and may call GetTurrets, because the object is a tank.
    const SCase cases[] = {
        {"GetCar", 4, -1},
        {"GetTankAsVehicle", 0, 1},
        {"GetTank", 0, 1},
    };
    for (const SCase& entry : cases)
    {
        m_Log.clear();
        EXPECT_EQ(Call("Wheels", -1, &m_Army, entry.m_Getter), entry.m_Wheels) << entry.m_Getter;
        EXPECT_EQ(Call("Turrets", -1, &m_Army, entry.m_Getter), entry.m_Turrets) << entry.m_Getter;
        // Checked before the stale use below adds its own error. The car accounts for one line,
        // from the failed GetTurrets; the tank rows log nothing.
        EXPECT_EQ(m_Log.size(), entry.m_Turrets < 0 ? 1u : 0u) << entry.m_Getter;
        EXPECT_EQ(Call("KeepVehicle", -1, &m_Army, entry.m_Getter), 0) << entry.m_Getter;
        EXPECT_EQ(Call("UseKeptVehicle", -1), -1) << entry.m_Getter;
        EXPECT_NE(LastError().find(STALE_REFERENCE_MESSAGE), std::string::npos) << entry.m_Getter << ": " << LastError();
    }
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}

TEST_F(ScriptBindingTest, PointsReachScriptsWithoutAGlobalOfTheirOwn)
{
    EXPECT_EQ(Call("Position", std::string(), &m_Army), "(1.5, -2)");
    // Each GetPosition gives a new point, so this holds only if equality compares the coordinates
    // and not the objects' identity.
    EXPECT_TRUE(Call("SamePosition", false, &m_Army));
    EXPECT_EQ(Call("Coordinates", std::string(), &m_Army), "1.5 -2");
    EXPECT_TRUE(m_Log.empty());
    CScriptCall move(m_State.Get(), "MovePoint");
    EXPECT_FALSE(move.Call(&m_Army));
    EXPECT_NE(LastError().find("property 'x' is read only"), std::string::npos) << LastError();
    // The points above worked although the global CPoint is nil, so a script cannot construct one
    // by that name.
    lua_getglobal(m_State.Get(), "CPoint");
    EXPECT_TRUE(lua_isnil(m_State.Get(), -1));
    lua_pop(m_State.Get(), 1);
}

// A plain value left of a bound object whose class has no such operator is
// the script's error, not the program's end.
TEST_F(ScriptBindingTest, APlainValueLeftOfAnObjectInAnOperatorIsAScriptError)
{
    // Each operator is looked up by name in PlainOps. For > the script writes a > nil, which Lua
    // evaluates as nil < a, so there too the plain value stands on the left.
    for (const char* op : {"<", "<=", "+", "-", "*", "/", "%", "^", "..", ">"})
    {
        m_Log.clear();
        CScriptCall call(m_State.Get(), "PlainLeft");
        EXPECT_FALSE(call.Call(&m_Army, std::string(op))) << op;
        EXPECT_NE(LastError().find("for a plain value and this game object"), std::string::npos)
            << op << ": " << LastError();
    }
    EXPECT_TRUE(Call("ObjectLeft", false, &m_Army));
}
