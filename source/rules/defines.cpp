// The tuning constants and their reading from the Lua table "defines".

#include "rules/defines.h"

#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/lua_interface.h"
#include "persistence/lua_stack_guard.h"
#include "persistence/lua_state.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <lua.hpp>
#include <luabind/error.hpp>
#include <luabind/typeid.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <typeinfo>

namespace
{
#define KORVANE_DEFINES_NAME(name) #name,
const char* const COUNTRY_NAMES[] = {KORVANE_DEFINES_COUNTRY(KORVANE_DEFINES_NAME)};
const char* const ECONOMY_NAMES[] = {KORVANE_DEFINES_ECONOMY(KORVANE_DEFINES_NAME)};
const char* const MILITARY_NAMES[] = {KORVANE_DEFINES_MILITARY(KORVANE_DEFINES_NAME)};
const char* const DIPLOMACY_NAMES[] = {KORVANE_DEFINES_DIPLOMACY(KORVANE_DEFINES_NAME)};
const char* const ALIGNMENT_NAMES[] = {KORVANE_DEFINES_ALIGNMENT(KORVANE_DEFINES_NAME)};
const char* const MAP_NAMES[] = {KORVANE_DEFINES_MAP(KORVANE_DEFINES_NAME)};
const char* const WEATHER_NAMES[] = {KORVANE_DEFINES_WEATHER(KORVANE_DEFINES_NAME)};
const char* const GOODS_COST_NAMES[] = {KORVANE_DEFINES_GOODS_COST(KORVANE_DEFINES_NAME)};
#undef KORVANE_DEFINES_NAME

// The group sizes are part of the interface: the rest of the game indexes them.
static_assert(std::size(COUNTRY_NAMES) == 43 && CDefines::COUNTRY_COUNT == 43);
static_assert(std::size(ECONOMY_NAMES) == 21 && CDefines::ECONOMY_COUNT == 21);
static_assert(std::size(MILITARY_NAMES) == 178 && CDefines::MILITARY_COUNT == 178);
static_assert(std::size(DIPLOMACY_NAMES) == 67 && CDefines::DIPLOMACY_COUNT == 67);
static_assert(std::size(ALIGNMENT_NAMES) == 13 && CDefines::ALIGNMENT_COUNT == 13);
static_assert(std::size(MAP_NAMES) == 10 && CDefines::MAP_COUNT == 10);
static_assert(std::size(WEATHER_NAMES) == 56 && CDefines::WEATHER_COUNT == 56);
static_assert(std::size(GOODS_COST_NAMES) == 7 && CDefines::GOODS_COST_COUNT == 7);

const char* const GROUP_KEYS[CDefines::GROUP_COUNT] = {
    "country", "economy", "military", "diplomacy", "alignment", "map", "weather", "goods_cost",
};

// Pushes t[key], t being the first argument and key the string behind the
// light userdata of the second; runs protected, since an ordinary index runs
// metamethods, and those (or making the key) may raise errors.
int IndexField(lua_State* state)
{
    lua_pushstring(state, static_cast<const char*>(lua_touserdata(state, 2)));
    lua_gettable(state, 1);
    return 1;
}

// The reads of one load: every read runs under the load's script budget; the
// first read that fails is reported, and once the budget is spent no further
// read runs a script.
class CFieldReader
{
public:
    explicit CFieldReader(lua_State* state) : m_State(state), m_Scope(state) {}

    lua_State* GetState() const { return m_State; }

    // Pushes the value of key in the table at tableIndex, by an ordinary Lua
    // index; nil when the value there is no table or the index fails.
    void PushField(int tableIndex, const char* key)
    {
        tableIndex = lua_absindex(m_State, tableIndex);
        if (m_BudgetSpent || (!lua_istable(m_State, tableIndex) && !luaL_getmetafield(m_State, tableIndex, "__index")))
        {
            lua_pushnil(m_State);
            return;
        }
        if (!lua_istable(m_State, tableIndex))
            lua_pop(m_State, 1);
        lua_pushcfunction(m_State, IndexField);
        lua_pushvalue(m_State, tableIndex);
        lua_pushlightuserdata(m_State, const_cast<char*>(key));
        if (lua_pcall(m_State, 2, 1, 0) != LUA_OK)
            Fail();
    }

private:
    void Fail()
    {
        m_BudgetSpent = IsScriptBudgetSpent(m_State);
        if (m_Reported)
            lua_pop(m_State, 1);
        else
            ReportLuaError(m_State);
        m_Reported = true;
        lua_pushnil(m_State);
    }

