#pragma once
// The frame of the script bindings: what every file that binds a game class
// for the scripts includes, and the only header that includes luabind. Include
// it from binding .cpp files only (each luabind translation unit costs seconds
// and most of a gigabyte to compile).
//
// Conventions:
// - Each binding file binds its class (or close family) in one function that
//   returns a luabind::scope; RegisterScriptApi joins them in the registration
//   order of script_api.cpp.
// - Game objects reach scripts as references that scripts never own. A class
//   whose objects are handed out that way is marked with SCRIPT_REFERENCE_CLASS
//   in this header (below): its pointers and references are
//   then stamped with the state's call number, and a reference (or iterator)
//   kept in a global and used in a later call fails with a script error
//   instead of reading an object that may be gone. A null pointer is nil.
// - Tags, dates, fixed-point numbers and strings cross as copies.
// - luabind converts numbers to integer parameters by a plain cast, so a number
//   beyond the range would arrive wrapped into it; the frame saturates int
//   parameters instead, and every bound member range-checks each index and id
//   it takes (CheckScriptIndex) and never trusts a script's count.
// - Code that luabind calls throws, never raises a Lua error (luabind turns the
//   exception into the script error of the call).
// - Containers are handed out either as themselves or, with
//   valkenrath_iterator_policy, as a function for a generic for loop.

#include "core/array.h"
#include "core/list.h"
#include "persistence/lua_state.h"

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include "ai/script_instance.h"

#include "persistence/lua_interface.h"
#include "persistence/script_call.h"

#include <stdexcept>

// Memory a reference's push needs at most: luabind's userdata and its holder.
inline constexpr std::size_t SCRIPT_REFERENCE_PUSH_RESERVE = 4096;

// Pushes a reference to a bound object, protected, and refused before luabind
// starts when the state is too full.
template <class T>
void PushScriptReference(lua_State* state, T* object)
{
    if (GetScriptMemoryLeft(state) < SCRIPT_REFERENCE_PUSH_RESERVE)
        throw std::runtime_error("not enough memory to pass a reference to the script");
    SProtectedPush job{[](lua_State* target, const void* context) {
                           luabind::detail::convert_to_lua(target, static_cast<T*>(const_cast<void*>(context)));
                       },
                       object};
    PushOrThrow(state, job);
}

#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <memory>
#include <type_traits>
#include <vector>

