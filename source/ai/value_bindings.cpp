// The script faces of the value types of the API: identities, fixed-point
// numbers, dates, country tags, strings, the arrays and the construction-entry
// list, goods records and the scripts' own random generators.

#include "ai/script_binding.h"
#include "ai/script_values.h"

#include "ai/goods_values.h"
#include "ai/subunit_construction_entry.h"
#include "country/country.h"
#include "core/string.h"
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/lua_interface.h"
#include "persistence/script_call.h"
#include "rules/date.h"
#include "units/subunit_definition.h"

#include <boost/optional.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace
{
std::string FixedPointText(const CFixedPoint& value)
{
    return ToDisplayString(value);
}

std::string FixedPoint64Text(const CFixedPoint64& value)
{
    return ToDisplayString(value);
}

template <class T>
void MakeValue(const luabind::argument& self)
{
    ConstructScriptValue(self, T());
}

template <class T>
void MakeValueOf(const luabind::argument& self, float value)
{
    ConstructScriptValue(self, T(value));
}

std::string CountryTagText(const CCountryTag& tag)
{
    return tag.GetTag();
}

// Reads the value in place: luabind's converter only looks at the userdata
// and its metatable, so nothing is made in the state (a state whose memory is
// full reads as well as any). The look-up pushes two values for a moment.
template <class T>
bool ReadValue(lua_State* state, int index, T& value)
{
    index = lua_absindex(state, index);
    if (lua_checkstack(state, 2) == 0)
        return false;
    const boost::optional<T> read = luabind::from_lua_nothrow<T>(state, index);
    if (!read)
        return false;
    value = *read;
    return true;
}
} // namespace

// Sums, differences, products, quotients and comparisons of two values of the class.
template <class T>
void DefineArithmetic(luabind::class_<T>& bound)
{
    using namespace luabind;
    bound.def(const_self + const_self)
        .def(const_self - const_self)
        .def(const_self * const_self)
        .def(const_self / const_self)
        .def(const_self == const_self)
        .def(const_self < const_self)
        .def(const_self <= const_self);
}

// The operators take the game's own arithmetic. A number on the right is
// converted by the float rule and gives a CFixedPoint; a number on the left
// gives a number.
luabind::scope BindFixedPoint()
{
    using namespace luabind;
    class_<CFixedPoint> bound("CFixedPoint");
    bound.def("__init", &MakeValue<CFixedPoint>)
        .def("__init", &MakeValueOf<CFixedPoint>)
        .def("Get", &CFixedPoint::Get)
        .def("GetTruncated", &CFixedPoint::GetTruncated);
    DefineArithmetic(bound);
    bound.def(const_self + other<float>())
        .def(const_self - other<float>())
        .def(const_self * other<float>())
        .def(const_self / other<float>())
        .def(const_self == other<float>())
        .def(const_self < other<float>())
        .def(const_self <= other<float>())
        .def(other<float>() + const_self)
        .def(other<float>() - const_self)
        .def(other<float>() * const_self)
        .def(other<float>() / const_self)
        .def(other<float>() == const_self)
        .def(other<float>() < const_self)
        .def(other<float>() <= const_self)
        .def("__tostring", &FixedPointText);
    return bound;
}

luabind::scope BindFixedPoint64()
{
    using namespace luabind;
    class_<CFixedPoint64> bound("CFixedPoint64");
    bound.def("__init", &MakeValue<CFixedPoint64>)
        .def("__init", &MakeValueOf<CFixedPoint64>)
        .def("Get", &CFixedPoint64::Get)
        .def("GetTruncated", &CFixedPoint64::GetTruncated)
        .def("GetRounded", &CFixedPoint64::GetRounded);
    DefineArithmetic(bound);
    bound.def("__tostring", &FixedPoint64Text);
    return bound;
}

namespace
{
CCountry* TagCountry(const CCountryTag& tag)
{
    return tag.GetCountry();
}
} // namespace