    lua_State* m_State;
    CScriptCallScope m_Scope;
    bool m_Reported = false;
    bool m_BudgetSpent = false;
};

// A value that must be a Lua string; anything else throws luabind's cast failure.
std::string ReadText(CFieldReader& fields, int tableIndex, const char* key)
{
    lua_State* state = fields.GetState();
    fields.PushField(tableIndex, key);
    std::size_t length = 0;
    const char* text = lua_type(state, -1) == LUA_TSTRING ? lua_tolstring(state, -1, &length) : nullptr;
    std::string value = text != nullptr ? std::string(text, length) : std::string();
    lua_pop(state, 1);
    if (text == nullptr)
        throw luabind::cast_failed(state, luabind::type_id(typeid(std::string)));
    return value;
}

// Lua numbers are doubles; those beyond single precision become infinities,
// which the fixed-point conversion saturates (a plain cast would be undefined).
float ToSingle(double value)
{
    constexpr double LARGEST = std::numeric_limits<float>::max();
    if (value > LARGEST)
        return std::numeric_limits<float>::infinity();
    if (value < -LARGEST)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::int32_t ReadFixedPointRaw(CFieldReader& fields, int tableIndex, const char* key)
{
    lua_State* state = fields.GetState();
    fields.PushField(tableIndex, key);
    std::int32_t raw = 0;
    if (lua_type(state, -1) == LUA_TNUMBER)
        raw = CFixedPoint::RawFromFloat(ToSingle(lua_tonumber(state, -1)));
    lua_pop(state, 1);
    return raw;
}

// Lua's own integer conversion where it is defined; NaN gives 0 and numbers
// beyond 32 bits saturate.
std::int32_t ReadInteger(CFieldReader& fields, int tableIndex, const char* key)
{
    lua_State* state = fields.GetState();
    fields.PushField(tableIndex, key);
    std::int32_t value = 0;
    if (lua_type(state, -1) == LUA_TNUMBER)
    {
        const double number = lua_tonumber(state, -1);
        if (std::isnan(number))
            value = 0;
        else if (number >= 2147483648.0)
            value = std::numeric_limits<std::int32_t>::max();
        else if (number <= -2147483649.0)
            value = std::numeric_limits<std::int32_t>::min();
        else
            value = static_cast<std::int32_t>(lua_tointeger(state, -1));
    }
    lua_pop(state, 1);
    return value;
}

// Whether a data-script word spells a number: an optional minus, then a digit,
// or a point and a digit.
bool IsNumberText(const char* text)
{
    if (*text == '-')
        ++text;
    if (*text == '.')
        ++text;
    return *text >= '0' && *text <= '9';
}

// A C integer literal at the start of the text ("0x" hexadecimal, a leading
// "0" octal), saturated to 32 bits; false when the text does not start with one.
bool ParseInteger(const char* text, std::int32_t& value)
{
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 0);
    if (end == text)
        return false;
    if (number > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
    else if (number < std::numeric_limits<std::int32_t>::min())
        value = std::numeric_limits<std::int32_t>::min();
    else
        value = static_cast<std::int32_t>(number);
    return true;
}

// Reads a block of bare numbers into the group's elements in order; numbers
// beyond the group's size are read and dropped, and nested blocks are skipped.
void ReadGroupBlock(CReader& reader, std::span<std::int32_t> values, bool integers)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    std::size_t index = 0;
    int depth = 0;
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT || (next == TOKEN_CLOSE_BRACE && depth == 0))
            break;
        reader.Take();
        const CToken& token = reader.GetLexer().GetToken();
        if (token.Is(TOKEN_OPEN_BRACE))
        {
            if (depth++ == 0)
                reader.ReportMalformed();
            continue;
        }
        if (token.Is(TOKEN_CLOSE_BRACE))
        {
            --depth;
            continue;
        }
        if (depth > 0)
            continue;
        std::int32_t value = 0;
        if (integers)
        {
            if (!ParseInteger(token.GetText(), value))
            {
                reader.ReportMalformed();
                value = 0;
            }
        }
        else if (IsNumberText(token.GetText()))
        {
            value = token.GetFixedPoint().GetRaw();
        }
        if (index < values.size())
            values[index] = value;
        ++index;
    }
    // The block's closing brace.
    reader.Take();
}

} // namespace

CDefines::CDefines() = default;

CDefines::~CDefines() = default;

CDefines& CDefines::GetInstance()
{
    static const std::unique_ptr<CDefines> instance(new CDefines());
    return *instance;
}

void CDefines::LoadFromLua(CDefines& defines)
{
    LoadFromLua(defines, GetLuaState());
}

void CDefines::LoadFromLua(CDefines& defines, lua_State* state)
{
    CLuaStackGuard guard(state);
    CFieldReader fields(state);
    lua_pushglobaltable(state);
    fields.PushField(-1, "defines");
    const int table = lua_gettop(state);

    defines.m_StartDate.FromString(ReadText(fields, table, "start_date"));
    defines.m_EndDate.FromString(ReadText(fields, table, "end_date"));
    defines.m_LandCombat = ReadText(fields, table, "land_combat");
    defines.m_NavalCombat = ReadText(fields, table, "naval_combat");
    defines.m_AirCombat = ReadText(fields, table, "air_combat");
    defines.m_Bombing = ReadText(fields, table, "bombing");
    defines.m_BaseMilitia = ReadText(fields, table, "base_militia");

    for (int group = 0; group < GROUP_COUNT; ++group)
    {
        const EGroup id = static_cast<EGroup>(group);
        fields.PushField(table, GetGroupKey(id));
        const std::span<const char* const> names = GetConstantNames(id);
        const std::span<std::int32_t> values = defines.GetGroup(id);
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            values[i] = id == GROUP_MAP ? ReadInteger(fields, -1, names[i]) : ReadFixedPointRaw(fields, -1, names[i]);
        }
        lua_pop(state, 1);
    }
}

