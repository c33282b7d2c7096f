// require over the virtual file system.
//
// Lua raises errors with longjmp: the C++ part of a load (file, buffer, path)
// ends before the searcher raises anything, so a failed load leaves no file open.

#include "persistence/script_loader.h"

#include "platform/exception.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace
{
constexpr int FOLDER_COUNT = sizeof(SCRIPT_MODULE_FOLDERS) / sizeof(SCRIPT_MODULE_FOLDERS[0]);

enum ELoadOutcome
{
    LOAD_CHUNK,
    LOAD_MISSING,
    LOAD_OPEN_FAILED,
    LOAD_READ_FAILED,
    LOAD_COMPILE_FAILED,
};

struct SLoadResult
{
    ELoadOutcome m_Outcome = LOAD_MISSING;
    int m_Folder = FOLDER_COUNT - 1;
    char m_Reason[256] = {};
};

// One file name: no folder, no way up, no zero byte the file system would cut at.
bool IsPlainModuleName(std::string_view name)
{
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

void CopyReason(SLoadResult& result, const std::string& reason)
{
    const std::size_t length = std::min(reason.size(), sizeof(result.m_Reason) - 1);
    std::memcpy(result.m_Reason, reason.data(), length);
    result.m_Reason[length] = '\0';
}

// Compiles the file of the first folder that has one; leaves the chunk, or the
// compiler's message, on the stack. luaL_loadbufferx runs protected, so nothing
// here is left by a longjmp.
void FindAndCompile(lua_State* state, std::string_view name, SLoadResult& result)
{
    if (!IsPlainModuleName(name))
        return;
    try
    {
        for (int folder = 0; folder < FOLDER_COUNT; ++folder)
        {
            const std::string path = std::string(SCRIPT_MODULE_FOLDERS[folder]).append(name).append(".lua");
            if (!CFile::Exists(path))
                continue;
            result.m_Folder = folder;
            result.m_Outcome = LOAD_OPEN_FAILED;
            CFile file(CStream::TYPE_BINARY, path, false);
            CByteBuffer buffer;
            if (!file.ReadAll(buffer))
            {
                result.m_Outcome = LOAD_READ_FAILED;
                CopyReason(result, CVirtualFileSystem::GetLastError());
                return;
            }
            const char* bytes = reinterpret_cast<const char*>(buffer.GetData());
            const int status = luaL_loadbufferx(state, bytes, buffer.GetSize(), path.c_str(), "t");
            result.m_Outcome = status == LUA_OK ? LOAD_CHUNK : LOAD_COMPILE_FAILED;
            return;
        }
    }
    catch (const CFileException&)
    {
        // The outcome says how far the load came.
    }
    catch (const std::bad_alloc&)
    {
        CopyReason(result, "not enough memory");
        result.m_Outcome = LOAD_READ_FAILED;
    }
}
} // namespace

void InstallScriptLoader(lua_State* state)
{
    const int top = lua_gettop(state);
    lua_getglobal(state, LUA_LOADLIBNAME);
    if (lua_istable(state, -1))
    {
        lua_getfield(state, -1, "searchers");
        if (lua_istable(state, -1))
        {
            for (int position = static_cast<int>(lua_rawlen(state, -1)); position >= 2; --position)
            {
                lua_rawgeti(state, -1, position);
                lua_rawseti(state, -2, position + 1);
            }
            lua_pushcfunction(state, ScriptFileSearcher);
            lua_rawseti(state, -2, 2);
        }
    }
    lua_settop(state, top);
}

int ScriptFileSearcher(lua_State* state)
{
    std::size_t length = 0;
    const char* name = luaL_checklstring(state, 1, &length);
    SLoadResult result;
    FindAndCompile(state, std::string_view(name, length), result);
    const char* folder = SCRIPT_MODULE_FOLDERS[result.m_Folder];
    switch (result.m_Outcome)
    {
    case LOAD_CHUNK:
        return 1;
    case LOAD_MISSING:
        lua_pushfstring(state, "\n\tno physfs file '%s%s.lua'", folder, name);
        return 1;
    case LOAD_OPEN_FAILED:
        return luaL_error(state, "couldn't open file: '%s%s.lua'", folder, name);
    case LOAD_READ_FAILED:
        return luaL_error(state, "error reading file: %s", result.m_Reason);
    case LOAD_COMPILE_FAILED:
    default:
        return lua_error(state);
    }
}