// Tags are equal when their country indices are; the letters are not compared.
luabind::scope BindCountryTag()
{
    using namespace luabind;
    return class_<CCountryTag>("CCountryTag")
        .def("GetCountry", &TagCountry)
        .def(self == self)
        .def(const_self == const_self)
        .def("GetTag", &CCountryTag::GetTag)
        .def("IsReal", &CCountryTag::IsReal)
        .def("GetIndex", &CCountryTag::GetIndex)
        .def("IsValid", &CCountryTag::IsValid)
        .def("__tostring", &CountryTagText);
}

luabind::scope BindNullTag()
{
    using namespace luabind;
    return class_<CNullTag, CCountryTag>("CNullTag").def(constructor<>());
}

luabind::scope BindID()
{
    using namespace luabind;
    return class_<CID>("CID").def(constructor<>());
}

namespace
{
// The text up to its first zero byte, as the scripts print it.
std::string StringText(const CString& text)
{
    return std::string(text.c_str());
}

bool SameString(const CString& left, const CString& right)
{
    return left == right;
}
} // namespace

// A Lua string reaches the constructor up to its first zero byte.
luabind::scope BindString()
{
    using namespace luabind;
    return class_<CString>("CString")
        .def(constructor<const char*>())
        .def("GetCharPtr", &CString::GetCharPtr)
        .def("GetString", &CString::GetString)
        .def("__tostring", &StringText)
        .def("__eq", &SameString);
}

namespace
{
int DateYear(const COrvDate& date)
{
    return date.GetYear();
}

int DateDayOfMonth(const COrvDate& date)
{
    return date.GetDayOfMonth();
}

int DateMonthOfYear(const COrvDate& date)
{
    return date.GetMonthOfYear();
}

int DateTotalDays(const COrvDate& date)
{
    return date.GetTotalDays();
}

// Whole days on (back for a negative count); the hour stays. A date beyond
// the hour count is refused rather than wrapped or clamped.
void AddDateDays(COrvDate& date, int days)
{
    const std::int64_t hours = std::int64_t{date.GetHours()} + std::int64_t{days} * CGregorianDate::HOURS_PER_DAY;
    if (hours < INT32_MIN || hours > INT32_MAX)
        throw std::out_of_range("the date would leave the calendar");
    date.SetHours(static_cast<std::int32_t>(hours));
}
} // namespace

// Dates come from the game only; AddDays takes a date of the script's own
// (a date the game hands out as a constant reference matches no overload).
luabind::scope BindDate()
{
    using namespace luabind;
    return class_<COrvDate>("COrvDate")
        .def("GetYear", &DateYear)
        .def("GetDayOfMonth", &DateDayOfMonth)
        .def("GetMonthOfYear", &DateMonthOfYear)
        .def("GetTotalDays", &DateTotalDays)
        .def("AddDays", &AddDateDays);
}

// A script's own record; every field is read and written as the script likes.
luabind::scope BindGoodsValues()
{
    using namespace luabind;
    return class_<CGoodsValues>("CGoodsValues")
        .def(constructor<>())
        .def_readwrite("vMoney", &CGoodsValues::m_Money)
        .def_readwrite("vFuel", &CGoodsValues::m_Fuel)
        .def_readwrite("vCrudeOil", &CGoodsValues::m_CrudeOil)
        .def_readwrite("vMetal", &CGoodsValues::m_Metal)
        .def_readwrite("vEnergy", &CGoodsValues::m_Energy)
        .def_readwrite("vSupplies", &CGoodsValues::m_Supplies)
        .def_readwrite("vRareMaterials", &CGoodsValues::m_RareMaterials);
}

