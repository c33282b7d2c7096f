#pragma once
// The holders of the game's references and small values inside their Lua
// userdata. luabind keeps a holder of up to 32 bytes inside the userdata and
// takes a larger one from the C heap, and its own holders of a reference or a
// value are larger: every reference and every number the scripts receive
// would cost an allocation and a free. These hold the same within the
// userdata. Included by script_binding.h only.

#include "persistence/lua_state.h"

#include <luabind/detail/inheritance.hpp>
#include <luabind/detail/instance_holder.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/object.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>

inline constexpr const char* STALE_REFERENCE_MESSAGE =
    "a reference to a game object was kept from an earlier script call";

namespace valkenrath_detail
{
// What luabind's holders answer when a script hands an object over to the
// game: the game never takes ownership of what it lent or copied.
inline constexpr const char* NO_OWNERSHIP_MESSAGE = "luabind: smart pointer does not allow ownership transfer";

// A game object lent for one call, of its own class (not of a class derived
// from it). The call number it was lent in is kept in the seven bytes the
// base leaves after its flag: a reference is stale once the state's counter
// has moved, 2^56 calls being far beyond any game.
template <class T>
class CScriptRefHolder final : public luabind::detail::instance_holder
{
public:
    CScriptRefHolder(T* object, lua_State* state)
        : instance_holder(std::is_const<T>::value), m_Object(object), m_Counter(GetScriptCallCounter(state))
    {
        const std::uint64_t stamp = m_Counter != nullptr ? *m_Counter : 0;
        std::memcpy(m_Stamp, &stamp, sizeof(m_Stamp));
    }

    std::pair<void*, int> get(const luabind::detail::cast_graph& casts, luabind::detail::class_id target) const override
    {
        if (IsStale())
            throw std::runtime_error(STALE_REFERENCE_MESSAGE);
        void* object = const_cast<void*>(static_cast<const void*>(m_Object));
        const luabind::detail::class_id id = luabind::detail::registered_class<T>::id;
        return target == id ? std::pair<void*, int>(object, 0) : casts.cast(object, id, target, id, object);
    }

    void release() override { throw std::runtime_error(NO_OWNERSHIP_MESSAGE); }

private:
    bool IsStale() const
    {
        if (m_Counter == nullptr)
            return false;
        std::uint64_t stamp = 0;
        std::memcpy(&stamp, m_Stamp, sizeof(m_Stamp));
        return ((*m_Counter ^ stamp) & STAMP_MASK) != 0;
    }

    static constexpr std::uint64_t STAMP_MASK = (std::uint64_t{1} << 56) - 1;
    unsigned char m_Stamp[7];
    T* m_Object;
    const std::uint64_t* m_Counter;
};

// A copy the script owns of a small value of a class without virtual members.
template <class T>
class CScriptValueHolder final : public luabind::detail::instance_holder
{
public:
    explicit CScriptValueHolder(const T& value) : instance_holder(false), m_Value(value) {}

    std::pair<void*, int> get(const luabind::detail::cast_graph& casts, luabind::detail::class_id target) const override
    {
        void* value = const_cast<void*>(static_cast<const void*>(&m_Value));
        const luabind::detail::class_id id = luabind::detail::registered_class<T>::id;
        return target == id ? std::pair<void*, int>(value, 0) : casts.cast(value, id, target, id, value);
    }

    void release() override { throw std::runtime_error(NO_OWNERSHIP_MESSAGE); }

private:
    T m_Value;
};

// The class luabind registered for T in this state; a script error if none.
template <class T>
luabind::detail::class_rep* GetRegisteredClass(lua_State* state)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, &luabind::detail::class_map_tag);
    const auto& classes = *static_cast<const luabind::detail::class_map*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    luabind::detail::class_rep* found = classes.get(luabind::detail::registered_class<T>::id);
    if (found == nullptr)
        throw std::runtime_error("Trying to use unregistered class");
    return found;
}

// Pushes a userdata of T's class holding a Holder made of the arguments.
template <class T, class Holder, class... Arguments>
void PushHeldInstance(lua_State* state, Arguments&&... arguments)
{
    static_assert(sizeof(Holder) <= 32 && alignof(Holder) <= alignof(std::max_align_t),
                  "the holder must fit the userdata's own room");
    luabind::detail::class_rep* found = GetRegisteredClass<T>(state);
    luabind::detail::object_rep* instance = luabind::detail::push_new_instance(state, found);
    void* storage = instance->allocate(sizeof(Holder));
    instance->set_instance(new (storage) Holder(std::forward<Arguments>(arguments)...));
}
} // namespace valkenrath_detail

// A reference to a game object for the running call. An object of a class
// derived from T takes luabind's own holder, which knows its class.
template <class T, class TLuabindPush>
void PushScriptRefInstance(lua_State* state, T* object, const TLuabindPush& luabindPush)
{
    using TPlain = std::remove_const_t<T>;
    if constexpr (std::is_polymorphic_v<TPlain>)
    {
        if (typeid(*object) != typeid(TPlain))
        {
            luabindPush();
            return;
        }
    }
    valkenrath_detail::PushHeldInstance<TPlain, valkenrath_detail::CScriptRefHolder<T>>(state, object, state);
}

// A copy of a small value for the script.
template <class T>
void PushScriptValueInstance(lua_State* state, const T& value)
{
    static_assert(!std::is_polymorphic_v<T>);
    valkenrath_detail::PushHeldInstance<T, valkenrath_detail::CScriptValueHolder<T>>(state, value);
}

// A script's constructor of a small value: the value goes into the userdata
// luabind made for the call.
template <class T>
void ConstructScriptValue(const luabind::argument& self, const T& value)
{
    using THolder = valkenrath_detail::CScriptValueHolder<T>;
    static_assert(sizeof(THolder) <= 32 && alignof(THolder) <= alignof(std::max_align_t));
    auto* instance = luabind::touserdata<luabind::detail::object_rep>(self);
    void* storage = instance->allocate(sizeof(THolder));
    instance->set_instance(new (storage) THolder(value));
}