// The scopes of the bound classes, one function per binding file.
// The values (value_bindings.cpp):
luabind::scope BindID();
luabind::scope BindArrayFloat();
luabind::scope BindArrayFix();
luabind::scope BindArrayFix64();
luabind::scope BindArrayInt();
luabind::scope BindArrayCountryTag();
luabind::scope BindConstructionEntryList();
luabind::scope BindGoodsValues();
luabind::scope BindFixedPoint();
luabind::scope BindFixedPoint64();
luabind::scope BindString();
luabind::scope BindDate();
luabind::scope BindCountryTag();
luabind::scope BindNullTag();
luabind::scope BindSimpleRandom();
luabind::scope BindConstructionEntry();
luabind::scope BindEventScope();
luabind::scope BindDecision();
luabind::scope BindAISubscriber();
luabind::scope BindAIAgent();
// The ministers and the intelligence estimate (minister_bindings.cpp):
luabind::scope BindForeignMinister();
luabind::scope BindProductionMinister();
luabind::scope BindEspionageMinister();
luabind::scope BindTechMinister();
luabind::scope BindPoliticsMinister();
luabind::scope BindAIIntel();
// Trade routes (trade_route_bindings.cpp):
luabind::scope BindTradeRoute();
// Countries (country_bindings.cpp, with the members of
// country_relation_bindings.cpp and country_economy_bindings.cpp):
luabind::scope BindCountry();
// The country's records (country_record_bindings.cpp):
luabind::scope BindGoodsPool();
luabind::scope BindCountryTagList();
luabind::scope BindCountryList();
luabind::scope BindRule();
luabind::scope BindModifier();
luabind::scope BindFlags();
luabind::scope BindVariables();
luabind::scope BindDistributionSetting();
luabind::scope BindResourceValues();
// Relation records, wars and war goals (relation_bindings.cpp):
luabind::scope BindDiplomacyStatus();
luabind::scope BindWar();
luabind::scope BindWarGoal();
// Diplomatic actions (trade_action_bindings.cpp):
luabind::scope BindDiplomaticAction();
luabind::scope BindTradeAction();
// The licence and debt actions (credit_action_bindings.cpp).
luabind::scope BindLicenceTechnologyAction();
luabind::scope BindDebtAction();
// Lets the licence's score hand the scripts a copy of the action.
void InstallCreditActionPushers();
// The definitions and a country's political and research records
// (definition_bindings.cpp):
luabind::scope BindLawGroup();
luabind::scope BindLaw();
luabind::scope BindIdeologyData();
luabind::scope BindGovernment();
luabind::scope BindIdeologyGroup();
luabind::scope BindIdeology();
luabind::scope BindFaction();
luabind::scope BindAlignment();
luabind::scope BindStrategicWarfare();
luabind::scope BindSpyMission();
luabind::scope BindSpyPresence();
luabind::scope BindTechnologyCategory();
luabind::scope BindTechnologyStatus();
luabind::scope BindResearchBonus();
luabind::scope BindTechnologyFolder();
luabind::scope BindTechnology();
luabind::scope BindNullTechnology();
luabind::scope BindTechnologyDataBase();
luabind::scope BindLawDataBase();
luabind::scope BindMinisterType();
luabind::scope BindGovernmentPosition();
luabind::scope BindGovernmentPositionDataBase();
luabind::scope BindMinisterTypeDataBase();
luabind::scope BindMinister();
// The map and the forces (map_unit_bindings.cpp):
luabind::scope BindConstruction();
luabind::scope BindMilitaryConstruction();
luabind::scope BindBrigadeConstructionDefinition();
luabind::scope BindSubUnitDataBase();
luabind::scope BindSubUnitDefinition();
luabind::scope BindUnit();
luabind::scope BindContinent();
luabind::scope BindProvince();
luabind::scope BindUnitList();
luabind::scope BindSubUnitList();
luabind::scope BindBuilding();
luabind::scope BindProvinceBuilding();
luabind::scope BindBuildingDataBase();
luabind::scope BindConvoy();
luabind::scope BindTheatre();
// The AI strategy record and its war targets (ai_strategy_bindings.cpp):
luabind::scope BindAIStrategy();
luabind::scope BindRegion();
// The AI object, the game state's and the country database's class functions
// and the command base (ai_bindings.cpp); the AI class's functions with
// several results are added to the registered class.
luabind::scope BindAI();
luabind::scope BindCurrentGameState();
luabind::scope BindCountryDataBase();
luabind::scope BindCommand();
void AddAIClassFunctions(lua_State* state);
// The command classes (command_bindings.cpp).
luabind::scope BindConstructSingleUnitCommand();
luabind::scope BindConstructUnitCommand();
luabind::scope BindCancelUnitConstructionCommand();
luabind::scope BindChangePriorityCommand();
luabind::scope BindUpgradeRegimentCommand();
luabind::scope BindChangeLendLeaseDistributionCommand();
luabind::scope BindSetFlagCommand();
luabind::scope BindSetVariableCommand();
luabind::scope BindChangeInvestmentCommand();
luabind::scope BindChangeLeadershipCommand();
luabind::scope BindConstructBuildingCommand();
luabind::scope BindChangeSpyPriority();
luabind::scope BindChangeSpyMission();
luabind::scope BindStartResearchCommand();
luabind::scope BindChangeLawCommand();
luabind::scope BindChangeMinisterCommand();
luabind::scope BindLiberateCountryCommand();
luabind::scope BindCreateVassalCommand();
luabind::scope BindToggleMobilizationCommand();
luabind::scope BindConstructConvoyCommand();
luabind::scope BindChangeUndergroundMission();
// The diplomatic actions made by scripts (action_bindings.cpp).
luabind::scope BindDeclareWarAction();
luabind::scope BindGuaranteeAction();
luabind::scope BindInfluenceNation();
luabind::scope BindMilitaryAccessAction();
luabind::scope BindAllianceAction();
luabind::scope BindOfferMilitaryAccessAction();
luabind::scope BindCallAllyAction();
luabind::scope BindRequestLendLeaseAction();
luabind::scope BindOfferLendLeaseAction();
luabind::scope BindNapAction();
luabind::scope BindInfluenceAllianceLeader();
luabind::scope BindEmbargoAction();
luabind::scope BindFactionAction();
luabind::scope BindPeaceAction();
luabind::scope BindSendExpeditionaryForceAction();
// Lets the score hooks of the call to arms and the lend-lease request hand
// the scripts a copy of the action.
void InstallActionScorePushers();

