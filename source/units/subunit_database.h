#pragma once
// The unit type database: every unit type by name and by index, the
// combined-arms groups, the 33 named slots through which code reaches
// particular types, and the types each type may be upgraded into.

#include "persistence/hash_table.h"
#include "units/subunit_definition.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CCountry;
class CReader;

// The named slots, in declaration order; each is filled by the type whose
// name is the slot's key (GetSlotKey).
enum ESubUnitSlot
{
    SLOT_ARMOR_BRIGADE,
    SLOT_HEAVY_ARMOR_BRIGADE,
    SLOT_INFANTRY_BRIGADE,
    SLOT_MOTORIZED_BRIGADE,
    SLOT_MECHANIZED_BRIGADE,
    SLOT_BERGSJAEGER_BRIGADE,
    SLOT_MARINE_BRIGADE,
    SLOT_PARATROOPER_BRIGADE,
    SLOT_POLICE_BRIGADE,
    SLOT_GARRISON_BRIGADE,
    SLOT_MILITIA_BRIGADE,
    SLOT_TACTICAL_BOMBER,
    SLOT_CAS,
    SLOT_CAG,
    SLOT_STRATEGIC_BOMBER,
    SLOT_NAVAL_BOMBER,
    SLOT_INTERCEPTOR,
    SLOT_MULTI_ROLE,
    SLOT_TRANSPORT_PLANE,
    SLOT_HQ_BRIGADE,
    SLOT_CAVALRY_BRIGADE,
    SLOT_ANTI_TANK_BRIGADE,
    SLOT_LIGHT_ARMOR_BRIGADE,
    SLOT_TRANSPORT_SHIP,
    SLOT_ASSAULT_SHIP,
    SLOT_SUBMARINE,
    SLOT_NUCLEAR_SUBMARINE,
    SLOT_BATTLESHIP,
    SLOT_BATTLECRUISER,
    SLOT_HEAVY_CRUISER,
    SLOT_LIGHT_CRUISER,
    SLOT_DESTROYER,
    SLOT_CARRIER,
    SLOT_COUNT
};

// "armor_brigade" for SLOT_ARMOR_BRIGADE and so on; empty outside the slots.
const char* GetSlotKey(int slot);

// A combined-arms group; group 0 is the unnamed default.
struct SUnitGroup
{
    int m_Index = 0;
    int m_Token = 0;
    std::string m_Name;
    bool m_Base = false;
    CFixedPoint m_Value;
};

struct CSubUnitDefinitionKey
{
    static const std::string& Get(const CSubUnitDefinition& type) { return type.GetKey(); }
};

class CSubUnitDataBase
{
public:
    CSubUnitDataBase();
    CSubUnitDataBase(const CSubUnitDataBase&) = delete;
    CSubUnitDataBase& operator=(const CSubUnitDataBase&) = delete;
    // Deletes the types it read; the shared null type stays with its holder.
    ~CSubUnitDataBase();

    // The program's database, made empty on first use.
    static CSubUnitDataBase& GetInstance();
    // The database when one exists; never makes one.
    static const CSubUnitDataBase* Peek();
    // Installs a database (null: the next GetInstance makes an empty one); a
    // different previous one is deleted.
    static void SetInstance(std::unique_ptr<CSubUnitDataBase> database);
    static void DeleteInstance() { SetInstance(nullptr); }

    // The type loader: the combined-arms groups, the ".txt" files of the
    // units folder (base first, then the mod's, each sorted), then the
    // upgrades. Deletes the types of an earlier load first. Either reader may
    // be null; both are deleted.
    void Load(std::unique_ptr<CReader> upgrades, std::unique_ptr<CReader> combinedArms);
    // The model loader (model_loader.cpp): the ".txt" files of the units
    // folder's "models" sub-folder, base first; a file whose first three
    // letters name a country reads that country's models, "<type>.<n> = {
    // <technology> = <level> ... }", model n read again in place or appended
    // when n is the list's length. Errors are logged and reading goes on.
    // Runs after the countries have their default models.
    void LoadModels() const;
    void ReadModelFile(const std::string& path, CCountry& country) const;

    // Null on a miss; a name read twice finds the later type.
    CSubUnitDefinition* FindByName(std::string_view name) const { return m_ByName.Find(name); }
    // The null type outside 0 to GetTypeCount() - 1.
    CSubUnitDefinition& GetByIndex(int index) const;
    int GetTypeCount() const { return static_cast<int>(m_Types.size()); }
    const std::vector<CSubUnitDefinition*>& GetTypes() const { return m_Types; }
    const CSubUnitDefinition& GetSlot(ESubUnitSlot slot) const { return *m_Slots[slot]; }

    // The first group of that name; the default group when none has it.
    const SUnitGroup& FindUnitGroup(std::string_view name) const;
    const std::vector<SUnitGroup>& GetUnitGroups() const { return m_Groups; }

    // The types a type may be upgraded into, closed under repetition; empty
    // for an index outside the types.
    const std::vector<int>& GetUpgradeTargets(int index) const;

    // The type under which production limits count the type.
    int GetCountingType(int index) const;

private:
    void Clear();
    void ReadCombinedArms(CReader& reader);
    void ReadTypeFile(const std::string& path);
    void ReadUpgrades(CReader& reader);
    void CloseUpgrades();

    std::vector<SUnitGroup> m_Groups;
    CHashTable<CSubUnitDefinition, CSubUnitDefinitionKey> m_ByName;
    std::vector<CSubUnitDefinition*> m_Types;
    std::array<const CSubUnitDefinition*, SLOT_COUNT> m_Slots;
    std::vector<std::vector<int>> m_UpgradeTargets;
};

// The start-up's type load: "combined_arms.txt" and "unit_upgrades.txt" of
// the common folder and the units folder, then "CSubUnitDataBase  Initialized".
void InitialiseSubUnitTypes();