namespace
{
constexpr double TWO_TO_THE_32 = 4294967296.0;

// The seed is an unsigned 32-bit number: other numbers are taken modulo 2^32
// after truncation toward zero.
void SeedGenerator(CMersenneTwister& generator, double seed)
{
    if (!std::isfinite(seed))
        throw std::invalid_argument("a seed must be a finite number");
    double word = std::fmod(std::trunc(seed), TWO_TO_THE_32);
    if (word < 0)
        word += TWO_TO_THE_32;
    generator.Seed(static_cast<std::int32_t>(static_cast<std::uint32_t>(word)));
}

int DrawInteger(CMersenneTwister& generator)
{
    return generator.Next();
}

// The next value modulo 1000 as thousandths: 0.000 to 0.999.
CFixedPoint DrawFixedPoint(CMersenneTwister& generator)
{
    return CFixedPoint::FromRaw(generator.Next() % 1000);
}

// The next value over 2^31 in single precision: 0 to 1, the largest draws
// rounding to 1 itself.
float DrawNumber(CMersenneTwister& generator)
{
    const std::int32_t value = generator.Next() & INT32_MAX;
    return static_cast<float>(static_cast<double>(value) / 2147483648.0);
}
} // namespace

// A generator of the script's own, apart from the game's sequence; a new one
// draws 0 until it is seeded.
luabind::scope BindSimpleRandom()
{
    using namespace luabind;
    return class_<CMersenneTwister>("CSimpleRandom")
        .def(constructor<>())
        .def("Seed", &SeedGenerator)
        .def("GetInteger", &DrawInteger)
        .def("GetFixedPoint", &DrawFixedPoint)
        .def("GetNumber", &DrawNumber);
}

namespace
{
// A script's array owns its elements outside the state's memory, so their
// bytes count against the state's limit until the array is collected.
template <class T>
struct SCountedArrayRelease
{
    lua_State* m_State;
    std::size_t m_Bytes;

    void operator()(CArray<T>* array) const
    {
        delete array;
        ReturnScriptMemory(m_State, m_Bytes);
    }
};

template <class T>
std::shared_ptr<CArray<T>> MakeCountedArray(lua_State* state, int size)
{
    if (size < 0)
        throw std::out_of_range("array size out of range");
    const std::size_t bytes = static_cast<std::size_t>(size) * sizeof(T);
    if (!ReserveScriptMemory(state, bytes))
        throw std::runtime_error("not enough memory");
    CArray<T>* array = nullptr;
    try
    {
        auto made = std::make_unique<CArray<T>>();
        made->resize(static_cast<std::size_t>(size));
        array = made.release();
        return std::shared_ptr<CArray<T>>(array, SCountedArrayRelease<T>{state, bytes});
    }
    catch (...)
    {
        // shared_ptr deletes through the release when its own allocation fails.
        if (array == nullptr)
            ReturnScriptMemory(state, bytes);
        throw;
    }
}

// The array constructor: as luabind's own, with a holder that returns the
// counted bytes when the script's array is collected. Every element is zero
// (for tags the null tag).
template <class T>
void ConstructArray(const luabind::argument& self, int size)
{
    using namespace luabind::detail;
    using Holder = pointer_holder<std::shared_ptr<CArray<T>>, CArray<T>>;
    lua_State* state = luabind::get_main_thread(self.interpreter());
    std::shared_ptr<CArray<T>> array = MakeCountedArray<T>(state, size);
    object_rep* instance = luabind::touserdata<object_rep>(self);
    void* naked = array.get();
    void* storage = instance->allocate(sizeof(Holder));
    instance->set_instance(new (storage) Holder(array, registered_class<CArray<T>>::id, naked));
}

template <class T>
using ElementArgument = typename std::conditional<std::is_arithmetic<T>::value, T, const T&>::type;

template <class T>
void SetElement(CArray<T>& array, int index, ElementArgument<T> value)
{
    array[static_cast<std::size_t>(CheckScriptIndex(index, array.GetSize(), "array index"))] = value;
}

// Numbers as copies.
template <class T>
T ElementCopy(CArray<T>& array, int index)
{
    return array[static_cast<std::size_t>(CheckScriptIndex(index, array.GetSize(), "array index"))];
}

// Values in place: a later SetAt shows through, and the element keeps its
// array alive.
template <class T>
T& ElementInPlace(CArray<T>& array, int index)
{
    return array[static_cast<std::size_t>(CheckScriptIndex(index, array.GetSize(), "array index"))];
}

template <class T>
int ArraySize(const CArray<T>& array)
{
    return array.GetSize();
}

// An array handed out as a constant reference admits GetSize only.
template <class T>
luabind::scope BindArray(const char* name)
{
    using namespace luabind;
    class_<CArray<T>> bound(name);
    bound.def("__init", &ConstructArray<T>).def("SetAt", &SetElement<T>);
    if constexpr (std::is_arithmetic<T>::value)
        bound.def("GetAt", &ElementCopy<T>);
    else
        bound.def("GetAt", &ElementInPlace<T>, dependency(result, _1));
    bound.def("GetSize", &ArraySize<T>);
    return bound;
}
} // namespace