// Throws std::out_of_range (a script error) unless 0 <= index < count.
inline int CheckScriptIndex(int index, int count, const char* what)
{
    if (index < 0 || index >= count)
        throw std::out_of_range(std::string(what) + " out of range");
    return index;
}

// The call a reference or an iterator was handed out in.
class CScriptStamp
{
public:
    explicit CScriptStamp(lua_State* state)
        : m_Counter(GetScriptCallCounter(state)), m_Stamp(m_Counter != nullptr ? *m_Counter : 0)
    {
    }
    bool IsStale() const { return m_Counter != nullptr && *m_Counter != m_Stamp; }

private:
    const std::uint64_t* m_Counter;
    std::uint64_t m_Stamp;
};

// The holder of a game object reference inside its Lua value: luabind asks
// get_pointer for the object at every use, which fails once the call that
// handed it out is over.
template <class T>
class CScriptRef
{
public:
    CScriptRef(T* object, lua_State* state) : m_Object(object), m_Stamp(state) {}

    T* Get() const
    {
        if (m_Stamp.IsStale())
            throw std::runtime_error(STALE_REFERENCE_MESSAGE);
        return m_Object;
    }

private:
    T* m_Object;
    CScriptStamp m_Stamp;
};

template <class T>
T* get_pointer(const CScriptRef<T>& reference)
{
    return reference.Get();
}

template <class T>
struct IsScriptReference : std::false_type
{
};

#define SCRIPT_REFERENCE_CLASS(T)                                                                          \
    template <>                                                                                            \
    struct IsScriptReference<T> : std::true_type                                                           \
    {                                                                                                      \
    }

// The game classes handed to scripts as references are declared here, each
// forward-declared and marked with SCRIPT_REFERENCE_CLASS, so that every binding
// file converts their pointers alike (a file that converted one without the mark
// would hand out unchecked references). Arrays and lists are marked too: the
// game hands out its own; those that scripts make are owned by the scripts and
// never stamped.
class CCountry;
class CDecision;
class CEventScope;
class CSubUnitDefinition;
class CSubUnitConstructionEntry;
class CCountryTag;
class CTradeRoute;
class CDiplomacyStatus;
class CWar;
class CWarGoal;
class CDiplomaticAction;
class CTradeAction;
class CAIStrategy;
class CGoodsPool;
class CRule;
class CModifier;
class CFlags;
class CVariables;
class CDistributionSetting;
SCRIPT_REFERENCE_CLASS(CCountry);
SCRIPT_REFERENCE_CLASS(CDiplomacyStatus);
SCRIPT_REFERENCE_CLASS(CWar);
SCRIPT_REFERENCE_CLASS(CWarGoal);
SCRIPT_REFERENCE_CLASS(CDiplomaticAction);
SCRIPT_REFERENCE_CLASS(CTradeAction);
SCRIPT_REFERENCE_CLASS(CAIStrategy);
class CCountryWarTargetValue;
SCRIPT_REFERENCE_CLASS(CCountryWarTargetValue);
SCRIPT_REFERENCE_CLASS(CGoodsPool);
SCRIPT_REFERENCE_CLASS(CRule);
SCRIPT_REFERENCE_CLASS(CModifier);
SCRIPT_REFERENCE_CLASS(CFlags);
SCRIPT_REFERENCE_CLASS(CVariables);
SCRIPT_REFERENCE_CLASS(CDistributionSetting);
SCRIPT_REFERENCE_CLASS(CTradeRoute);
SCRIPT_REFERENCE_CLASS(CDecision);
SCRIPT_REFERENCE_CLASS(CEventScope);
SCRIPT_REFERENCE_CLASS(CSubUnitDefinition);
SCRIPT_REFERENCE_CLASS(CArray<int>);
SCRIPT_REFERENCE_CLASS(CArray<float>);
SCRIPT_REFERENCE_CLASS(CArray<CFixedPoint>);
SCRIPT_REFERENCE_CLASS(CArray<CFixedPoint64>);
SCRIPT_REFERENCE_CLASS(CArray<CCountryTag>);
SCRIPT_REFERENCE_CLASS(CList<CSubUnitConstructionEntry>);

