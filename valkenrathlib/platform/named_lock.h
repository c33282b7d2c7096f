#pragma once
// Locks made by name: every live lock of one name, in the whole process, shares
// one critical section, so two locks of the same name exclude each other in any
// threads. The section is re-entrant for the thread that holds it, and lives as
// long as any lock of its name.

#include <memory>
#include <string>

class CCriticalSection;

class CNamedLock
{
public:
    // Creates the registry when it does not exist yet, with a warning in the log:
    // the system normally creates it.
    explicit CNamedLock(std::string name);
    ~CNamedLock();
    CNamedLock(const CNamedLock&) = delete;
    CNamedLock& operator=(const CNamedLock&) = delete;

    // True when the lock was taken without waiting.
    bool TryLock();
    void Lock();
    void Unlock();
    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
    std::shared_ptr<CCriticalSection> m_Section;
};

// The process-wide registry of named locks. The system creates it when it starts
// and deletes it when it ends; locks that outlive the system keep their section,
// and a lock of the same name made later still shares it.
void CreateNamedLockRegistry();
void DeleteNamedLockRegistry();
bool NamedLockRegistryExists();
// The number of live locks of the name (0 when the name has no section).
int GetNamedLockCount(const std::string& name);
