#pragma once
// Strategic resources: named deposits that provinces hold, each a modifier
// that a country gains in proportion to its amount of the resource. A
// province without one refers to the null resource, so code never meets a
// missing resource. Every resource's name is a keyword of the data files.

#include "persistence/hash_table.h"
#include "rules/modifier.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CReader;

class CStrategicResource : public CModifier
{
public:
    // index: the resource's position in the database's list.
    CStrategicResource(std::string tag, int index, int token);
    ~CStrategicResource() override;

    // The key under which the resource was defined.
    const std::string& GetTag() const { return m_Tag; }
    int GetIndex() const { return m_Index; }
    // The keyword id of the name.
    int GetToken() const { return m_Token; }

    // The localised text of the name.
    std::string GetName() const override;
    // The localised text of the name followed by "_desc".
    virtual std::string GetDescription() const;
    // False only for the null resource.
    virtual bool IsValid() const;

private:
    int m_Token;
    std::string m_Tag;
    int m_Index;
};

// "noStrategicResource", index 0, every value 0. One instance for the whole
// run, made on first use.
class CNullStrategicResource final : public CStrategicResource
{
public:
    static constexpr const char* NAME = "noStrategicResource";

    static CNullStrategicResource& GetInstance();
    bool IsValid() const override;

private:
    CNullStrategicResource();
};

// The hash key of a resource is its tag, not its localised name.
struct CStrategicResourceKey
{
    static const std::string& Get(const CStrategicResource& entry) { return entry.GetTag(); }
};

// The resources keyed by name, in list order: the null resource first once
// loaded, then the resources of the file. The database owns every resource but
// the null one.
class CStrategicResourceDataBase
{
public:
    CStrategicResourceDataBase() = default;
    CStrategicResourceDataBase(const CStrategicResourceDataBase&) = delete;
    CStrategicResourceDataBase& operator=(const CStrategicResourceDataBase&) = delete;
    ~CStrategicResourceDataBase();

    // The program's database, made empty on first use.
    static CStrategicResourceDataBase& GetInstance();
    // Replaces the program's database, deleting the old one with its
    // resources; null leaves the next GetInstance to make an empty one.
    static void SetInstance(std::unique_ptr<CStrategicResourceDataBase> database);

    // Takes ownership (not of the null resource). A name already present is
    // kept too; the one added last is found by name.
    void Add(CStrategicResource* resource);
    // Null on a miss.
    CStrategicResource* FindByName(std::string_view name) const;
    // The rule of every user: the resource of that exact name, or the null
    // resource.
    CStrategicResource& GetResource(std::string_view name) const;

    const std::vector<CStrategicResource*>& GetEntries() const { return m_Entries; }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    // Null for an index outside the list.
    CStrategicResource* GetAt(int index) const;

    // Deletes every resource but the null one and empties the list and the table.
    void Clear();

private:
    CHashTable<CStrategicResource, CStrategicResourceKey> m_Table;
    std::vector<CStrategicResource*> m_Entries;
};

// Empties the database and reads a file of strategic resources into it: the
// null resource at index 0, then each member at the top level a resource
// named by its key, at the next index, with its name made a keyword and its
// block read as a modifier's. Lists every entry in the setup log
// ("StrategicResource #<n> tag = <name> name = <localised name>"). Deletes the
// reader at the end.
void LoadStrategicResources(CStrategicResourceDataBase& database, std::unique_ptr<CReader> reader);

// The start-up's loading of "strategic_resources.txt" of the "common" folder
// into the program's database.
void InitialiseStrategicResources();
