#pragma once
// The technology database: the folders (tabs of the technology screen) and
// the research categories, practical and theoretical, read from
// "technology.txt" before anything that names a category, and the
// technologies of the technologies folder, read once the unit types exist.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "institutions/definition_database.h"
#include "institutions/tech_statistics.h"
#include "persistence/country_tag.h"
#include "script/trigger.h"

class CBuilding;
class CReader;
class CSubUnitDefinition;

// A tab of the technology screen.
class CTechnologyFolder
{
public:
    // Registers the key as a dynamic keyword.
    CTechnologyFolder(std::string key, int index);
    virtual ~CTechnologyFolder();

    virtual std::string GetName() const { return m_Name; }
    virtual std::string GetShortName() const { return m_ShortName; }
    virtual bool IsValid() const { return true; }

    const std::string& GetKey() const { return m_Key; }
    int GetIndex() const { return m_Index; }
    int GetToken() const { return m_Token; }

private:
    int m_Token;
    std::string m_Key;
    std::string m_Name;
    std::string m_ShortName;
    int m_Index;
};

// What research trains and draws bonuses from.
class CTechnologyCategory : public CTechnologyFolder
{
public:
    CTechnologyCategory(std::string key, int index, bool theoretical);
    ~CTechnologyCategory() override;

    bool IsTheoretical() const { return m_Theoretical; }
    bool operator==(const CTechnologyCategory& other) const { return GetIndex() == other.GetIndex(); }

private:
    bool m_Theoretical;
};

// "noFolder": never valid.
class CNullTechnologyFolder final : public CTechnologyFolder
{
public:
    static CNullTechnologyFolder& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullTechnologyFolder();
};

// "nocategory": never valid.
class CNullTechnologyCategory final : public CTechnologyCategory
{
public:
    static CNullTechnologyCategory& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullTechnologyCategory();
};

struct CResearchBonus
{
    const CTechnologyCategory* _pCategory = nullptr;
    CFixedPoint _vWeight;
};

// One technology: the effect values of a level, the years its levels are due,
// what it costs and trains, the condition before research, and the unit and
// building types it unlocks or changes.
class CTechnology : public CTechStatistics
{
public:
    // Registers the key as a dynamic keyword; the per-unit-type arrays are
    // sized to the unit types loaded now.
    CTechnology(std::string key, int index);
    ~CTechnology() override;
    CTechnology(const CTechnology&) = delete;
    CTechnology& operator=(const CTechnology&) = delete;

    // Technologies are never written.
    void WriteMembers(CWriter& writer) const override;
    // The technology's own keys, a unit type's name, or an effect key.
    bool ReadMember(CReader& reader, int token) override;

    virtual std::string GetName() const { return m_Name; }
    // The localised "<key>_short".
    virtual std::string GetShortName() const;
    virtual bool IsValid() const { return true; }

    const std::string& GetKey() const { return m_Key; }
    int GetIndex() const { return m_Index; }
    int GetToken() const { return m_Token; }
    bool operator==(const CTechnology& other) const { return m_Index == other.m_Index; }

    // The year of a level: the start year up to level 1, the first offset for
    // level 2, then the additional offset per level (saturated).
    int GetLevelYear(int level) const;
    bool IsOneLevelOnly() const { return m_AdditionalOffset == 0; }
    int GetMaxLevel() const { return m_MaxLevel; }
    int GetDifficulty() const { return m_Difficulty; }
    bool CanUpgrade() const { return m_CanUpgrade; }
    bool IsChange() const { return m_Change; }
    bool IsStealable() const { return m_Stealable; }
    bool IsNuclear() const { return m_IsNuclear; }
    const CTechnologyFolder& GetFolder() const { return *m_Folder; }
    const CTechnologyCategory& GetOnCompletion() const { return *m_Category; }
    const std::vector<CResearchBonus>& GetResearchBonus() const { return m_ResearchBonuses; }
    const CAndTrigger& GetAllow() const { return m_Allow; }
    // Places the names of the allow condition that were defined after it.
    void PostProcessDependencies() { m_Allow.PostProcessDependencies(); }
    const std::vector<CSubUnitDefinition*>& GetUnitUpgrades() const { return m_UnitUpgrades; }
    const std::vector<CSubUnitDefinition*>& GetActivatedUnits() const { return m_ActivatedUnits; }
    const CBuilding& GetActivatedBuilding() const { return *m_ActivatedBuilding; }
    // Indexed by unit type.
    const std::vector<CFixedPoint>& GetIcCostModifiers() const { return m_IcCostModifiers; }
    const std::vector<CFixedPoint>& GetManpowerCostModifiers() const { return m_ManpowerCostModifiers; }
    const std::vector<CFixedPoint>& GetBuildTimeModifiers() const { return m_BuildTimeModifiers; }

    // Whether the country of the tag may research the level (-1: its next).
    bool CanResearch(const CCountryTag& tag, int level) const;

