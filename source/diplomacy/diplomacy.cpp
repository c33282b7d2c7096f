// The diplomacy container: its relations, their saved block and their ends.

#include "diplomacy/diplomacy.h"

#include "diplomacy/relation.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <memory>

CDiplomacy::CDiplomacy()
{
    SetKeywordToken(TOKEN_diplomacy);
}

CDiplomacy::~CDiplomacy()
{
    m_Relations.DeleteAll();
}

CRelation* CDiplomacy::CreateRelation(int token)
{
    switch (token)
    {
    case TOKEN_alliance: return new CAlliance;
    case TOKEN_guarantee: return new CGuarantee;
    case TOKEN_vassal: return new CVassal;
    case TOKEN_casus_belli: return new CCasusBelli;
    case TOKEN_warning: return new CWarning;
    case TOKEN_influence: return new CInfluence;
    case TOKEN_nap: return new CNap;
    case TOKEN_align: return new CAlign;
    case TOKEN_embargo: return new CEmbargo;
    default: return nullptr;
    }
}

void CDiplomacy::WriteMembers(CWriter& writer) const
{
    for (auto node = m_Relations.GetHead(); node != nullptr; node = node->GetNext())
    {
        const CRelation* relation = node->GetValue();
        if (!node->IsRemoved() && !relation->IsCancelled())
            writer.WriteObjectMember(relation->GetType(), *relation);
    }
}

bool CDiplomacy::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_history)
    {
        if (reader.IsValueBlock())
            reader.ReadBlock(m_History);
        else
            reader.SkipValue();
        return true;
    }
    std::unique_ptr<CRelation> relation(CreateRelation(token));
    if (!relation)
    {
        LOG(LOG_CATEGORY_ERROR) << "Unknown tag in diplomacy field in savegame <" << reader.GetKeyText() << ">"
                                << std::endl;
        reader.SkipValue();
        return true;
    }
    reader.ReadBlock(*relation);
    const CCountryTag& first = relation->GetFirst();
    const CCountryTag& second = relation->GetSecond();
    if (!first.IsValid() || !second.IsValid() || first == second)
    {
        LOG(LOG_CATEGORY_ERROR) << "Dropped a " << reader.GetKeyText() << " between \"" << first.ToString()
                                << "\" and \"" << second.ToString() << "\" in the diplomacy of " << reader.GetPath()
                                << ": it needs two different countries" << std::endl;
        return true;
    }
    AddRelation(relation.release());
    return true;
}

bool CDiplomacy::AddRelation(CRelation* relation)
{
    m_Relations.AddTail(relation);
    relation->Attach();
    // Kept, such a casus belli would be linked nowhere and saved for ever.
    if (relation->GetType() == TOKEN_casus_belli && relation->IsExpired())
    {
        RemoveRelation(relation);
        delete relation;
        return false;
    }
    return true;
}

void CDiplomacy::RemoveRelation(CRelation* relation)
{
    for (auto node = m_Relations.GetHead(); node != nullptr; node = node->GetNext())
    {
        if (!node->IsRemoved() && node->GetValue() == relation)
        {
            m_Relations.RemoveNode(node);
            return;
        }
    }
}

void CDiplomacy::EndRelation(CRelation* relation)
{
    RemoveRelation(relation);
    relation->Detach();
    delete relation;
}

void CDiplomacy::Clear()
{
    m_History.Clear();
    m_Relations.DeleteAll();
}
