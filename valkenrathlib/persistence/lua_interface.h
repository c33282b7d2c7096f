#pragma once
// The engine's small Lua interface: runs a script file of the virtual file
// system in a given Lua state, calls global functions of it, and turns every
// Lua error into one log entry with the message and a traceback of the Lua
// calls. No Lua error ever leaves these functions; the state stays usable.

#include <string>

struct lua_State;

// Loads the file (text chunks only; the chunk is named by the path as given)
// and runs it; when that succeeds and entryFunction is not empty, calls that
// global function, whose failure is reported but not returned. Returns the Lua
// status of loading or running the file (0 for success). A file that cannot be
// opened throws CFileException from the file system and runs nothing.
int RunScriptFile(const std::string& path, lua_State* state, const std::string& entryFunction);

// Every call here is a call from the game: it runs under the instruction
// budget of lua_state.h (inside an enclosing CScriptCallScope, under that one).

// Pushes the global of that name (looked up in protected mode, since the
// globals table may have an __index that raises). Returns the status; a
// failure is reported and leaves the stack as found.
int PushGlobalFunction(const std::string& name, lua_State* state);

// Calls the global of that name with no arguments and no results in protected
// mode; a failure is reported. Returns the call's status.
int CallGlobalFunction(const std::string& name, lua_State* state);

// Calls the function that lies below its argumentCount arguments on the stack
// in protected mode, like lua_pcall. On failure the error is reported with the
// traceback of the calls that failed, the stack is left as it was below the
// function, and the status is returned; on success the results are left.
// Arguments that are references to game objects must be pushed inside the
// caller's CScriptCallScope, or they belong to the previous call.
int CallProtected(lua_State* state, int argumentCount, int resultCount);

// When the value on top of the stack is a string (or a number): pops it and
// logs "\nLUA Error: ", the message, "\n" and the traceback of the state's
// current calls. A message with no script path gets " - no script source to
// reload". An error value of another type is logged all the same: by its
// __tostring when that gives a string (run under the budget), otherwise as
// "(error object is a <type> value)".
void ReportLuaError(lua_State* state);
// The same with a traceback taken earlier (while the failing calls were live).
void ReportLuaError(lua_State* state, const std::string& traceback);

// A Lua function: converts its argument with its __tostring and returns the
// text, or returns nothing when the value has no __tostring. Run it protected
// (looking the field up makes a string in the state), in a thread with the
// instruction hook wherever Lua runs with hooks off.
int ConvertErrorValue(lua_State* state);

// Logs a failure that has no Lua value, in the form of ReportLuaError with an
// empty traceback; touches no state, so it works when the state's memory is full.
void ReportScriptError(const std::string& message);

// A push from the game: m_Push pushes values with the context given. Run
// through RunProtectedPush, a push that runs out of the state's memory (or
// throws) fails instead of ending the program in Lua's panic handler.
struct SProtectedPush
{
    void (*m_Push)(lua_State* state, const void* context);
    const void* m_Context;
    bool m_Threw = false;
};
// Runs the job in a protected call; true when it pushed exactly count values,
// otherwise the stack is left as it was.
bool RunProtectedPush(lua_State* state, SProtectedPush& job, int count);

// One line per level of the state's current calls, outermost first, each one
// tab further in: "name - " when the level has a name, the short source, ":"
// and the current line. Empty when nothing is running. A deep stack shows its
// 10 outermost and 11 innermost levels around one line
// "... (<count> levels left out)", so that its size and the time to build it
// stay bounded however deep the calls went.
std::string BuildLuaTraceback(lua_State* state);

// The script path inside an error message: from the first "script\" or
// "script/" up to and including the first ".lua" after it; empty when either
// is missing.
std::string ExtractScriptPath(const std::string& message);
