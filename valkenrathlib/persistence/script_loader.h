#pragma once
// The module searcher of the script states: require finds a module in the
// virtual file system (base folder, content packages and mods as one search
// path) rather than in the working directory.

struct lua_State;

// The folders a module is looked for in, in this order; the file is the folder,
// the module name as given (a dot stays a dot) and ".lua".
inline constexpr const char* SCRIPT_MODULE_FOLDERS[] = {"script/", "script/country/", "common/"};

// Puts ScriptFileSearcher at position 2 of package.searchers (package.loaders
// is the same table), after the preload searcher; later searchers move up by
// one. The stack is left as found; nothing happens without a package table.
void InstallScriptLoader(lua_State* state);

// The searcher require calls with the module name. Returns the compiled chunk
// of the first file found, or "\n\tno physfs file 'common/<name>.lua'" when
// none is. A name that is not one plain file name (a '/', '\', ".." or zero
// byte in it) is never looked up, so require cannot leave the three folders.
// A file that cannot be opened or read, or that does not compile (text only;
// the chunk is named by the path), raises a Lua error; the file is closed
// before the error is raised.
int ScriptFileSearcher(lua_State* state);
