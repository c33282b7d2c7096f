#pragma once
// Ideologies and ideology groups: every country is ruled by an ideology, and
// every ideology belongs to a group, a corner of the alignment triangle that
// may own a faction. Read from "ideologies.txt" into one database, which
// also creates each faction's susceptibility modifier key.

#include "core/color.h"
#include "core/list.h"
#include "institutions/definition_database.h"
#include "institutions/definition_modifier.h"
#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <memory>
#include <string>
#include <vector>

class CCountryTag;
class CFaction;
class CIdeologyGroup;

// What ruling by the ideology gives a country, with the ideology's colour.
class CIdeology : public CDefinitionModifier
{
public:
    CIdeology(std::string key, int index, CIdeologyGroup* group);
    ~CIdeology() override;

    // `color` and the modifier keys.
    bool ReadMember(CReader& reader, int token) override;

    CIdeologyGroup* GetGroup() const { return m_Group; }
    const CColor& GetColor() const { return m_Color; }
    // The suffixed name, followed by " (<name>)" when it differs from the name.
    std::string GetQualifiedName(const std::string& suffix) const;
    // The text of "<key>_<tag letters>" when the texts have one, else the
    // localised name.
    std::string GetNameForCountry(const CCountryTag& tag) const;

private:
    CIdeologyGroup* m_Group;
    CColor m_Color;
};

// "noIdeology": the ideology of a country without one; never valid.
class CNullIdeology final : public CIdeology
{
public:
    static CNullIdeology& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullIdeology();
};

// A group lists its ideologies (owned by the database) in file order.
class CIdeologyGroup : public CList<CIdeology*>, public CPersistent
{
public:
    CIdeologyGroup(std::string key, int index);
    CIdeologyGroup(const CIdeologyGroup&) = delete;
    CIdeologyGroup& operator=(const CIdeologyGroup&) = delete;
    // Deletes the group's faction.
    ~CIdeologyGroup() override;

    // `position`, `faction` and, for any other key, a new ideology.
    bool ReadMember(CReader& reader, int token) override;
    virtual bool IsValid() const { return true; }

    const std::string& GetKey() const { return m_Key; }
    // The localised key, taken when made; empty for the null group.
    const std::string& GetName() const { return m_Name; }
    int GetIndex() const { return m_Index; }
    CFixedPoint GetX() const { return m_X; }
    CFixedPoint GetY() const { return m_Y; }
    // The group's faction, or the null faction.
    CFaction& GetFaction() const;
    bool HasFaction() const { return m_Faction != nullptr; }

    bool operator==(const CIdeologyGroup& other) const { return m_Index == other.m_Index; }

protected:
    // The group of the null ideology: no name rendered.
    struct SNull
    {
    };
    CIdeologyGroup(SNull, std::string key);

private:
    friend class CIdeologyDataBase;

    std::string m_Key;
    std::string m_Name;
    int m_Index;
    std::unique_ptr<CFaction> m_Faction;
    CFixedPoint m_X;
    CFixedPoint m_Y;
    // The index the group's next ideology takes; set by the database while reading.
    int* m_NextIdeologyIndex = nullptr;
};

// "noIdeologygroup": never valid.
class CNullIdeologyGroup final : public CIdeologyGroup
{
public:
    static CNullIdeologyGroup& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullIdeologyGroup();
};

class CIdeologyDataBase : public CDataBaseSingleton<CIdeologyDataBase>
{
public:
    CIdeologyDataBase();
    CIdeologyDataBase(const CIdeologyDataBase&) = delete;
    CIdeologyDataBase& operator=(const CIdeologyDataBase&) = delete;
    ~CIdeologyDataBase();


    // Reads the groups of "ideologies.txt" (null reader: the null entries
    // alone), logs every ideology, computes the centre and grows every
    // faction's modifier to the keys made meanwhile.
    void Load(std::unique_ptr<CReader> reader);

    // The ideology of the key (the later of two); null when none.
    CIdeology* FindByName(std::string_view key) const { return m_Ideologies.FindByName(key); }
    CIdeology* GetIdeology(int index) const { return m_Ideologies.GetAt(index); }
    const std::vector<CIdeology*>& GetIdeologies() const { return m_Ideologies.GetEntries(); }
    int GetIdeologyCount() const { return m_Ideologies.GetCount(); }
    const std::vector<CIdeologyGroup*>& GetGroups() const { return m_Groups; }
    // The first group of exactly that key; null when none.
    CIdeologyGroup* FindGroup(const std::string& key) const;
    // The first faction, in group order, of exactly that tag; the null faction otherwise.
    CFaction& GetFaction(const std::string& tag) const;
    // What the game state keeps: for every valid group its faction or the null faction.
    std::vector<CFaction*> BuildFactionList() const;

    CFixedPoint GetCentreX() const { return m_CentreX; }
    CFixedPoint GetCentreY() const { return m_CentreY; }
    CIdeologyGroup& GetDemocracy() const { return *m_Democracy; }
    CIdeologyGroup& GetFascism() const { return *m_Fascism; }
    CIdeologyGroup& GetCommunism() const { return *m_Communism; }

    void Clear();

private:
    void ComputeCentre();

    CDefinitionDataBase<CIdeology> m_Ideologies;
    std::vector<CIdeologyGroup*> m_Groups;
    CFixedPoint m_CentreX = CFixedPoint::FromRaw(-1);
    CFixedPoint m_CentreY = CFixedPoint::FromRaw(-1);
    CIdeologyGroup* m_Democracy;
    CIdeologyGroup* m_Fascism;
    CIdeologyGroup* m_Communism;
};