class COrvAI;
class CCurrentGameState;
class CAISubscriber;
class CAIAgent;
SCRIPT_REFERENCE_CLASS(COrvAI);
SCRIPT_REFERENCE_CLASS(CAISubscriber);
SCRIPT_REFERENCE_CLASS(CAIAgent);
// An agent handed to a script function (its own first argument).
void PushScriptValue(lua_State* state, CAIAgent* agent);
SCRIPT_REFERENCE_CLASS(CCurrentGameState);

class CAlignment;
class CBrigadeConstructionDefinition;
class CBuilding;
class CConstruction;
class CContinent;
class CConvoy;
class CFaction;
class CGovernment;
class CGovernmentPosition;
class CIdeology;
class CIdeologyData;
class CIdeologyGroup;
class CLaw;
class CLawGroup;
class CMilitaryConstruction;
class CMinister;
class CMinisterType;
class CProvince;
class CProvinceBuilding;
class CRegion;
class CSpyPresence;
class CStrategicWarfare;
class CTechnology;
class CTechnologyCategory;
class CTechnologyFolder;
class CTechnologyStatus;
class CTheatre;
class CUnit;
class CUnitList;
struct CResearchBonus;
SCRIPT_REFERENCE_CLASS(CAlignment);
SCRIPT_REFERENCE_CLASS(CBrigadeConstructionDefinition);
SCRIPT_REFERENCE_CLASS(CBuilding);
SCRIPT_REFERENCE_CLASS(CConstruction);
SCRIPT_REFERENCE_CLASS(CContinent);
SCRIPT_REFERENCE_CLASS(CConvoy);
SCRIPT_REFERENCE_CLASS(CFaction);
SCRIPT_REFERENCE_CLASS(CGovernment);
SCRIPT_REFERENCE_CLASS(CGovernmentPosition);
SCRIPT_REFERENCE_CLASS(CIdeology);
SCRIPT_REFERENCE_CLASS(CIdeologyData);
SCRIPT_REFERENCE_CLASS(CIdeologyGroup);
SCRIPT_REFERENCE_CLASS(CLaw);
SCRIPT_REFERENCE_CLASS(CLawGroup);
SCRIPT_REFERENCE_CLASS(CMilitaryConstruction);
SCRIPT_REFERENCE_CLASS(CMinister);
SCRIPT_REFERENCE_CLASS(CMinisterType);
SCRIPT_REFERENCE_CLASS(CProvince);
SCRIPT_REFERENCE_CLASS(CProvinceBuilding);
SCRIPT_REFERENCE_CLASS(CRegion);
SCRIPT_REFERENCE_CLASS(CResearchBonus);
SCRIPT_REFERENCE_CLASS(CSpyPresence);
SCRIPT_REFERENCE_CLASS(CStrategicWarfare);
SCRIPT_REFERENCE_CLASS(CTechnology);
SCRIPT_REFERENCE_CLASS(CTechnologyCategory);
SCRIPT_REFERENCE_CLASS(CTechnologyFolder);
SCRIPT_REFERENCE_CLASS(CTechnologyStatus);
SCRIPT_REFERENCE_CLASS(CTheatre);
SCRIPT_REFERENCE_CLASS(CUnit);
SCRIPT_REFERENCE_CLASS(CUnitList);

class CFixedPoint;
class CFixedPoint64;
class COrvDate;
// The small values the scripts receive as copies of their own.
template <class T>
struct IsInlineScriptValue : std::false_type
{
};
template <>
struct IsInlineScriptValue<CFixedPoint> : std::true_type
{
};
template <>
struct IsInlineScriptValue<CFixedPoint64> : std::true_type
{
};
template <>
struct IsInlineScriptValue<CCountryTag> : std::true_type
{
};
template <>
struct IsInlineScriptValue<COrvDate> : std::true_type
{
};

namespace luabind
{
// Numbers reach int parameters truncated toward zero and saturated at the ends
// of the range (Lua's own conversion wraps them round into the range), so that
// a range check sees a number beyond it as beyond it. A number that is not
// finite (NaN, an infinity) is no count or index at all: a script error.
// Written out rather than derived from luabind's number converter, whose
// members the luabind library has instances of its own.
template <>
struct default_converter<int>
{
    typedef boost::mpl::true_ is_native;

