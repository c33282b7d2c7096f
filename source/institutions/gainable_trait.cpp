// Gainable traits: their definitions and the tables by leader type and combat kind.

#include "institutions/gainable_trait.h"

#include "persistence/keywords.h"
#include "persistence/keyword_table.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "units/traits.h"

namespace
{
// Holds the one database slot that GetInstance and SetInstance share. The static is made on first
// call, so the slot does not depend on the order in which other statics are initialised.
std::unique_ptr<CGainableTraitDataBase>& Instance()
{
    static std::unique_ptr<CGainableTraitDataBase> instance;
    return instance;
}

// Fixes the leader types as 0 land, 1 sea and 2 air. A further type needs a case here as well as a
// higher LEADER_TYPE_COUNT, or Index files nothing under it.
bool IsAllowedFor(const CTrait& trait, int leaderType)
{
    switch (leaderType)
    {
    case 0:  return trait.IsAllowedLand();
    case 1:  return trait.IsAllowedSea();
    case 2:  return trait.IsAllowedAir();
    default: return false;
    }
}
} // namespace

bool CGainableTrait::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_combat: m_Combat = FindKeyword(reader.ReadString()); return true;
    case TOKEN_hours_required: reader.ReadInt(m_HoursRequired); return true;
    case TOKEN_trait:
    {
        const std::string name = reader.ReadString();
        // The name is resolved at once, so the traits have to be loaded before this file is read.
        m_Trait = CTraitDataBase::GetInstance().FindByName(name);
        if (m_Trait == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Unknown trait '" << name << "' in " << reader.GetPath() << " line "
                                    << reader.GetLine() << std::endl;
        return true;
    }
    case TOKEN_trigger:
        reader.ReadBlock(m_Trigger);
        // Tells a definition without a trigger from one whose trigger block is empty.
        m_HasTrigger = true;
        return true;
    default: reader.SkipValue(); return true;
    }
}

CTrait& CGainableTrait::GetTrait() const
{
    return m_Trait != nullptr ? *m_Trait : static_cast<CTrait&>(CNullTrait::GetInstance());
}

CGainableTraitDataBase& CGainableTraitDataBase::GetInstance()
{
    if (!Instance())
        Instance() = std::make_unique<CGainableTraitDataBase>();
    return *Instance();
}

void CGainableTraitDataBase::SetInstance(std::unique_ptr<CGainableTraitDataBase> database)
{
    // The previous database is destroyed here together with its definitions, so pointers obtained
    // from it must not be used afterwards.
    Instance() = std::move(database);
}

void CGainableTraitDataBase::Load(CReader& reader)
{
    // The tables hold plain pointers into the entries, so all three are emptied together. Pointers
    // handed out before a load are no longer valid after it.
    m_Entries.clear();
    for (CList& list : m_ByType)
        list.clear();
    m_ByCombat.clear();
    while (reader.Peek() != TOKEN_END_OF_INPUT && reader.NextMember())
    {
        if (reader.GetKey() != TOKEN_gainable_trait || !reader.IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Unexpected '" << reader.GetKeyText() << "' in " << reader.GetPath() << " line "
                                    << reader.GetLine() << ", skipped" << std::endl;
            reader.SkipValue();
            continue;
        }
        // The count of entries so far is the index, so skipped keys leave no gaps in the
        // numbering.
        auto gainable = std::make_unique<CGainableTrait>(static_cast<int>(m_Entries.size()));
        reader.ReadBlock(*gainable);
        // Indexing needs the trait and combat kind, so it follows the read. The stored address
        // survives the move below, which hands over ownership without moving the object.
        Index(*gainable);
        m_Entries.push_back(std::move(gainable));
    }
    if (reader.HasErrors())
        LOG(LOG_CATEGORY_ERROR) << "Errors in " << reader.GetPath() << ": " << reader.GetErrorText() << std::endl;
}

void CGainableTraitDataBase::Index(CGainableTrait& gainable)
{
    const CTrait& trait = gainable.GetTrait();
    // A definition of no known trait teaches nothing.
    if (!trait.IsValid())
        return;
    for (int type = 0; type < LEADER_TYPE_COUNT; ++type)
        if (IsAllowedFor(trait, type))
        {
            // A trait allowed on land and at sea is filed under types 0 and 1, each time in both
            // tables.
            m_ByType[type].push_back(&gainable);
            m_ByCombat[gainable.GetCombat()][type].push_back(&gainable);
        }
}

const CGainableTraitDataBase::CList& CGainableTraitDataBase::GetGainableTraits(int leaderType) const
{
    static const CList none;
    return leaderType >= 0 && leaderType < LEADER_TYPE_COUNT ? m_ByType[leaderType] : none;
}

const CGainableTraitDataBase::CList* CGainableTraitDataBase::GetGainableTraits(int combat, int leaderType) const
{
    // Looking up with find adds no empty lists for combinations that were never filed.
    const auto kind = m_ByCombat.find(combat);
    if (kind == m_ByCombat.end())
        return nullptr;
    const auto list = kind->second.find(leaderType);
    return list != kind->second.end() ? &list->second : nullptr;
}

CGainableTrait* CGainableTraitDataBase::FindByTraitName(std::string_view name) const
{
    for (const std::unique_ptr<CGainableTrait>& gainable : m_Entries)
        if (gainable->GetTrait().GetKey() == name)
            return gainable.get();
    return nullptr;
}
