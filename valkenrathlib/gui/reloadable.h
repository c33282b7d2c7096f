#pragma once
// Objects that rebuild themselves when their file is read again: each
// registers under the name of its file, and a reload of that name (from the
// console or a file watch) calls every object registered under it.

#include <string>

class CReloadableInterface
{
public:
    virtual ~CReloadableInterface();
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

private:
    std::string m_Name;
    CReloadableInterface* m_Object = nullptr;
};