luabind::scope BindArrayFloat()
{
    return BindArray<float>("CArrayFloat");
}

luabind::scope BindArrayFix()
{
    return BindArray<CFixedPoint>("CArrayFix");
}

luabind::scope BindArrayFix64()
{
    return BindArray<CFixedPoint64>("CArrayFix64");
}

luabind::scope BindArrayInt()
{
    return BindArray<int>("CArrayInt");
}

luabind::scope BindArrayCountryTag()
{
    return BindArray<CCountryTag>("CArrayCountryTag");
}

namespace
{
using CConstructionEntryList = CList<CSubUnitConstructionEntry>;

bool IsEntryListEmpty(const CConstructionEntryList& list)
{
    return list.IsEmpty();
}

int EntryListSize(const CConstructionEntryList& list)
{
    return list.GetSize();
}

// While the list is walked a removed node is only marked; false for no node.
bool RemoveHeadEntry(CConstructionEntryList& list)
{
    return list.RemoveNode(list.GetHead());
}

bool RemoveTailEntry(CConstructionEntryList& list)
{
    return list.RemoveNode(list.GetTail());
}

// The first entry from the head that asks for the same unit type with the same priority.
bool RemoveEntry(CConstructionEntryList& list, const CSubUnitConstructionEntry& entry)
{
    for (CConstructionEntryList::CNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
    {
        if (node->GetValue().IsSameRequest(entry))
            return list.RemoveNode(node);
    }
    return false;
}

// The entries reach the script as copies: scripts cannot change an entry, and
// a copy stays whole when its node is freed.
CSubUnitConstructionEntry EndEntry(const CConstructionEntryList::CNode* node)
{
    if (node == nullptr)
        throw std::out_of_range("the construction list is empty");
    return node->GetValue();
}

CSubUnitConstructionEntry HeadEntry(const CConstructionEntryList& list)
{
    return EndEntry(list.GetHead());
}

CSubUnitConstructionEntry TailEntry(const CConstructionEntryList& list)
{
    return EndEntry(list.GetTail());
}
} // namespace

luabind::scope BindConstructionEntryList()
{
    using namespace luabind;
    return class_<CConstructionEntryList>("CList_CSubUnitConstructionEntry")
        .def("IsEmpty", &IsEntryListEmpty)
        .def("RemoveHead", &RemoveHeadEntry)
        .def("GetHeadData", &HeadEntry)
        .def("RemoveTail", &RemoveTailEntry)
        .def("GetTailData", &TailEntry)
        .def("Remove", &RemoveEntry)
        .def("GetSize", &EntryListSize);
}

namespace
{
const CSubUnitDefinition* EntryUnit(const CSubUnitConstructionEntry& entry)
{
    return entry.GetUnit();
}
} // namespace

// Made by scripts with a unit type (nil matches no overload), a priority and
// a sequence number; its fields are read-only.
luabind::scope BindConstructionEntry()
{
    using namespace luabind;
    return class_<CSubUnitConstructionEntry>("CSubUnitConstructionEntry")
        .def(constructor<const CSubUnitDefinition&, int, int>())
        .property("pUnit", &EntryUnit)
        .property("nPrio", &CSubUnitConstructionEntry::GetPriority)
        .property("nSequence", &CSubUnitConstructionEntry::GetSequence);
}

namespace
{
// Memory a value's push needs at most: luabind's userdata and its holder.
constexpr std::size_t VALUE_PUSH_RESERVE = 4096;

// luabind makes a userdata for the value: run protected, so that a full state
// fails the push rather than the program. A state too full for it is refused
// before luabind starts: a Lua error inside would jump over the C++ holder
// luabind has made and leak it.
template <class T>
void PushValueProtected(lua_State* state, const T& value)
{
    if (GetScriptMemoryLeft(state) < VALUE_PUSH_RESERVE)
        throw std::runtime_error("not enough memory to pass a value to the script");
    SProtectedPush job{[](lua_State* target, const void* context) {
                           luabind::detail::convert_to_lua(target, *static_cast<const T*>(context));
                       },
                       &value};
    PushOrThrow(state, job);
}
} // namespace

void PushScriptValue(lua_State* state, const CFixedPoint& value)
{
    PushValueProtected(state, value);
}

void PushScriptValue(lua_State* state, const CFixedPoint64& value)
{
    PushValueProtected(state, value);
}

namespace
{
// The address of this key names the state's table of tag values.
const char TAG_CACHE_KEY = 0;

// Pushes the state's table of tag values, made on first use: country index to
// the tag's userdata, with weak values so that the collector may take them.
void PushTagCache(lua_State* state)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, &TAG_CACHE_KEY);
    if (lua_type(state, -1) == LUA_TTABLE)
        return;
    lua_pop(state, 1);
    lua_createtable(state, 0, 0);
    lua_createtable(state, 0, 1);
    lua_pushliteral(state, "v");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &TAG_CACHE_KEY);
}