    // The texts of the technology screen.
    std::string GetDescription(int level, const CCountryTag& tag) const;
    std::string& GetRequirementsText(const CCountryTag& tag, std::string& out) const;
    std::string& GetTooltip(std::string& out, int level, const CSubUnitDefinition* filter,
                            const CCountryTag& tag) const;

private:
    void ReadCategoryKey(CReader& reader);
    void ReadFolderKey(CReader& reader);
    void ReadResearchBonuses(CReader& reader);
    void ReadActivatedUnit(CReader& reader);
    void ReadActivatedBuilding(CReader& reader);
    void ReadUnitUpgrade(CReader& reader, CSubUnitDefinition& type);

    int m_Token;
    std::string m_Key;
    std::string m_Name;
    int m_Index;
    CAndTrigger m_Allow;
    bool m_Change = true;
    const CTechnologyCategory* m_Category;
    const CTechnologyFolder* m_Folder;
    std::vector<CSubUnitDefinition*> m_UnitUpgrades;
    std::vector<CResearchBonus> m_ResearchBonuses;
    int m_StartYear = 0;
    int m_FirstOffset = 0;
    bool m_Stealable = true;
    int m_AdditionalOffset = 0;
    int m_MaxLevel = 1;
    int m_Difficulty = 0;
    bool m_IsNuclear = false;
    std::vector<CFixedPoint> m_IcCostModifiers;
    std::vector<CFixedPoint> m_ManpowerCostModifiers;
    std::vector<CFixedPoint> m_BuildTimeModifiers;
    std::vector<CSubUnitDefinition*> m_ActivatedUnits;
    const CBuilding* m_ActivatedBuilding;
    bool m_CanUpgrade = true;
};

// "notech", index 0: never valid.
class CNullTechnology final : public CTechnology
{
public:
    CNullTechnology();
    bool IsValid() const override { return false; }
};

// The lines that close a technology's tooltip: its effect values at a level.
std::string GetEffectsText(const CTechStatistics& effects, int level);

class CTechnologyDataBase : public CDataBaseSingleton<CTechnologyDataBase>
{
public:
    CTechnologyDataBase() = default;
    CTechnologyDataBase(const CTechnologyDataBase&) = delete;
    CTechnologyDataBase& operator=(const CTechnologyDataBase&) = delete;
    ~CTechnologyDataBase();

    // Reads "technology.txt": `folders`, `practical` and `theoretical` lists
    // of bare words; any other top-level key is logged. Empties the database
    // first. Deletes the reader.
    void LoadStructure(std::unique_ptr<CReader> reader);

    // Null when no category or folder has the key.
    CTechnologyCategory* FindCategory(std::string_view key) const { return m_Categories.FindByName(key); }
    CTechnologyFolder* FindFolder(std::string_view key) const { return m_Folders.FindByName(key); }
    // Null outside the arrays.
    CTechnologyCategory* GetCategory(int index) const { return m_Categories.GetAt(index); }
    CTechnologyFolder* GetFolder(int index) const { return m_Folders.GetAt(index); }
    const std::vector<CTechnologyCategory*>& GetCategories() const { return m_Categories.GetEntries(); }
    const std::vector<CTechnologyFolder*>& GetFolders() const { return m_Folders.GetEntries(); }
    int GetCategoryCount() const { return m_Categories.GetCount(); }
    int GetFolderIndex(const CTechnologyFolder& folder) const { return folder.GetIndex(); }

    // Reads the technology files in order, each technology taking the next
    // index; the null technology comes first. The latest year is taken from
    // the start date and the technologies' last levels. Null readers (files
    // that could not be opened) are passed over.
    void LoadTechnologies(std::vector<std::unique_ptr<CReader>> files);
    // Every technology's tactic values, once the combat tactics are loaded.
    void ResolveTactics();

    // Null when no technology has the key; a key read twice finds the later one.
    CTechnology* GetTechnology(std::string_view key) const { return m_Technologies.FindByName(key); }
    // Null outside the array.
    CTechnology* GetTechnology(int index) const { return m_Technologies.GetAt(index); }
    const std::vector<CTechnology*>& GetTechnologyList() const { return m_Technologies.GetEntries(); }
    int GetTechnologyCount() const { return m_Technologies.GetCount(); }
    int GetLatestTechYear() const { return m_LatestYear; }

    // Deletes the technologies, categories and folders.
    void Clear();

private:
    void ReadCategories(CReader& reader, bool theoretical);

    CDefinitionDataBase<CTechnologyCategory> m_Categories;
    CDefinitionDataBase<CTechnologyFolder> m_Folders;
    CDefinitionDataBase<CTechnology> m_Technologies;
    std::unique_ptr<CNullTechnology> m_NullTechnology;
    int m_LatestYear = 0;
};

// The program's technology database, made empty on first use.
CTechnologyDataBase& GetTechnologies();

// The start-up's first technology phase: "technology.txt" of the common
// folder, then "TechnologyDatabase Phase #1 Initialized".
void InitialiseTechnologyStructure();

// The start-up's second technology phase: the ".txt" files of the
// technologies folder, base folder first, then the mod's, each sorted; then
// "TechnologyDatabase Phase #2 Initialized".
void InitialiseTechnologies();
