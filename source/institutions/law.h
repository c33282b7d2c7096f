#pragma once
// Laws: the policies a country chooses, one in each law group, each a
// modifier value set with a condition under which a country may enact it and
// a cost. Read from "laws.txt" into one database of laws and groups.

#include "core/list.h"
#include "institutions/definition_database.h"
#include "institutions/definition_modifier.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "script/trigger.h"

#include <memory>
#include <string>
#include <vector>

class CLawGroup;

class CLaw : public CDefinitionModifier
{
public:
    CLaw(std::string key, int index, CLawGroup* group);
    ~CLaw() override;

    // `cost`, `allow` and the modifier keys.
    bool ReadMember(CReader& reader, int token) override;
    std::string GetName() const override { return GetLocalisedName(); }

    CLawGroup* GetGroup() const { return m_Group; }
    CFixedPoint GetCost() const { return m_Cost; }
    const CAndTrigger& GetAllow() const { return m_Allow; }
    // The allow condition in a scope of the country, from-country "---".
    bool ValidFor(const CCountryTag& country) const;

private:
    CLawGroup* m_Group;
    CAndTrigger m_Allow;
    CFixedPoint m_Cost;
};

// "noLaw": never valid.
class CNullLaw final : public CLaw
{
public:
    static CNullLaw& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullLaw();
};

// A group lists its laws (owned by the database) in file order.
class CLawGroup : public CList<CLaw*>, public CPersistent
{
public:
    CLawGroup(std::string key, int index);
    CLawGroup(const CLawGroup&) = delete;
    CLawGroup& operator=(const CLawGroup&) = delete;
    ~CLawGroup() override;

    // Every member is a law.
    bool ReadMember(CReader& reader, int token) override;
    virtual bool IsValid() const { return true; }

    const std::string& GetKey() const { return m_Key; }
    const std::string& GetName() const { return m_Name; }
    int GetIndex() const { return m_Index; }
    int GetToken() const { return m_Token; }

protected:
    struct SNull
    {
    };
    CLawGroup(SNull, std::string key);

private:
    friend class CLawDataBase;

    std::string m_Key;
    std::string m_Name;
    int m_Index;
    int m_Token;
    // The index the group's next law takes; set by the database while reading.
    int* m_NextLawIndex = nullptr;
};

// "noLawgroup": never valid.
class CNullLawGroup final : public CLawGroup
{
public:
    static CNullLawGroup& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullLawGroup();
};

class CLawDataBase : public CDataBaseSingleton<CLawDataBase>
{
public:
    CLawDataBase() = default;
    CLawDataBase(const CLawDataBase&) = delete;
    CLawDataBase& operator=(const CLawDataBase&) = delete;
    ~CLawDataBase();


    // The null law and group, then the groups of the file with their laws;
    // logs every law. Deletes the reader.
    void Load(std::unique_ptr<CReader> reader);

    CLaw* FindLaw(std::string_view key) const { return m_Laws.FindByName(key); }
    CLawGroup* FindGroup(std::string_view key) const { return m_Groups.FindByName(key); }
    // Null outside the vectors.
    CLaw* GetLaw(int index) const { return m_Laws.GetAt(index); }
    CLawGroup* GetLawGroup(int index) const { return m_Groups.GetAt(index); }
    const std::vector<CLaw*>& GetLawList() const { return m_Laws.GetEntries(); }
    const std::vector<CLawGroup*>& GetGroups() const { return m_Groups.GetEntries(); }

    void Clear();

private:
    CDefinitionDataBase<CLaw> m_Laws;
    CDefinitionDataBase<CLawGroup> m_Groups;
};
