#pragma once
// On-actions: the game's named moments joined to events. "on_actions.txt"
// lists, for each moment, numbered event ids; when the game raises a moment
// in a scope, the first listed event whose condition holds there fires.

#include "persistence/database.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CEvent;
class CEventScope;
class CReader;

struct SActionEntry
{
    int m_EventId = 0;
    int m_Number = 0;
};

class CActionList : public CPersistent
{
public:
    explicit CActionList(std::string name) : m_Name(std::move(name)) {}

    // One entry: number = event id, both whole numbers; any other member is
    // logged with the file and the line and skipped whole.
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    const std::vector<SActionEntry>& GetEntries() const { return m_Entries; }
    // The sum of the entries' numbers, saturated to 32 bits.
    std::int32_t GetTotal() const;
    // The first entry's loaded event whose condition holds in the scope; null
    // when none does.
    const CEvent* GetFirstValidEvent(const CEventScope& scope) const;

private:
    std::string m_Name;
    std::vector<SActionEntry> m_Entries;
    std::int64_t m_Total = 0;
};

class COnActionDataBase : public CDataBase<CActionList>
{
public:
    // The database, made empty on first use.
    static COnActionDataBase& GetInstance();
    // Replaces the database, deleting the previous one; null drops it.
    static void SetInstance(COnActionDataBase* database);

    // Empties the database and reads every list of the file; logs each list
    // ("ActionList #<i> tag = <name> entries = <n>"). A top-level value that
    // is no block, and a second list of a name, are logged and skipped.
    void Load(std::unique_ptr<CReader> reader);
    // The list of exactly that name; null when there is none.
    const CActionList* Find(std::string_view name) const { return FindByName(name); }
    // Fires the first valid event of the named list in the scope; nothing
    // for a name without a list or a list without a valid event.
    void Fire(std::string_view name, const CEventScope& scope) const;
};
