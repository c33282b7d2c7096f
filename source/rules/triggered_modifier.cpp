// Triggered modifiers: reading, the tests of their conditions, the database
// and the loading of their file.

#include "rules/triggered_modifier.h"

#include "persistence/country_tag.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "script/event_scope.h"

#include <utility>

namespace
{
std::unique_ptr<CTriggeredModifierDataBase>& TriggeredModifierDataBaseSlot()
{
    static std::unique_ptr<CTriggeredModifierDataBase> instance;
    return instance;
}

// The scope the conditions of a triggered modifier are tested in: the country
// as this country, the null tag as from-country, no province, its own root
// (made in place, so that the root is the scope itself and not a dead copy).
struct SCountryScope
{
    explicit SCountryScope(const CCountryTag& country) { m_Scope.SetCountry(country); }
    CEventScope m_Scope{0, nullptr};
};
} // namespace

CTriggeredModifier::CTriggeredModifier(std::string tag) : CStaticModifier(std::move(tag))
{
}

CTriggeredModifier::~CTriggeredModifier() = default;

bool CTriggeredModifier::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_trigger: reader.ReadBlock(m_Trigger); return true;
    case TOKEN_potential: reader.ReadBlock(m_Potential); return true;
    default: return CStaticModifier::ReadMember(reader, token);
    }
}

bool CTriggeredModifier::IsPotential(const CCountryTag& country) const
{
    const SCountryScope scope(country);
    return m_Potential.IsTrue(scope.m_Scope);
}

bool CTriggeredModifier::IsActive(const CCountryTag& country) const
{
    const SCountryScope scope(country);
    return m_Potential.IsTrue(scope.m_Scope) && m_Trigger.IsTrue(scope.m_Scope);
}

CTriggeredModifierDataBase& CTriggeredModifierDataBase::GetInstance()
{
    std::unique_ptr<CTriggeredModifierDataBase>& instance = TriggeredModifierDataBaseSlot();
    if (!instance)
        instance = std::make_unique<CTriggeredModifierDataBase>();
    return *instance;
}

void CTriggeredModifierDataBase::SetInstance(std::unique_ptr<CTriggeredModifierDataBase> database)
{
    TriggeredModifierDataBaseSlot() = std::move(database);
}

void LoadTriggeredModifiers(CTriggeredModifierDataBase& database, std::unique_ptr<CReader> reader)
{
    database.Clear();
    if (reader)
    {
        std::string tag;
        while (ReadNextNamedBlock(*reader, tag))
        {
            CTriggeredModifier* modifier = new CTriggeredModifier(tag);
            database.Add(modifier);
            reader->ReadBlock(*modifier);
        }
    }

    const std::vector<CTriggeredModifier*>& entries = database.GetEntries();
    for (size_t n = 0; n < entries.size(); ++n)
        LOG(LOG_CATEGORY_SETUP) << "TriggeredModifier #" << n << " tag = " << entries[n]->GetTag()
                                << " name = " << entries[n]->GetName() << std::endl;
}

void InitialiseTriggeredModifiers()
{
    LoadTriggeredModifiers(CTriggeredModifierDataBase::GetInstance(),
                           OpenDataFileReader(DIRECTORY_COMMON, "triggered_modifiers.txt"));
    LOG(LOG_CATEGORY_SETUP) << "Triggered Modifiers Initialized" << std::endl;
}
