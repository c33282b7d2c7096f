// The script faces of the value types that every part of the API uses:
// fixed-point numbers and country tags, copied into the scripts.

#include "ai/script_binding.h"
#include "ai/script_values.h"

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/lua_interface.h"
#include "persistence/script_call.h"

#include <boost/optional.hpp>

#include <stdexcept>
#include <string>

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
    bound.def(constructor<>())
        .def(constructor<float>())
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
    bound.def(constructor<>())
        .def(constructor<float>())
        .def("Get", &CFixedPoint64::Get)
        .def("GetTruncated", &CFixedPoint64::GetTruncated)
        .def("GetRounded", &CFixedPoint64::GetRounded);
    DefineArithmetic(bound);
    bound.def("__tostring", &FixedPoint64Text);
    return bound;
}

// Tags are equal when their country indices are; the letters are not compared.
luabind::scope BindCountryTag()
{
    using namespace luabind;
    return class_<CCountryTag>("CCountryTag")
        .def(self == self)
        .def(const_self == const_self)
        .def("__tostring", &CountryTagText);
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

void PushScriptValue(lua_State* state, const CCountryTag& value)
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