    int consumed_args() const { return 1; }

    template <class Tag>
    int match(lua_State* state, Tag, int index)
    {
        return lua_type(state, index) == LUA_TNUMBER ? 0 : -1;
    }

    template <class Tag>
    int apply(lua_State* state, Tag, int index)
    {
        const lua_Number number = lua_tonumber(state, index);
        if (!std::isfinite(number))
            throw std::invalid_argument("a whole number was expected, not " + std::to_string(number));
        if (number >= 2147483647.0)
            return INT32_MAX;
        if (number <= -2147483648.0)
            return INT32_MIN;
        return static_cast<int>(number);
    }

    void apply(lua_State* state, int value) { lua_pushinteger(state, value); }

    template <class Value>
    void converter_postcall(lua_State*, const Value&, int)
    {
    }
};

template <>
struct default_converter<const int> : default_converter<int>
{
};

template <>
struct default_converter<const int&> : default_converter<int>
{
};

template <class T>
using EnableForScriptReference = typename std::enable_if<IsScriptReference<typename std::remove_const<T>::type>::value>::type;

template <class T>
struct default_converter<T*, EnableForScriptReference<T>>
    : std::conditional<std::is_const<T>::value, detail::const_pointer_converter, detail::pointer_converter>::type
{
    using Base = typename std::conditional<std::is_const<T>::value, detail::const_pointer_converter,
                                           detail::pointer_converter>::type;
    using Base::apply;

    void apply(lua_State* state, T* object)
    {
        if (object == nullptr)
            lua_pushnil(state);
        else
            PushScriptRefInstance(state, object, [&] { detail::make_instance(state, CScriptRef<T>(object, state)); });
    }
};

template <class T>
struct default_converter<T&, EnableForScriptReference<T>>
    : std::conditional<std::is_const<T>::value, detail::const_ref_converter, detail::ref_converter>::type
{
    using Base =
        typename std::conditional<std::is_const<T>::value, detail::const_ref_converter, detail::ref_converter>::type;
    using Base::apply;

    void apply(lua_State* state, T& object)
    {
        PushScriptRefInstance(state, &object, [&] { detail::make_instance(state, CScriptRef<T>(&object, state)); });
    }
};

template <class T>
struct default_converter<T, typename std::enable_if<IsInlineScriptValue<T>::value>::type> : detail::value_converter
{
    using value_converter::apply;

    void apply(lua_State* state, const T& value) { PushScriptValueInstance(state, value); }
};
} // namespace luabind

namespace valkenrath_detail
{
// The state of one iteration, kept in a Lua userdata under the iterator
// function. Each step checks that it runs in the call that made it and that
// the position still lies inside the container.
template <class Step>
int IterateStep(lua_State* state)
{
    auto* step = static_cast<Step*>(lua_touserdata(state, lua_upvalueindex(1)));
    if (step->m_Stamp.IsStale())
        return luaL_error(state, "%s", STALE_REFERENCE_MESSAGE);
    // No C++ object may be alive when lua_error jumps out of this function.
    char reason[256] = {};
    try
    {
        step->Push(state);
        return 1;
    }
    catch (const std::exception& exception)
    {
        std::strncpy(reason, exception.what(), sizeof(reason) - 1);
    }
    catch (...)
    {
        std::strncpy(reason, "exception while iterating", sizeof(reason) - 1);
    }
    return luaL_error(state, "%s", reason);
}

template <class T>
struct SListStep
{
    const CListNode<T>* m_Node;
    CScriptStamp m_Stamp;

    void Push(lua_State* state)
    {
        if (m_Node == nullptr)
        {
            lua_pushnil(state);
            return;
        }
        luabind::detail::convert_to_lua(state, m_Node->GetValue());
        m_Node = m_Node->GetNext();
    }
};

template <class T>
struct SArrayStep
{
    const CArray<T>* m_Array;
    int m_Position;
    CScriptStamp m_Stamp;

