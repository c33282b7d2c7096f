#pragma once
// Traits a leader can learn in battle: which trait, in which kind of combat,
// after how many combat hours and under which condition. Read once from
// "gainable_traits.txt"; each definition keeps its place in the file, which
// orders the leaders' progress.

#include "persistence/persistent.h"
#include "script/trigger.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

class CReader;
class CTrait;

class CGainableTrait : public CPersistent
{
public:
    explicit CGainableTrait(int index) : m_Index(index) {}
    void WriteMembers(CWriter&) const override {}
    // combat, hours_required, trait and trigger; any other key is skipped
    // whole without a message.
    bool ReadMember(CReader& reader, int token) override;
    void PostRead() override {}

    // The place in the file, from 0.
    int GetIndex() const { return m_Index; }
    // The keyword token of the combat kind (TOKEN_land_combat, ...).
    int GetCombat() const { return m_Combat; }
    int GetHoursRequired() const { return m_HoursRequired; }
    // The null trait when the file named none or an unknown one.
    CTrait& GetTrait() const;
    bool HasTrigger() const { return m_HasTrigger; }
    const CAndTrigger& GetTrigger() const { return m_Trigger; }

private:
    int m_Index;
    int m_Combat = 0;
    int m_HoursRequired = 0;
    CTrait* m_Trait = nullptr;
    CAndTrigger m_Trigger;
    bool m_HasTrigger = false;
};

// Orders by the place in the file, never by address.
struct SGainableTraitOrder
{
    bool operator()(const CGainableTrait* a, const CGainableTrait* b) const { return a->GetIndex() < b->GetIndex(); }
};

class CGainableTraitDataBase
{
public:
    static constexpr int LEADER_TYPE_COUNT = 3;
    using CList = std::vector<CGainableTrait*>;

    static CGainableTraitDataBase& GetInstance();
    // Null lets the next GetInstance make an empty one.
    static void SetInstance(std::unique_ptr<CGainableTraitDataBase> database);

    // Replaces the definitions by the file's "gainable_trait" blocks, in file
    // order; any other top-level key is logged and its value skipped.
    void Load(CReader& reader);
    // The definitions whose trait a leader of the type may have; empty for a
    // type outside land, sea and air.
    const CList& GetGainableTraits(int leaderType) const;
    // The same, of one combat kind; null when there is none.
    const CList* GetGainableTraits(int combat, int leaderType) const;
    // The first definition in file order whose trait has the name; null when none.
    CGainableTrait* FindByTraitName(std::string_view name) const;
    const std::vector<std::unique_ptr<CGainableTrait>>& GetEntries() const { return m_Entries; }

private:
    void Index(CGainableTrait& gainable);

    std::vector<std::unique_ptr<CGainableTrait>> m_Entries;
    CList m_ByType[LEADER_TYPE_COUNT];
    std::map<int, std::map<int, CList>> m_ByCombat;
};
