#pragma once
// Building types: what each level of a building gives its province (one
// modifier key and its value per level), what it costs and takes to build,
// the types it needs and excludes, and the flags the production, map and
// combat code read. They are read once from common/buildings.txt into the
// building database, which also names the air base, naval base, anti-air,
// underground and industry types by the modifier they give.

#include "core/list.h"
#include "maths/fixed_point.h"
#include "persistence/hash_table.h"
#include "persistence/persistent.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CBuildingDataBase;
class CModifierDefinition;
class CTechnology;
class CTechnologyCategory;

// A value and the modifier key it is given for; the key "NONE" by default.
class CModifierEntry : public CPersistent
{
public:
    CModifierEntry();
    ~CModifierEntry() override;

    CFixedPoint GetValue() const { return m_Value; }
    void SetValue(CFixedPoint value) { m_Value = value; }
    const CModifierDefinition& GetModifierDefinition() const { return *m_Definition; }
    void SetModifierDefinition(const CModifierDefinition& definition) { m_Definition = &definition; }

private:
    CFixedPoint m_Value;
    const CModifierDefinition* m_Definition;
};

class CBuilding : public CModifierEntry
{
public:
    // Registers the name as a keyword, so that province blocks can use it as a key.
    CBuilding(std::string name, int index);
    ~CBuilding() override;

    // Building types are never saved.
    void WriteMembers(CWriter& writer) const override;
    // The keys of a type and any modifier key (its value per level; a later
    // modifier key replaces an earlier one). Other keys are skipped silently,
    // a block value whole.
    bool ReadMember(CReader& reader, int token) override;

    // The localised name, taken when made.
    virtual std::string GetName() const;
    // The localised text of "<name>_short".
    virtual std::string GetShortName() const;
    // False only for the null building.
    virtual bool IsValid() const;
    // The modifier's description text for one level.
    virtual std::string GetModifierDescription() const;

    // The name as the file gives it: the key of the type's block.
    const std::string& GetKey() const { return m_Name; }
    // The keyword id of the name.
    int GetToken() const { return m_Token; }
    int GetIndex() const { return m_Index; }
    CFixedPoint GetCost() const { return m_Cost; }
    // Construction time in days.
    int GetTime() const { return m_Time; }
    bool IsCapital() const { return m_Capital; }
    // Can only be built where the province has a port.
    bool NeedsPort() const { return m_Port; }
    int GetMaxLevel() const { return m_MaxLevel; }
    const std::string& GetCompletionCategoryName() const { return m_CompletionCategoryName; }
    // Null stands for the null technology category.
    const CTechnologyCategory* GetCompletionCategory() const { return m_CompletionCategory; }
    void SetCompletionCategory(const CTechnologyCategory* category) { m_CompletionCategory = category; }
    // The technology whose first level unlocks the type; null when none does.
    const CTechnology* GetActivatingTechnology() const { return m_ActivatingTechnology; }
    void SetActivatingTechnology(const CTechnology* technology) { m_ActivatingTechnology = technology; }
    CFixedPoint GetCompletionSize() const { return m_CompletionSize; }
    CFixedPoint GetDamageFactor() const { return m_DamageFactor; }
    // Drawn on the map.
    bool IsOnMap() const { return m_OnMap; }
    bool HasVisibility() const { return m_Visibility; }
    bool ShowForProvince() const { return m_ShowForProvince; }
    const CList<CBuilding*>& GetPrerequisites() const { return m_Prerequisites; }
    const CList<CBuilding*>& GetExclusions() const { return m_Exclusions; }
    bool NeedsConfirm() const { return m_Confirm; }
    bool HasOrientation() const { return m_Orientation; }
    // Repaired daily.
    bool IsRepaired() const { return m_Repair; }
    // The number of provinces that hold the building, counted monthly by the game state.
    int GetProvinceCount() const { return m_ProvinceCount; }
    void SetProvinceCount(int count) { m_ProvinceCount = count; }

