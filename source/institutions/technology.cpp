// Technology folders, research categories, technologies and their loading.

#include "institutions/technology.h"

#include "country/country.h"
#include "country/country_database.h"
#include "stagedsetup/staged_setup_manager.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/map_point.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "units/subunit_database.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

// Reads the technology data in two phases and answers whether a country may research a level.
// LoadStructure fills the folders and categories first, because technology blocks name them by
// key. LoadTechnologies then creates the technologies, and the unit types must be loaded by then,
// since the constructor sizes its arrays by them. A definition's index is its place in its list,
// with a null object at 0 that also stands in where a block names no known folder or category.
// Names in allow conditions are placed after the last file, and tactic values wait for a separate
// ResolveTactics call.
CTechnologyFolder::CTechnologyFolder(std::string key, int index)
    : m_Token(RegisterDataKeyword(key)),
      m_Key(std::move(key)),
      m_Name(GetLocalisedText(m_Key)),
      m_ShortName(GetLocalisedText(m_Key + "_short")),
      m_Index(index)
{
}

CTechnologyFolder::~CTechnologyFolder() = default;

CTechnologyCategory::CTechnologyCategory(std::string key, int index, bool theoretical)
    : CTechnologyFolder(std::move(key), index), m_Theoretical(theoretical)
{
}

CTechnologyCategory::~CTechnologyCategory() = default;

CNullTechnologyFolder::CNullTechnologyFolder() : CTechnologyFolder("noFolder", 0)
{
}

CNullTechnologyFolder& CNullTechnologyFolder::GetInstance()
{
    static CNullTechnologyFolder* const instance = new CNullTechnologyFolder();
    return *instance;
}

CNullTechnologyCategory::CNullTechnologyCategory() : CTechnologyCategory("nocategory", 0, false)
{
}

CNullTechnologyCategory& CNullTechnologyCategory::GetInstance()
{
    static CNullTechnologyCategory* const instance = new CNullTechnologyCategory();
    return *instance;
}

CTechnologyDataBase& GetTechnologies()
{
    return CTechnologyDataBase::GetInstance();
}

CTechnologyDataBase::~CTechnologyDataBase()
{
    Clear();
}

void CTechnologyDataBase::Clear()
{
    // Technologies go first because they hold plain pointers to categories and folders; in this
    // order none is left pointing at an entry already removed.
    m_Technologies.Clear();
    m_Categories.Clear();
    m_Folders.Clear();
}

void CTechnologyDataBase::ReadCategories(CReader& reader, bool theoretical)
{
    // The practical and theoretical lists share this array, so the null category is added once, by
    // whichever list comes first. If that list has three words they take indices 1 to 3, and the
    // other list starts at 4.
    if (m_Categories.GetCount() == 0)
        m_Categories.Add(&CNullTechnologyCategory::GetInstance());
    ReadTokenList(reader, [this, theoretical](int, std::string_view word) {
        m_Categories.Add(new CTechnologyCategory(std::string(word), m_Categories.GetCount(), theoretical));
    });
}

void CTechnologyDataBase::LoadStructure(std::unique_ptr<CReader> reader)
{
    // This drops the technologies as well, so LoadTechnologies has to run again after any call. A
    // null reader then leaves the lists empty, without even the null entries at index 0.
    Clear();
    while (reader && NextFileMember(*reader))
    {
        const int key = reader->GetKey();
        if (!reader->IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Unknown top object " << reader->GetKeyText() << " in technology database."
                                    << std::endl;
            continue;
        }
        if (key == TOKEN_folders)
        {
            if (m_Folders.GetCount() == 0)
                m_Folders.Add(&CNullTechnologyFolder::GetInstance());
            ReadTokenList(*reader, [this](int, std::string_view word) {
                m_Folders.Add(new CTechnologyFolder(std::string(word), m_Folders.GetCount()));
            });
        }
        else if (key == TOKEN_practical || key == TOKEN_theoretical)
            ReadCategories(*reader, key == TOKEN_theoretical);
        else
        {
            LOG(LOG_CATEGORY_ERROR) << "Unknown top object " << reader->GetKeyText() << " in technology database."
                                    << std::endl;
            // The block has to be consumed here, or its contents would be taken for further
            // top-level keys.
            reader->SkipValue();
        }
    }
    if (reader)
        LogCollectedReaderErrors(*reader);
}

