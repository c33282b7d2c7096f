// The unit type database and its type loader.

#include "units/subunit_database.h"

#include "map/map_point.h"
#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"

#include <algorithm>
#include <utility>

namespace
{
// The position of a key is its slot number: ReadTypeFile writes m_Slots at that position and
// GetCountingType reads it by ESubUnitSlot, so the two orders must agree. Every slot needs a key,
// since each is compared with a type's name.
constexpr const char* SLOT_KEYS[SLOT_COUNT] = {
    "armor_brigade",     "heavy_armor_brigade", "infantry_brigade",    "motorized_brigade",
    "mechanized_brigade", "bergsjaeger_brigade", "marine_brigade",     "paratrooper_brigade",
    "police_brigade",    "garrison_brigade",    "militia_brigade",     "tactical_bomber",
    "cas",               "cag",                 "strategic_bomber",    "naval_bomber",
    "interceptor",       "multi_role",          "transport_plane",     "hq_brigade",
    "cavalry_brigade",   "anti_tank_brigade",   "light_armor_brigade", "transport_ship",
    "assault_ship",      "submarine",           "nuclear_submarine",   "battleship",
    "battlecruiser",     "heavy_cruiser",       "light_cruiser",       "destroyer",
    "carrier",
};

// Holds null until GetInstance or SetInstance fills it. Being local to the function, it is built
// on first use, whatever the order of static initialisation.
std::unique_ptr<CSubUnitDataBase>& Instance()
{
    static std::unique_ptr<CSubUnitDataBase> instance;
    return instance;
}

// GetUpgradeTargets returns a reference, so its empty answer has to outlive the call.
const std::vector<int> NO_TARGETS;

// Unknown keys of the companion files are passed over whole.
void SkipUnknown(CReader& reader)
{
    reader.SkipValue();
}

void ReadGroup(CReader& reader, SUnitGroup& group)
{
    while (NextBlockMember(reader))
    {
        if (reader.GetKey() == TOKEN_value)
            reader.ReadFixedPoint(group.m_Value);
        else if (reader.GetKey() == TOKEN_base)
            reader.ReadBool(group.m_Base);
        else
            SkipUnknown(reader);
    }
}

// The keys may come in either order. A missing one leaves its string empty, which ReadUpgrades
// takes as no type.
void ReadUpgrade(CReader& reader, std::string& base, std::string& target)
{
    while (NextBlockMember(reader))
    {
        if (reader.GetKey() == TOKEN_base)
            base = reader.ReadString();
        else if (reader.GetKey() == TOKEN_target)
            target = reader.ReadString();
        else
            SkipUnknown(reader);
    }
}
} // namespace

const char* GetSlotKey(int slot)
{
    return slot >= 0 && slot < SLOT_COUNT ? SLOT_KEYS[slot] : "";
}

// A slot always points at a type, so GetCountingType can ask it for its index without a null test,
// even before a load.
CSubUnitDataBase::CSubUnitDataBase()
{
    m_Slots.fill(&CNullSubUnitDefinition::GetInstance());
}

CSubUnitDataBase::~CSubUnitDataBase()
{
    Clear();
}

CSubUnitDataBase& CSubUnitDataBase::GetInstance()
{
    if (!Instance())
        Instance() = std::make_unique<CSubUnitDataBase>();
    return *Instance();
}

// Unlike GetInstance this creates nothing, so the result may be null.
const CSubUnitDataBase* CSubUnitDataBase::Peek()
{
    return Instance().get();
}

// Replacing the database destroys the former one with its types, so references taken from it end
// here. After a null, the next GetInstance starts an empty database.
void CSubUnitDataBase::SetInstance(std::unique_ptr<CSubUnitDataBase> database)
{
    if (database.get() != Instance().get())
        Instance() = std::move(database);
}

void CSubUnitDataBase::Clear()
{
    // The slots and the name index let go of the types before these are deleted.
    m_Slots.fill(&CNullSubUnitDefinition::GetInstance());
    m_ByName.RemoveAll();
    std::vector<CSubUnitDefinition*> types;
    types.swap(m_Types);
    // The shared null type at index 0 belongs to its own holder.
    for (CSubUnitDefinition* type : types)
        if (type != &CNullSubUnitDefinition::GetInstance())
            delete type;
    m_Groups.clear();
    m_UpgradeTargets.clear();
}

