#pragma once
// Objects that rebuild themselves when their file is read again: each
// registers under the name of its file, and a reload of that name (from the
// console or a file watch) calls every object registered under it.

#include <string>

class CReloadableInterface
{
public:
    virtual ~CReloadableInterface() = default;
    // Reads the file again; false when reading met an error.
    virtual bool Reload() = 0;
};

// The registration of one reloadable object; unregistered on destruction.
class CReloadDispatcher
{
public:
    CReloadDispatcher();
    virtual ~CReloadDispatcher();
    CReloadDispatcher(const CReloadDispatcher&) = delete;
    CReloadDispatcher& operator=(const CReloadDispatcher&) = delete;

    // Registers the object under the name (replacing an earlier registration
    // of this dispatcher).
    void RegisterForReload(const std::string& name, CReloadableInterface* object);
    void UnregisterForReload();

    // Calls Reload of every object registered under the name, in the order
    // they were registered. False when none is registered or any reload failed.
    static bool ReloadFile(const std::string& name);
    // Whether any object is registered under the name.
    static bool IsRegistered(const std::string& name);

    // The reload of a changed file. A name with ".gui" in it is read again
    // into the current GUI manager (under "interface/" when the name alone
    // names no file) and the manager resolves its types; a name with ".lua"
    // in it that names no file gets "script/" in front (the objects load the
    // script themselves). Then every object registered under the resolved
    // name reloads, all of them, in order. True when each answered true or
    // none is registered; false, with a log line and nothing read, for a name
    // that is absolute or climbs out of the search path.
    static bool Dispatch(const std::string& name);
    static constexpr const char* INTERFACE_PREFIX = "interface/";
    static constexpr const char* SCRIPT_PREFIX = "script/";

private:
    // Reloads every object registered under the name: true when each
    // answered true or none is registered.
    static bool ReloadEvery(const std::string& name);

    std::string m_Name;
    CReloadableInterface* m_Object = nullptr;
};
