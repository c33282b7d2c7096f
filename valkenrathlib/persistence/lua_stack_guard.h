#pragma once
// Puts a Lua stack back to the height it had when the guard was made,
// however the scope ends.

#include <lua.hpp>

class CLuaStackGuard
{
public:
    explicit CLuaStackGuard(lua_State* state) : m_State(state), m_Top(lua_gettop(state)) {}
    ~CLuaStackGuard() { lua_settop(m_State, m_Top); }
    CLuaStackGuard(const CLuaStackGuard&) = delete;
    CLuaStackGuard& operator=(const CLuaStackGuard&) = delete;

private:
    lua_State* m_State;
    int m_Top;
};