// An index out of range gives the shared null type, so callers need no bounds check of their own.
CSubUnitDefinition& CSubUnitDataBase::GetByIndex(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Types.size())
        return CNullSubUnitDefinition::GetInstance();
    return *m_Types[static_cast<std::size_t>(index)];
}

const SUnitGroup& CSubUnitDataBase::FindUnitGroup(std::string_view name) const
{
    for (const SUnitGroup& group : m_Groups)
        if (group.m_Name == name)
            return group;
    // Before the first load (or after a clear) there is no default group yet.
    static const SUnitGroup UNNAMED_GROUP;
    return m_Groups.empty() ? UNNAMED_GROUP : m_Groups.front();
}

const std::vector<int>& CSubUnitDataBase::GetUpgradeTargets(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_UpgradeTargets.size())
        return NO_TARGETS;
    return m_UpgradeTargets[static_cast<std::size_t>(index)];
}

// Also serves as a reload: earlier types are deleted first, and pointers to them end. Either
// reader may be null, which leaves out that file's groups or upgrades.
void CSubUnitDataBase::Load(std::unique_ptr<CReader> upgrades, std::unique_ptr<CReader> combinedArms)
{
    Clear();
    // The default group exists whether or not the file does, so that every
    // group look-up has an answer.
    m_Groups.push_back(SUnitGroup());
    if (combinedArms)
        ReadCombinedArms(*combinedArms);
    combinedArms.reset();

    CNullSubUnitDefinition& null = CNullSubUnitDefinition::GetInstance();
    m_ByName.Add(&null);
    // The null type takes index 0, so the first type read from a file gets index 1.
    m_Types.push_back(&null);
    // Base files first, so that a mod's types follow the base set's indices.
    for (const std::string& path :
         CDirectorySettings::Get().ListFiles(DIRECTORY_UNITS, "", ".txt", CDirectorySettings::LIST_BASE_FIRST))
        ReadTypeFile(path);

    // Sized only once every type is known, because the lists are addressed by type index.
    m_UpgradeTargets.assign(m_Types.size(), std::vector<int>());
    if (upgrades)
        ReadUpgrades(*upgrades);
    upgrades.reset();

    // Runs after all files are in, so a type can depend on one that was loaded later.
    for (CSubUnitDefinition* type : m_Types)
        type->GetAmphibiousMult().PostProcessDependencies(*this);
}

void CSubUnitDataBase::ReadCombinedArms(CReader& reader)
{
    if (!NextFileMember(reader) || reader.GetKey() != TOKEN_combined_arms || !reader.IsValueBlock())
        return;
    while (NextBlockMember(reader))
    {
        SUnitGroup group;
        // The default group already holds index 0, so the first group read gets 1.
        group.m_Index = static_cast<int>(m_Groups.size());
        group.m_Name = std::string(reader.GetKeyText());
        group.m_Token = RegisterDataKeyword(group.m_Name);
        // An entry that is not a block is reported but still added, with the values of a new
        // group.
        if (reader.IsValueBlock())
            ReadGroup(reader, group);
        else
            reader.ReportMalformed();
        m_Groups.push_back(std::move(group));
    }
    LogCollectedReaderErrors(reader);
}

void CSubUnitDataBase::ReadTypeFile(const std::string& path)
{
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
    int count = 0;
    std::string name;
    while (ReadNextNamedBlock(reader, name))
    {
        // The index is the type's coming place in m_Types, so nothing may be added there before
        // the push below.
        auto* type = new CSubUnitDefinition(name, static_cast<int>(m_Types.size()));
        // When a slot's name occurs again, the later type takes over the slot.
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            if (name == SLOT_KEYS[slot])
                m_Slots[static_cast<std::size_t>(slot)] = type;
        reader.ReadBlock(*type);
        m_Types.push_back(type);
        m_ByName.Add(type);
        ++count;
    }
    LogCollectedReaderErrors(reader);
    LOG(LOG_CATEGORY_SETUP) << "UNITS loaded " << path << "' #" << count << std::endl;
}

