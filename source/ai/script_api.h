#pragma once
// The script API: every game class the AI scripts may touch, registered as a
// global of its script name in one fixed order.

struct lua_State;

// Registers every class of the API in its order, in a new state made
// by CLuaState (which has opened luabind in it); installed for every per-thread
// state with SetLuaStateInitialiser. The stack is left as found.
void RegisterScriptApi(lua_State* state);

// The number of classes of the API and the name of each, in registration order.
int GetScriptClassCount();
const char* GetScriptClassName(int index);
// Whether the class at that position is bound (and so a global of every state).
bool IsScriptClassBound(int index);