    // Turns the prerequisite and exclusion names into types of the database,
    // logging names that are unknown or name this type, and empties the names.
    void ResolvePrerequisites(const CBuildingDataBase& database);

private:
    int m_Token;
    std::string m_Name;
    std::string m_DisplayName;
    int m_Index;
    CFixedPoint m_Cost;
    int m_Time = 0;
    bool m_Capital = false;
    bool m_Port = false;
    int m_MaxLevel = 99;
    std::string m_CompletionCategoryName;
    const CTechnologyCategory* m_CompletionCategory = nullptr;
    const CTechnology* m_ActivatingTechnology = nullptr;
    CFixedPoint m_CompletionSize;
    CFixedPoint m_DamageFactor = CFixedPoint(1);
    bool m_OnMap = false;
    bool m_Visibility = false;
    bool m_ShowForProvince = true;
    CList<CBuilding*> m_Prerequisites;
    CList<std::string> m_PrerequisiteNames;
    CList<CBuilding*> m_Exclusions;
    CList<std::string> m_ExclusionNames;
    bool m_Confirm = false;
    bool m_Orientation = false;
    bool m_Repair = true;
    int m_ProvinceCount = 0;
};

// "nobuilding": every default, never valid. Made once, on first use, and kept
// for the whole run; every database holds it at index 0.
class CNullBuilding final : public CBuilding
{
public:
    static constexpr const char* NAME = "nobuilding";

    static CNullBuilding& GetInstance();
    bool IsValid() const override;

private:
    CNullBuilding();
};

// Building types are found by their key.
struct CBuildingKey
{
    static const std::string& Get(const CBuilding& building) { return building.GetKey(); }
};

class CBuildingDataBase
{
public:
    CBuildingDataBase();
    CBuildingDataBase(const CBuildingDataBase&) = delete;
    CBuildingDataBase& operator=(const CBuildingDataBase&) = delete;
    ~CBuildingDataBase();

    // The program's database, made empty on first use.
    static CBuildingDataBase& GetInstance();
    // The database when one exists; never makes one.
    static const CBuildingDataBase* Peek();
    // Replaces it, deleting the old one with its types; null leaves the next
    // GetInstance to make an empty one.
    static void SetInstance(std::unique_ptr<CBuildingDataBase> database);

    // Empties the database and reads the building types: the null building at
    // index 0, then one type per top-level key; fills the special slots,
    // resolves every type's prerequisites and lists the types in the game
    // log. Deletes the reader; a null reader gives the null building alone.
    void Load(std::unique_ptr<CReader> reader);
    // Looks up every type's completion category by name; a name without a
    // category leaves the null category (null).
    void ResolveCompletionCategories(
        const std::function<const CTechnologyCategory*(const std::string& name)>& findCategory);

    // The type of exactly that name (the later of two of one name); null when none.
    CBuilding* FindByName(std::string_view name) const;
    // The type at an index; null outside 0 to GetCount() - 1.
    CBuilding* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    const std::vector<CBuilding*>& GetEntries() const { return m_Entries; }

    // The special types, the null building where the file gives none.
    CBuilding& GetAirBase() const { return *m_AirBase; }
    CBuilding& GetNavalBase() const { return *m_NavalBase; }
    CBuilding& GetAntiAir() const { return *m_AntiAir; }
    CBuilding& GetUnderground() const { return *m_Underground; }
    CBuilding& GetIndustry() const { return *m_Industry; }

    // Deletes every type but the null building and empties the tables; the
    // special slots fall back to the null building.
    void Clear();

private:
    void Add(CBuilding* building);

    CHashTable<CBuilding, CBuildingKey> m_Table;
    std::vector<CBuilding*> m_Entries;
    CBuilding* m_AirBase;
    CBuilding* m_NavalBase;
    CBuilding* m_AntiAir;
    CBuilding* m_Underground;
    CBuilding* m_Industry;
};

// The start-up's loading of "buildings.txt" of the "common" folder into the
// program's database.
void InitialiseBuildingTypes();