void CDefines::CheckLandCombatDice() const
{
    // A die of size 0 would take a remainder by 0: the land rounds roll a die
    // of size 1 instead.
    const EMilitaryDefine dice[] = {EMilitaryDefine::LAND_COMBAT_ORG_DICE_SIZE, EMilitaryDefine::LAND_COMBAT_STR_DICE_SIZE,
                                    EMilitaryDefine::LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE,
                                    EMilitaryDefine::LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE};
    for (EMilitaryDefine define : dice)
        if (Get(define).GetRaw() < CFixedPoint::ONE)
        {
            LOG(LOG_CATEGORY_COMBAT) << "A land combat dice size is below 1.000: dice of size 1 are rolled" << std::endl;
            break;
        }
    // The naval dice grow with the enemy's crowding; one of size 0 is rolled as size 1.
    const EMilitaryDefine otherDice[] = {EMilitaryDefine::NAVAL_COMBAT_ORG_DICE_SIZE, EMilitaryDefine::NAVAL_COMBAT_STR_DICE_SIZE,
                                         EMilitaryDefine::AIR_COMBAT_ORG_DICE_SIZE, EMilitaryDefine::AIR_COMBAT_STR_DICE_SIZE};
    for (EMilitaryDefine define : otherDice)
        if (Get(define).GetRaw() < CFixedPoint::ONE)
        {
            LOG(LOG_CATEGORY_COMBAT) << "A naval or air combat dice size is below 1.000: dice of size 1 are rolled"
                                     << std::endl;
            return;
        }
}

bool CDefines::ReadMember(CReader& reader, int token)
{
    std::string text;
    switch (token)
    {
    case TOKEN_start_date:
        if (reader.ReadString(text))
            m_StartDate.FromString(text);
        return true;
    case TOKEN_end_date:
        if (reader.ReadString(text))
            m_EndDate.FromString(text);
        return true;
    case TOKEN_country: ReadGroupBlock(reader, m_Country, false); return true;
    case TOKEN_economy: ReadGroupBlock(reader, m_Economy, false); return true;
    case TOKEN_military: ReadGroupBlock(reader, m_Military, false); return true;
    case TOKEN_diplomacy: ReadGroupBlock(reader, m_Diplomacy, false); return true;
    case TOKEN_alignment: ReadGroupBlock(reader, m_Alignment, false); return true;
    case TOKEN_weather: ReadGroupBlock(reader, m_Weather, false); return true;
    case TOKEN_goods_cost: ReadGroupBlock(reader, m_GoodsCost, false); return true;
    case TOKEN_map: ReadGroupBlock(reader, m_Map, true); return true;
    default:
        // Unknown keys are no error here: the value is passed over in silence.
        reader.SkipValue();
        return true;
    }
}

std::span<const std::int32_t> CDefines::GetGroup(EGroup group) const
{
    return const_cast<CDefines*>(this)->GetGroup(group);
}

std::span<std::int32_t> CDefines::GetGroup(EGroup group)
{
    switch (group)
    {
    case GROUP_COUNTRY: return m_Country;
    case GROUP_ECONOMY: return m_Economy;
    case GROUP_MILITARY: return m_Military;
    case GROUP_DIPLOMACY: return m_Diplomacy;
    case GROUP_ALIGNMENT: return m_Alignment;
    case GROUP_MAP: return m_Map;
    case GROUP_WEATHER: return m_Weather;
    case GROUP_GOODS_COST: return m_GoodsCost;
    default: return {};
    }
}

const char* CDefines::GetGroupKey(EGroup group)
{
    return group >= 0 && group < GROUP_COUNT ? GROUP_KEYS[group] : "";
}

std::span<const char* const> CDefines::GetConstantNames(EGroup group)
{
    switch (group)
    {
    case GROUP_COUNTRY: return COUNTRY_NAMES;
    case GROUP_ECONOMY: return ECONOMY_NAMES;
    case GROUP_MILITARY: return MILITARY_NAMES;
    case GROUP_DIPLOMACY: return DIPLOMACY_NAMES;
    case GROUP_ALIGNMENT: return ALIGNMENT_NAMES;
    case GROUP_MAP: return MAP_NAMES;
    case GROUP_WEATHER: return WEATHER_NAMES;
    case GROUP_GOODS_COST: return GOODS_COST_NAMES;
    default: return {};
    }
}