    void Push(lua_State* state)
    {
        if (m_Position < 0 || m_Position >= m_Array->GetSize())
        {
            lua_pushnil(state);
            return;
        }
        luabind::detail::convert_to_lua(state, (*m_Array)[static_cast<std::size_t>(m_Position)]);
        ++m_Position;
    }
};

// A vector's elements: a pointer or an owning pointer as a reference, a
// value as the script's copy, and an object that cannot be copied (held in
// the vector in place) as a reference to it, as an owning pointer would be.
template <class T>
decltype(auto) VectorElement(const T& element)
{
    if constexpr (std::is_copy_constructible_v<T>)
        return static_cast<const T&>(element);
    else
        return const_cast<T*>(&element);
}

template <class T>
T* VectorElement(const std::unique_ptr<T>& element)
{
    return element.get();
}

template <class T>
struct SVectorStep
{
    const std::vector<T>* m_Vector;
    std::size_t m_Position;
    CScriptStamp m_Stamp;

    void Push(lua_State* state)
    {
        if (m_Position >= m_Vector->size())
        {
            lua_pushnil(state);
            return;
        }
        luabind::detail::convert_to_lua(state, VectorElement((*m_Vector)[m_Position]));
        ++m_Position;
    }
};

// The steps hold only pointers and numbers, so the userdata needs no __gc.
template <class Step>
void PushIterator(lua_State* state, const Step& first)
{
    static_assert(std::is_trivially_destructible<Step>::value);
    void* storage = lua_newuserdata(state, sizeof(Step));
    new (storage) Step(first);
    lua_pushcclosure(state, IterateStep<Step>, 1);
}

struct SIteratorConverter
{
    typedef SIteratorConverter type;

    template <class T>
    void apply(lua_State* state, const CList<T>& list)
    {
        PushIterator(state, SListStep<T>{list.GetHead(), CScriptStamp(state)});
    }

    template <class T>
    void apply(lua_State* state, const CArray<T>& array)
    {
        PushIterator(state, SArrayStep<T>{&array, 0, CScriptStamp(state)});
    }

    template <class T>
    void apply(lua_State* state, const std::vector<T>& vector)
    {
        PushIterator(state, SVectorStep<T>{&vector, 0, CScriptStamp(state)});
    }
};

struct SIteratorPolicy : luabind::conversion_policy<0>
{
    static void precall(lua_State*, const luabind::index_map&) {}
    static void postcall(lua_State*, const luabind::index_map&) {}

    template <class T, class Direction>
    struct apply
    {
        typedef SIteratorConverter type;
    };
};
} // namespace valkenrath_detail

namespace valkenrath_detail
{
// A list that the iterator owns: the elements are copied into the iterator's
// userdata after this header, so the loop keeps them whatever the game or
// another call does meanwhile.
template <class T>
struct SOwnedArrayStep
{
    std::size_t m_Count;
    std::size_t m_Position;
    CScriptStamp m_Stamp;

    const T* Elements() const { return reinterpret_cast<const T*>(this + 1); }

    void Push(lua_State* state)
    {
        if (m_Position >= m_Count)
        {
            lua_pushnil(state);
            return;
        }
        luabind::detail::convert_to_lua(state, Elements()[m_Position]);
        ++m_Position;
    }
};
} // namespace valkenrath_detail

// Pushes a function for a generic for loop over a copy of the values.
template <class T>
void PushOwnedScriptIterator(lua_State* state, const std::vector<T>& values)
{
    using Step = valkenrath_detail::SOwnedArrayStep<T>;
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value);
    static_assert(sizeof(Step) % alignof(T) == 0);
    void* storage = lua_newuserdata(state, sizeof(Step) + values.size() * sizeof(T));
    Step* step = new (storage) Step{values.size(), 0, CScriptStamp(state)};
    T* elements = reinterpret_cast<T*>(step + 1);
    for (std::size_t i = 0; i < values.size(); ++i)
        new (elements + i) T(values[i]);
    lua_pushcclosure(state, valkenrath_detail::IterateStep<Step>, 1);
}

// The checked index of a tag argument in the country's per-country tables
// (a script error outside them).
int CheckScriptCountryTag(const CCountry& country, const CCountryTag& tag);
void AddCountryRelationMembers(luabind::class_<CCountry>& country);
void AddCountryEconomyMembers(luabind::class_<CCountry>& country);

// For members that return a list or an array by reference (never by value:
// the iterator walks the game's own storage): the script receives a function
// for a generic for loop instead of the container. A null pointer element
// ends the loop; the container must not change while a script walks it.
const luabind::detail::policy_cons<valkenrath_detail::SIteratorPolicy, luabind::detail::null_type>
    valkenrath_iterator_policy = {};
