// The countries over which the country's fog of war is lifted until a date.

#include "country/country.h"

#include "gamestate/current_game_state.h"
#include "rules/value_records.h"

namespace
{
const COrvDate& Today()
{
    return CCurrentGameState::Get().GetDate();
}
} // namespace

// The first entry with the tag decides. The comparison is strict, so on the stored date itself the
// fog is back.
bool CCountry::IsFoWRemovedFor(const CCountryTag& tag) const
{
    for (const CCountryDate* entry : m_RemoveFog)
        if (entry->m_Country.GetIndex() == tag.GetIndex())
            return Today() < entry->m_Date;
    return false;
}

// An existing entry gets the new date whether later or sooner: six months followed at once by a
// call for one month leaves one. Overwriting also keeps one entry per country.
void CCountry::RemoveFoWFor(const CCountryTag& tag, int months)
{
    COrvDate end = Today();
    end.AddMonths(months);
    for (CCountryDate* entry : m_RemoveFog)
        if (entry->m_Country.GetIndex() == tag.GetIndex())
        {
            entry->m_Date = end;
            return;
        }
    m_RemoveFog.AddTail(new CCountryDate(tag, end));
}

void CCountry::ExpireFoWRemovals()
{
    for (auto* node = m_RemoveFog.GetHead(); node != nullptr;)
    {
        // Taken before the node can be removed, since the walk continues from it.
        auto* next = node->GetNext();
        CCountryDate* entry = node->GetValue();
        if (!(Today() < entry->m_Date))
        {
            m_RemoveFog.RemoveNode(node);
            delete entry;
        }
        node = next;
    }
}
