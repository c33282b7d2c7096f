// Allied objectives.

#include "gamestate/allied_objectives.h"

#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "platform/log.h"

#include <algorithm>

namespace
{
// Both getters return a reference, so an index outside the tables needs an empty list that
// outlives the call.
const CAlliedObjectiveList NO_OBJECTIVES;

// Keeps two rules for a list: one entry per province, and each country once in an entry. Adding
// country 3 to an entry holding 2 gives 2, 3; adding 3 again changes nothing.
void AddMark(CAlliedObjectiveList& list, int province, int country)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [province](const SAlliedObjective& objective) { return objective.m_Province == province; });
    if (it == list.end())
    {
        // A new entry starts with its country, so no entry is ever empty. RemoveMark keeps the
        // same rule from the other side.
        list.push_back({province, {country}});
        return;
    }
    if (std::find(it->m_Countries.begin(), it->m_Countries.end(), country) == it->m_Countries.end())
        it->m_Countries.push_back(country);
}

// Removes the country from the province's objective, and the objective once
// it concerns no country. True when a mark was removed.
bool RemoveMark(CAlliedObjectiveList& list, int province, int country)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [province](const SAlliedObjective& objective) { return objective.m_Province == province; });
    if (it == list.end())
        return false;
    const std::size_t before = it->m_Countries.size();
    std::erase(it->m_Countries, country);
    // Taken before the entry may be erased below, which would make the iterator invalid. The entry
    // can exist without naming the country, so finding it is not enough for a true answer.
    const bool removed = it->m_Countries.size() != before;
    if (it->m_Countries.empty())
        list.erase(it);
    return removed;
}

// The linear search keeps the provinces in the order they were first met, which a sorted set would
// lose.
void NoteProvince(std::vector<int>& provinces, int province)
{
    if (std::find(provinces.begin(), provinces.end(), province) == provinces.end())
        provinces.push_back(province);
}
} // namespace

void CAlliedObjectives::Reset(int countryCount)
{
    // A negative count converted directly would become a huge size, so it is taken as no
    // countries.
    const std::size_t count = countryCount > 0 ? static_cast<std::size_t>(countryCount) : 0;
    // Both tables must have the same length: IsCountry measures m_Set alone, and its answer is
    // also used to index m_Received.
    m_Set.assign(count, CAlliedObjectiveList());
    m_Received.assign(count, CAlliedObjectiveList());
}

bool CAlliedObjectives::AddAlliedObjective(int province, int setter, int ally)
{
    // Both indices are checked before either table changes, so the two tables cannot come to
    // disagree.
    if (!IsCountry(setter) || !IsCountry(ally))
        return false;
    // One mark is stored twice, mirrored. Province 7 set by country 1 for country 2 puts 2 under
    // m_Set[1] and 1 under m_Received[2].
    AddMark(m_Set[static_cast<std::size_t>(setter)], province, ally);
    AddMark(m_Received[static_cast<std::size_t>(ally)], province, setter);
    return true;
}

bool CAlliedObjectives::RemoveAlliedObjective(int province, int setter, int ally)
{
    if (!IsCountry(setter) || !IsCountry(ally))
        return false;
    // The answers of RemoveMark are dropped: true means that the indices were valid, not that a
    // mark was there.
    RemoveMark(m_Set[static_cast<std::size_t>(setter)], province, ally);
    RemoveMark(m_Received[static_cast<std::size_t>(ally)], province, setter);
    return true;
}

std::vector<int> CAlliedObjectives::ClearAlliedObjectivesOf(int country)
{
    std::vector<int> provinces;
    if (!IsCountry(country))
        return provinces;
    // In each table the country has a list of its own and may also be named in the lists of
    // others. Both places are cleared in both tables, so no mirrored half of a mark stays behind.
    for (std::vector<CAlliedObjectiveList>* table : {&m_Set, &m_Received})
    {
        for (const SAlliedObjective& objective : (*table)[static_cast<std::size_t>(country)])
            NoteProvince(provinces, objective.m_Province);
        (*table)[static_cast<std::size_t>(country)].clear();
        for (CAlliedObjectiveList& list : *table)
        {
            // The index is not advanced here, because a removal may erase the entry at i and move
            // the next one into its place.
            for (std::size_t i = 0; i < list.size();)
            {
                // Copied first, since the entry may be gone after RemoveMark. A list holds a
                // province once, so finding the same province at i afterwards proves that the
                // entry survived.
                const int province = list[i].m_Province;
                if (RemoveMark(list, province, country))
                    NoteProvince(provinces, province);
                // The objective stays at i unless its last country went.
                if (i < list.size() && list[i].m_Province == province)
                    ++i;
            }
        }
    }
    return provinces;
}

const CAlliedObjectiveList& CAlliedObjectives::GetAlliedObjectivesSet(int country) const
{
    return IsCountry(country) ? m_Set[static_cast<std::size_t>(country)] : NO_OBJECTIVES;
}

const CAlliedObjectiveList& CAlliedObjectives::GetAlliedObjectivesReceived(int country) const
{
    return IsCountry(country) ? m_Received[static_cast<std::size_t>(country)] : NO_OBJECTIVES;
}

bool CAlliedObjectives::IsEmpty() const
{
    // One table is enough, as each mark stands in both.
    return std::all_of(m_Set.begin(), m_Set.end(), [](const CAlliedObjectiveList& list) { return list.empty(); });
}

void CAlliedObjectives::Write(CWriter& writer) const
{
    // Only m_Set is written; Read rebuilds m_Received from it. Province 7 set by country 1 for
    // country 2 becomes 7 2 1.
    std::vector<int> triples;
    for (std::size_t setter = 0; setter < m_Set.size(); ++setter)
        for (const SAlliedObjective& objective : m_Set[setter])
            for (const int ally : objective.m_Countries)
                triples.insert(triples.end(), {objective.m_Province, ally, static_cast<int>(setter)});
    WriteIntVector(writer, TOKEN_allied_objectives, triples);
}

bool CAlliedObjectives::Read(CReader& reader, int provinceCount)
{
    // The tables must have their size from Reset before this, as countries are checked against it.
    // Existing marks stay, and an empty list is a success.
    std::vector<int> values;
    ReadIntVector(reader, values);
    if (values.size() % 3 != 0)
    {
        LOG(LOG_CATEGORY_ERROR) << "Allied objectives in \"" << reader.GetPath() << "\" near line " << reader.GetLine()
                                << ": " << values.size() << " numbers make no whole triples; none is read." << std::endl;
        return false;
    }
    const std::size_t complete = values.size();
    // All triples are checked before the first is added, so a bad one late in the list leaves the
    // tables untouched.
    for (std::size_t i = 0; i < complete; i += 3)
    {
        const int province = values[i];
        if (province < 1 || province >= provinceCount || !IsCountry(values[i + 1]) || !IsCountry(values[i + 2]))
        {
            LOG(LOG_CATEGORY_ERROR) << "Allied objectives in \"" << reader.GetPath() << "\" near line "
                                    << reader.GetLine() << ": the triple " << province << " " << values[i + 1] << " "
                                    << values[i + 2] << " names no province or country; none is read." << std::endl;
            return false;
        }
    }
    // The list holds province, ally, setter, while the call takes the setter before the ally,
    // hence the swapped indices. A repeated triple adds nothing.
    for (std::size_t i = 0; i < complete; i += 3)
        AddAlliedObjective(values[i], values[i + 2], values[i + 1]);
    return true;
}
