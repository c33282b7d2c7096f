// The diplomacy container: its relations, their saved block and their ends.

#include "diplomacy/diplomacy.h"

#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/trade_route.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <memory>

namespace
{
// The relation already linked where this one would link: each kind that a
// status holds once has one relation per pair (per direction for influence
// and alignment). Casus belli and warnings keep lists and never collide.
const CRelation* FindSlotHolder(const CRelation& relation)
{
    const CDiplomacyStatus* first = relation.GetFirstStatus();
    const CDiplomacyStatus* second = relation.GetSecondStatus();
    // Asks the first country's status, then the second's when the first status is missing or its
    // link is empty, so a link held on either side is enough to block the slot. Either status may
    // be null.
    const auto inEither = [first, second](auto get) -> const CRelation* {
        if (first != nullptr && (first->*get)() != nullptr)
            return (first->*get)();
        return second != nullptr ? (second->*get)() : nullptr;
    };
    switch (relation.GetType())
    {
    case TOKEN_alliance: return inEither(&CDiplomacyStatus::GetAlliance);
    case TOKEN_guarantee: return inEither(&CDiplomacyStatus::GetGuarantee);
    case TOKEN_vassal: return inEither(&CDiplomacyStatus::GetDependency);
    case TOKEN_nap: return inEither(&CDiplomacyStatus::GetPact);
    case TOKEN_embargo: return inEither(&CDiplomacyStatus::GetEmbargo);
    // Directed kinds are looked up on one side: influence in the second country's status,
    // alignment in the first's. An influence of A on B therefore leaves room for one of B on A.
    case TOKEN_influence: return second != nullptr ? second->GetInfluence() : nullptr;
    case TOKEN_align: return first != nullptr ? first->GetAlignment() : nullptr;
    // Trade routes end here too, so a pair can hold several of them at once.
    default: return nullptr;
    }
}
} // namespace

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
    // The caller owns the new object, which is neither listed nor attached until AddRelation takes
    // it. Null is how ReadMember recognises a key that names no relation.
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
    case TOKEN_trade: return new CTradeRoute;
    default: return nullptr;
    }
}

void CDiplomacy::WriteMembers(CWriter& writer) const
{
    for (auto node = m_Relations.GetHead(); node != nullptr; node = node->GetNext())
    {
        const CRelation* relation = node->GetValue();
        // The mark has to be tested first: during a walk, EndRelation deletes the relation at once
        // while its marked node stays in the list, so the pointer of such a node may no longer be
        // followed.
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
    // Holds the relation until it is handed over, so that each early return below deletes it.
    std::unique_ptr<CRelation> relation(CreateRelation(token));
    if (!relation)
    {
        LOG(LOG_CATEGORY_ERROR) << "Unknown tag in diplomacy field in savegame <" << reader.GetKeyText() << ">"
                                << std::endl;
        reader.SkipValue();
        return true;
    }
    // The block has to be read before the checks, as they judge the countries it fills in.
    reader.ReadBlock(*relation);
    if (relation->IsMalformed())
    {
        LOG(LOG_CATEGORY_ERROR) << "Dropped a malformed " << GetTokenTextView(relation->GetType()) << " between \""
                                << relation->GetFirst().ToString() << "\" and \"" << relation->GetSecond().ToString()
                                << "\" in the diplomacy of " << reader.GetPath() << ", line " << reader.GetLine()
                                << std::endl;
        return true;
    }
    // Both names refer into the relation and must not be used once AddRelation has it, since that
    // may delete it.
    const CCountryTag& first = relation->GetFirst();
    const CCountryTag& second = relation->GetSecond();
    if (!first.IsValid() || !second.IsValid() || first == second)
    {
        LOG(LOG_CATEGORY_ERROR) << "Dropped a " << GetTokenTextView(relation->GetType()) << " between \"" << first.ToString()
                                << "\" and \"" << second.ToString() << "\" in the diplomacy of " << reader.GetPath()
                                << ": it needs two different countries" << std::endl;
        return true;
    }
    // AddRelation makes the same test; made here first, the message can name the file and line.
    if (FindSlotHolder(*relation) != nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "Dropped a second " << GetTokenTextView(relation->GetType()) << " between \"" << first.ToString()
                                << "\" and \"" << second.ToString() << "\" in the diplomacy of " << reader.GetPath()
                                << ", line " << reader.GetLine() << ": the first one stands" << std::endl;
        return true;
    }
    // The answer can be ignored: a refused relation is already deleted, and its block has been
    // read either way.
    AddRelation(relation.release());
    return true;
}

bool CDiplomacy::AddRelation(CRelation* relation)
{
    // Attached, a second relation would take the first one's place in the
    // statuses while both stayed listed, saved and upkept.
    if (FindSlotHolder(*relation) != nullptr)
    {
        // Logged before the deletion because the text is taken from the relation. After a false
        // answer the caller's pointer is dead.
        LOG(LOG_CATEGORY_ERROR) << "A second " << GetTokenTextView(relation->GetType()) << " between \""
                                << relation->GetFirst().ToString() << "\" and \"" << relation->GetSecond().ToString()
                                << "\" stands already; the new one is dropped" << std::endl;
        delete relation;
        return false;
    }
    m_Relations.AddTail(relation);
    relation->Attach();
    // Kept, such a casus belli would be linked nowhere and saved for ever.
    if (relation->GetType() == TOKEN_casus_belli && relation->IsExpired())
    {
        // No Detach is needed, as a lapsed casus belli has joined no status; only its list entry
        // has to go.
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
        // A marked node can still hold the address of a deleted relation, and a new relation may
        // be given that same address. Without the test for the mark, the search could stop at the
        // old node and leave the new one listed.
        if (!node->IsRemoved() && node->GetValue() == relation)
        {
            m_Relations.RemoveNode(node);
            return;
        }
    }
}

void CDiplomacy::EndRelation(CRelation* relation)
{
    // The entry goes first, so the list no longer offers the relation while Detach runs. The
    // pointer is dead on return, so a caller must read what it needs beforehand.
    RemoveRelation(relation);
    relation->Detach();
    delete relation;
}

void CDiplomacy::Clear()
{
    m_History.Clear();
    m_Relations.DeleteAll();
}