void CSubUnitDataBase::ReadUpgrades(CReader& reader)
{
    if (!NextFileMember(reader) || reader.GetKey() != TOKEN_unit_upgrades || !reader.IsValueBlock())
        return;
    while (NextBlockMember(reader))
    {
        if (reader.GetKey() != TOKEN_upgrade || !reader.IsValueBlock())
        {
            SkipUnknown(reader);
            continue;
        }
        std::string base;
        std::string target;
        ReadUpgrade(reader, base, target);
        const CSubUnitDefinition* from = base.empty() ? nullptr : FindByName(base);
        const CSubUnitDefinition* to = target.empty() ? nullptr : FindByName(target);
        // With a base at index 3 and a target at index 7, list 3 gains 7. A pair with either end
        // not found is dropped.
        if (from != nullptr && to != nullptr)
            m_UpgradeTargets[static_cast<std::size_t>(from->GetIndex())].push_back(to->GetIndex());
    }
    LogCollectedReaderErrors(reader);
    // Needs all the pairs, since a later one can extend the reach of an earlier one.
    CloseUpgrades();
}

// With 1 to 2, 2 to 3 and 3 to 4, the first pass gives list 1 {2, 3} and list 2 {3, 4}; the second
// adds 4 to list 1; the third adds nothing and ends the loop. Circular upgrades end too, as an
// index already listed is not added again; a type in a circle then lists itself.
void CSubUnitDataBase::CloseUpgrades()
{
    // Every type reaches what its targets reach; passes repeat until none adds.
    bool added = true;
    while (added)
    {
        added = false;
        for (std::vector<int>& list : m_UpgradeTargets)
        {
            // Walks a copy, because the push_back below may move the list's storage. Targets added
            // now are followed in the next pass.
            const std::vector<int> targets = list;
            for (const int target : targets)
                // A copy: the target's list may be this very list.
                for (const int next : std::vector<int>(m_UpgradeTargets[static_cast<std::size_t>(target)]))
                    if (std::find(list.begin(), list.end(), next) == list.end())
                    {
                        list.push_back(next);
                        added = true;
                    }
        }
    }
}

// Maps a type to the index of the type it is counted as. The order of the tests matters, since the
// first that fits decides.
int CSubUnitDataBase::GetCountingType(int index) const
{
    const CSubUnitDefinition& type = GetByIndex(index);
    // A slot that no loaded type filled gives the index of the null type.
    const auto slot = [this](ESubUnitSlot s) { return m_Slots[s]->GetIndex(); };
    if (type.IsNaval())
    {
        // Comes before the capital test, so a carrier that is also a capital ship still counts as
        // a carrier.
        if (type.IsCarrier())
            return slot(SLOT_CARRIER);
        // Kept apart before the capital test, which would otherwise turn it into a battleship if
        // it is flagged capital.
        if (index == slot(SLOT_HEAVY_CRUISER))
            return index;
        if (type.IsCapital())
            return slot(SLOT_BATTLESHIP);
        if (type.IsTransport() || type.IsSub())
            return index;
        // Whatever is left, such as a light cruiser not flagged capital, counts as a destroyer.
        return slot(SLOT_DESTROYER);
    }
    if (type.IsLand())
    {
        // Brigades without combat width count as themselves, whatever their softness.
        if (type.GetStatistic(STAT_COMBAT_WIDTH).GetRaw() <= 0 || index == slot(SLOT_HQ_BRIGADE))
            return index;
        // Raw values are thousandths: a softness of 0.499 counts as armor, while 0.500 goes on to
        // the tests below. A hard type that can paradrop is therefore armor too.
        if (type.GetStatistic(STAT_SOFTNESS).GetRaw() < 500)
            return slot(SLOT_ARMOR_BRIGADE);
        if (type.CanParadrop() || index == slot(SLOT_BERGSJAEGER_BRIGADE) || index == slot(SLOT_MARINE_BRIGADE))
            return index;
        return slot(SLOT_INFANTRY_BRIGADE);
    }
    // Types neither naval nor land count as themselves.
    return index;
}

void InitialiseSubUnitTypes()
{
    CSubUnitDataBase::GetInstance().Load(OpenDataFileReader(DIRECTORY_COMMON, "unit_upgrades.txt"),
                                         OpenDataFileReader(DIRECTORY_COMMON, "combined_arms.txt"));
    LOG(LOG_CATEGORY_SETUP) << "CSubUnitDataBase  Initialized" << std::endl;
}
