// Static and event modifiers: the class, the database with its named
// references, and the loading of their files.

#include "rules/static_modifier.h"

#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"

#include <utility>

namespace
{
// Indexed by EStaticModifierName, so the texts must keep the enum's order: entry 10 is "blockaded"
// because STATIC_MODIFIER_BLOCKADED is 10. A text too few still compiles and leaves the last entry
// null.
constexpr const char* NAMED_MODIFIERS[STATIC_MODIFIER_NAME_COUNT] = {
    "war",
    "peace",
    "war_exhaustion",
    "total_blockaded",
    "overseas",
    "coastal",
    "non_coastal",
    "coastal_sea",
    "no_adjacent_controlled",
    "out_of_supply",
    "blockaded",
    "land_province",
    "sea_zone",
    "non_core",
    "manpower",
    "nationalism",
    "revolt_risk",
    "land_maintenance",
    "naval_maintenance",
    "base_values",
    "very_easy_player",
    "easy_player",
    "hard_player",
    "very_hard_player",
    "very_easy_ai",
    "easy_ai",
    "hard_ai",
    "very_hard_ai",
    "disrupt_production",
    "disrupt_research",
    "government_in_exile",
    "fractured_government",
    "spy_lower_national_unity",
    "spy_raise_national_unity",
    "spy_lower_neutrality",
    "spy_support_resistance",
    "dissent",
    "neutrality",
    "initial_mobilization",
};

std::unique_ptr<CStaticModifierDataBase>& StaticModifierDataBaseSlot()
{
    // Built on the first call, so the slot does not depend on the order in which globals are
    // initialised. GetInstance and SetInstance share it through the returned reference.
    static std::unique_ptr<CStaticModifierDataBase> instance;
    return instance;
}
} // namespace

CStaticModifier::CStaticModifier(std::string tag) : m_Tag(std::move(tag))
{
}

CStaticModifier::~CStaticModifier() = default;

std::string CStaticModifier::GetName() const
{
    return GetLocalisedText(m_Tag);
}

std::string CStaticModifier::GetDescription() const
{
    return GetLocalisedText("desc_" + m_Tag);
}

const char* GetStaticModifierName(int name)
{
    // The count itself is out of range: 38 gives "initial_mobilization", 39 gives null.
    return name >= 0 && name < STATIC_MODIFIER_NAME_COUNT ? NAMED_MODIFIERS[name] : nullptr;
}

CStaticModifierDataBase& CStaticModifierDataBase::GetInstance()
{
    // Held by reference, so that a database made here lands in the shared slot and later calls
    // find it.
    std::unique_ptr<CStaticModifierDataBase>& instance = StaticModifierDataBaseSlot();
    if (!instance)
        instance = std::make_unique<CStaticModifierDataBase>();
    return *instance;
}

void CStaticModifierDataBase::SetInstance(std::unique_ptr<CStaticModifierDataBase> database)
{
    // The move assignment destroys the previous database, so references from GetInstance and
    // pointers from GetNamed must not be kept across this call.
    StaticModifierDataBaseSlot() = std::move(database);
}

bool CopyNamedStaticModifier(std::unique_ptr<CStaticModifier>& copy, int name)
{
    const CStaticModifier* source = CStaticModifierDataBase::GetInstance().GetNamed(name);
    if (source == nullptr)
        return false;
    // A copy that already has the tag is reused, and pointers to it stay valid; a copy with
    // another tag is destroyed and replaced.
    if (!copy || copy->GetTag() != source->GetTag())
        copy = std::make_unique<CStaticModifier>(source->GetTag());
    copy->GrowToKeyCount();
    copy->CopyValues(*source);
    return true;
}

CStaticModifier* CStaticModifierDataBase::GetNamed(int name) const
{
    return name >= 0 && name < STATIC_MODIFIER_NAME_COUNT ? m_Named[static_cast<size_t>(name)] : nullptr;
}

void CStaticModifierDataBase::ResolveNamedModifiers()
{
    // Every slot is overwritten, so a tag that is not found replaces an older reference with null.
    for (size_t i = 0; i < m_Named.size(); ++i)
        m_Named[i] = FindByName(NAMED_MODIFIERS[i]);
}

void CStaticModifierDataBase::Clear()
{
    // These pointers refer to entries the base class is about to delete, so they are dropped along
    // with them.
    m_Named.fill(nullptr);
    CDataBase::Clear();
}

void LoadStaticModifiers(CStaticModifierDataBase& database, std::unique_ptr<CReader> reader)
{
    // A null reader only skips the reading; the listing and the resolving below still run.
    if (reader)
    {
        std::string tag;
        while (ReadNextNamedBlock(*reader, tag))
        {
            CStaticModifier* modifier = new CStaticModifier(tag);
            // Adding before the block is read works because the key is the tag, which the
            // constructor has already set.
            database.Add(modifier);
            reader->ReadBlock(*modifier);
        }
    }

    // The listing covers every entry of the database, those of an earlier
    // file included, numbered from 0 again.
    const std::vector<CStaticModifier*>& entries = database.GetEntries();
    // With three modifiers from a first file and two new ones from a second, the first call logs
    // #0 to #2 and the second #0 to #4.
    for (size_t n = 0; n < entries.size(); ++n)
        LOG(LOG_CATEGORY_SETUP) << "StaticModifier #" << n << " tag = " << entries[n]->GetTag()
                                << " name = " << entries[n]->GetName() << std::endl;

    // Comes after the reading so that the modifiers just added can be found.
    database.ResolveNamedModifiers();
}

void InitialiseStaticModifiers()
{
    CStaticModifierDataBase& database = CStaticModifierDataBase::GetInstance();
    LoadStaticModifiers(database, OpenDataFileReader(DIRECTORY_COMMON, "static_modifiers.txt"));
    // This call resolves the names again over the entries of both files, so the check below sees
    // the final references.
    LoadStaticModifiers(database, OpenDataFileReader(DIRECTORY_COMMON, "event_modifiers.txt"));
    // The country modifier update needs these; without one it adds nothing
    // in its place, which the data's author should hear of once.
    for (const int name : {STATIC_MODIFIER_BASE_VALUES, STATIC_MODIFIER_VERY_EASY_PLAYER, STATIC_MODIFIER_EASY_PLAYER,
                           STATIC_MODIFIER_HARD_PLAYER, STATIC_MODIFIER_VERY_HARD_PLAYER, STATIC_MODIFIER_VERY_EASY_AI,
                           STATIC_MODIFIER_EASY_AI, STATIC_MODIFIER_HARD_AI, STATIC_MODIFIER_VERY_HARD_AI,
                           STATIC_MODIFIER_GOVERNMENT_IN_EXILE, STATIC_MODIFIER_FRACTURED_GOVERNMENT})
        if (database.GetNamed(name) == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Missing static modifier: " << GetStaticModifierName(name) << std::endl;
    // Logged even when modifiers were reported missing above; a gap does not stop the start-up
    // here.
    LOG(LOG_CATEGORY_SETUP) << "Static Modifiers Initialized" << std::endl;
}