void CTechnologyDataBase::LoadTechnologies(std::vector<std::unique_ptr<CReader>> files)
{
    // The null technology is added to an empty list only, so a further call without Clear appends
    // after the technologies already there and their indices stay as they were.
    if (!m_NullTechnology)
        m_NullTechnology = std::make_unique<CNullTechnology>();
    if (m_Technologies.GetCount() == 0)
        m_Technologies.Add(m_NullTechnology.get());
    for (const std::unique_ptr<CReader>& file : files)
    {
        if (!file)
            continue;
        CReader& reader = *file;
        int count = 0;
        while (NextFileMember(reader))
        {
            // The count is read before Add, so the index equals the place the technology is about
            // to get: 1 for the first block of the first file, after the null technology.
            auto* technology = new CTechnology(std::string(reader.GetKeyText()), m_Technologies.GetCount());
            m_Technologies.Add(technology);
            reader.ReadBlock(*technology);
            ++count;
        }
        LogCollectedReaderErrors(reader);
        LOG(LOG_CATEGORY_SETUP) << "TECHNOLOGIES loaded " << reader.GetPath() << "' #" << count << std::endl;
    }
    // This waits until the last file is read. Inside the loop above, a condition naming a
    // technology from a later file would find nothing.
    for (CTechnology* technology : m_Technologies.GetEntries())
        technology->PostProcessDependencies();
    // The start date's year is the floor, so technologies due earlier, and the null technology
    // with its year 0, cannot pull the result down.
    m_LatestYear = CDefines::GetInstance().GetStartDate().GetYear();
    for (const CTechnology* technology : m_Technologies.GetEntries())
        m_LatestYear = std::max(m_LatestYear, technology->GetLevelYear(technology->GetMaxLevel()));
}

void CTechnologyDataBase::ResolveTactics()
{
    for (CTechnology* technology : m_Technologies.GetEntries())
        technology->ResolveTactics();
}

void InitialiseTechnologies()
{
    std::vector<std::unique_ptr<CReader>> files;
    for (const std::string& path :
         CDirectorySettings::Get().ListFiles(DIRECTORY_TECHNOLOGIES, "", ".txt", CDirectorySettings::LIST_BASE_FIRST))
        files.push_back(std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(path)));
    GetTechnologies().LoadTechnologies(std::move(files));
    LOG(LOG_CATEGORY_SETUP) << "TechnologyDatabase Phase #2 Initialized" << std::endl;
}

void InitialiseTechnologyStructure()
{
    GetTechnologies().LoadStructure(OpenDataFileReader(DIRECTORY_COMMON, "technology.txt"));
    LOG(LOG_CATEGORY_SETUP) << "TechnologyDatabase Phase #1 Initialized" << std::endl;
}