bool IsSameTag(lua_State* state, int index, const CCountryTag& tag)
{
    const boost::optional<const CCountryTag*> held = luabind::from_lua_nothrow<const CCountryTag*>(state, index);
    return held && *held != nullptr && (*held)->GetIndex() == tag.GetIndex() && (*held)->GetLetters() == tag.GetLetters();
}

} // namespace

void PushSharedCountryTag(lua_State* state, const CCountryTag& tag)
{
    if (tag.GetIndex() <= 0 || typeid(tag) != typeid(CCountryTag))
    {
        luabind::detail::convert_to_lua(state, tag);
        return;
    }
    PushTagCache(state);
    lua_rawgeti(state, -1, tag.GetIndex());
    if (lua_type(state, -1) == LUA_TUSERDATA && IsSameTag(state, -1, tag))
    {
        lua_remove(state, -2);
        return;
    }
    lua_pop(state, 1);
    luabind::detail::convert_to_lua(state, tag);
    lua_pushvalue(state, -1);
    lua_rawseti(state, -3, tag.GetIndex());
    lua_remove(state, -2);
}

void PushScriptValue(lua_State* state, const CCountryTag& value)
{
    if (GetScriptMemoryLeft(state) < VALUE_PUSH_RESERVE)
        throw std::runtime_error("not enough memory to pass a value to the script");
    SProtectedPush job{[](lua_State* target, const void* context) {
                           PushSharedCountryTag(target, *static_cast<const CCountryTag*>(context));
                       },
                       &value};
    PushOrThrow(state, job);
}

void PushScriptValue(lua_State* state, const COrvDate& value)
{
    PushValueProtected(state, value);
}

void PushScriptValue(lua_State* state, const CString& value)
{
    PushValueProtected(state, value);
}

void PushScriptValue(lua_State* state, const CGoodsValues& value)
{
    PushValueProtected(state, value);
}

bool ReadScriptValue(lua_State* state, int index, CFixedPoint& value)
{
    return ReadValue(state, index, value);
}

bool ReadScriptValue(lua_State* state, int index, CFixedPoint64& value)
{
    return ReadValue(state, index, value);
}

bool ReadScriptValue(lua_State* state, int index, CCountryTag& value)
{
    return ReadValue(state, index, value);
}

bool ReadScriptValue(lua_State* state, int index, COrvDate& value)
{
    return ReadValue(state, index, value);
}

bool ReadScriptValue(lua_State* state, int index, CString& value)
{
    return ReadValue(state, index, value);
}