namespace
{
int SaturateYear(std::int64_t year)
{
    // A plain cast could wrap, which would turn a level due in the far future into one due in the
    // past.
    return static_cast<int>(std::clamp<std::int64_t>(year, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

// A block of bare decimals by position; the n-th value belongs to the unit
// type of index n - 1, values beyond the types are dropped.
void ReadPositionalValues(CReader& reader, std::vector<CFixedPoint>& values)
{
    // A value that is not a block is reported and stepped over, and the array keeps what it held.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    std::size_t position = 0;
    ReadTokenList(reader, [&values, &position](int, std::string_view word) {
        if (position < values.size())
        {
            CToken token(word, TOKEN_NUMBER);
            CFixedPoint value;
            // A word that does not parse gives 0 but still uses up its position, so later values
            // stay with their own unit types: "0.1 x 0.3" becomes 100, 0 and 300 in raw
            // thousandths. A short list leaves the remaining entries untouched.
            values[position] = token.ParseFixedPoint(value) ? value : CFixedPoint();
        }
        ++position;
    });
}

void LogUnknownName(const char* what, std::string_view name, const CReader& reader)
{
    LOG(LOG_CATEGORY_ERROR) << "Unkown " << what << " '" << name << "' in " << reader.GetPath() << ":"
                            << reader.GetLine() << std::endl;
}

// A name the database must know: found, it replaces the target; otherwise
// it is logged and the target stays.
template <class T, class TFind>
void ReadKnownName(CReader& reader, const char* what, const T*& target, TFind find)
{
    // The constructor has already set the target to a null object, so after a misspelt name the
    // getters can still dereference it without a check. If a valid name was read earlier, that one
    // stays.
    const std::string name = reader.ReadString();
    if (const T* found = find(name))
        target = found;
    else
        LogUnknownName(what, name, reader);
}

// The research bonuses: category key = weight.
class CResearchBonusBlock final : public CPersistent
{
public:
    // Keeps a reference to the technology's own list, so this object must not outlive the
    // technology; ReadMember uses it as a local for a single block.
    explicit CResearchBonusBlock(std::vector<CResearchBonus>& bonuses) : m_Bonuses(bonuses) {}
    bool ReadMember(CReader& reader, int) override
    {
        const CTechnologyCategory* category = GetTechnologies().FindCategory(reader.GetKeyText());
        if (category == nullptr)
        {
            LogUnknownName("research_bonus_from", reader.GetKeyText(), reader);
            reader.SkipValue();
            return true;
        }
        // Each known key appends an entry without looking for an earlier one, so a category listed
        // twice counts twice when the cost adds up the bonuses.
        CResearchBonus bonus;
        bonus._pCategory = category;
        reader.ReadFixedPoint(bonus._vWeight);
        m_Bonuses.push_back(bonus);
        return true;
    }

private:
    std::vector<CResearchBonus>& m_Bonuses;
};
} // namespace

// The member order in the class matters here: the keyword is registered before the key is moved
// away, and two of the modifier arrays take their size from m_IcCostModifiers, which has to be
// built before them.
CTechnology::CTechnology(std::string key, int index)
    : m_Token(RegisterDataKeyword(key)),
      m_Key(std::move(key)),
      m_Name(GetLocalisedText(m_Key)),
      m_Index(index),
      m_Category(&CNullTechnologyCategory::GetInstance()),
      m_Folder(&CNullTechnologyFolder::GetInstance()),
      m_IcCostModifiers(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount())),
      m_ManpowerCostModifiers(m_IcCostModifiers.size()),
      m_BuildTimeModifiers(m_IcCostModifiers.size()),
      m_ActivatedBuilding(&CNullBuilding::GetInstance())
{
}

CTechnology::~CTechnology()
{
    // These are the separate definitions made by ReadUnitUpgrade and are owned here. The entries
    // of m_ActivatedUnits come from the unit database and are left alone.
    for (CSubUnitDefinition* upgrade : m_UnitUpgrades)
        delete upgrade;
}

CNullTechnology::CNullTechnology() : CTechnology("notech", 0)
{
}

void CTechnology::WriteMembers(CWriter&) const
{
}

std::string CTechnology::GetShortName() const
{
    return GetLocalisedText(m_Key + "_short");
}

// The first offset is itself a year, not a distance from the start year. With start 1936, first
// offset 1938 and additional offset 2, level 1 gives 1936, level 2 gives 1938 and level 5 gives
// 1938 + 3 × 2 = 1944.
int CTechnology::GetLevelYear(int level) const
{
    if (level <= 1)
        return m_StartYear;
    if (level == 2)
        return m_FirstOffset;
    return SaturateYear(std::int64_t{m_FirstOffset} + std::int64_t{level - 2} * m_AdditionalOffset);
}

bool CTechnology::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    // The id does not set the index, which follows from load order. A different id is logged and
    // otherwise ignored.
    case TOKEN_id:
        if (reader.ReadInt() != m_Index)
            LOG(LOG_CATEGORY_ERROR) << "Mismatch in technology id's " << m_Key << std::endl;
        return true;
    case TOKEN_difficulty: reader.ReadInt(m_Difficulty); return true;
    case TOKEN_on_completion: ReadCategoryKey(reader); return true;
    case TOKEN_research_bonus_from:
    {
        CResearchBonusBlock block(m_ResearchBonuses);
        reader.ReadBlock(block);
        return true;
    }
    case TOKEN_start_year: reader.ReadInt(m_StartYear); return true;
    case TOKEN_first_offset: reader.ReadInt(m_FirstOffset); return true;
    case TOKEN_additional_offset: reader.ReadInt(m_AdditionalOffset); return true;
    // Only the exact word "yes" gives true; any other text gives false.
    case TOKEN_can_upgrade: m_CanUpgrade = reader.GetValueText() == "yes"; reader.SkipValue(); return true;
    case TOKEN_build_cost_ic_modifier: ReadPositionalValues(reader, m_IcCostModifiers); return true;
    case TOKEN_build_cost_mp_modifier: ReadPositionalValues(reader, m_ManpowerCostModifiers); return true;
    case TOKEN_build_time_modifier: ReadPositionalValues(reader, m_BuildTimeModifiers); return true;
    case TOKEN_folder: ReadFolderKey(reader); return true;
    case TOKEN_activate_unit: ReadActivatedUnit(reader); return true;
    case TOKEN_activate_building: ReadActivatedBuilding(reader); return true;
    case TOKEN_change: reader.ReadBool(m_Change); return true;
    case TOKEN_max_level:
        // A stated 0 counts as one level, because with a maximum of 0 CanResearch would refuse
        // level 1.
        m_MaxLevel = reader.ReadInt();
        m_MaxLevel = m_MaxLevel == 0 ? 1 : m_MaxLevel;
        return true;
    case TOKEN_is_nuclear: reader.ReadBool(m_IsNuclear); return true;
    case TOKEN_allow:
        // Technologies may name technologies of later files; those names
        // wait for the fix-up after all are loaded.
        m_Allow.SetDeferred(true);
        reader.ReadBlock(m_Allow);
        return true;
    case TOKEN_stealable: reader.ReadBool(m_Stealable); return true;
    default: break;
    }
    // Unit type names are matched by text after the keywords, so a type named like one of the
    // cases above would never be reached here. What is left goes to the base class as an effect
    // key.
    if (CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(reader.GetKeyText()))
    {
        ReadUnitUpgrade(reader, *type);
        return true;
    }
    return CTechStatistics::ReadMember(reader, token);
}

void CTechnology::ReadCategoryKey(CReader& reader)
{
    ReadKnownName(reader, "on_completion", m_Category,
                  [](const std::string& name) { return GetTechnologies().FindCategory(name); });
}

void CTechnology::ReadFolderKey(CReader& reader)
{
    ReadKnownName(reader, "folder", m_Folder,
                  [](const std::string& name) { return GetTechnologies().FindFolder(name); });
}

void CTechnology::ReadActivatedUnit(CReader& reader)
{
    // An unknown name adds nothing and is not logged here, unlike an unknown folder or category.
    if (CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(reader.ReadString()))
        m_ActivatedUnits.push_back(type);
}

void CTechnology::ReadActivatedBuilding(CReader& reader)
{
    if (CBuilding* building = CBuildingDataBase::GetInstance().FindByName(reader.ReadString()))
    {
        // A technology keeps one building, so a later key replaces an earlier one. The building is
        // given a pointer back to this technology.
        m_ActivatedBuilding = building;
        building->SetActivatingTechnology(this);
    }
}

void CTechnology::ReadUnitUpgrade(CReader& reader, CSubUnitDefinition& type)
{
    // The block is read into a new definition with the type's key and index, so the type's own
    // values stay as they are. It is stored before reading, which puts it under the destructor's
    // care at once.
    auto* upgrade = new CSubUnitDefinition(type.GetKey(), type.GetIndex());
    m_UnitUpgrades.push_back(upgrade);
    reader.ReadBlock(*upgrade);
    type.AddUpgradeTechnology(this);
}

bool CTechnology::CanResearch(const CCountryTag& tag, int level) const
{
    const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
    // -1 asks about the next level: a country at level 2 is tested for level 3, and a tag without
    // a country counts as level 0 and is tested for level 1.
    if (level == -1)
        level = (country != nullptr ? country->GetTechnologyStatus().GetLevel(*this) : 0) + 1;
    // Level 0 is let through, since CheckDependencies asks about the level a country holds now,
    // which may be 0.
    if (IsOneLevelOnly() && (level > 1 || level < 0))
        return false;
    if (level > m_MaxLevel)
        return false;
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    // During a staged setup a level below the stage level for this tag is refused; from that level
    // upward the allow condition decides.
    if (setup.IsActive() && level < setup.GetTechnologyStageLevel(tag, *this))
        return false;
    CEventScope scope(0, nullptr);
    scope.SetCountry(tag);
    return m_Allow.IsTrue(scope);
}
