#pragma once
// Allied objectives: provinces that a country marks as objectives for its
// allies. Two tables, indexed by the country index, describe the same set of
// (province, setter, ally) marks: what each country set, and what each
// country received. Saved as `allied_objectives`.

#include <vector>

class CReader;
class CWriter;

// One province of a table entry and the countries it concerns: the allies it
// was set for (set table) or the countries that set it (received table).
struct SAlliedObjective
{
    int m_Province = 0;
    std::vector<int> m_Countries;
};
using CAlliedObjectiveList = std::vector<SAlliedObjective>;

class CAlliedObjectives
{
public:
    // Empties both tables and gives each one entry per country.
    void Reset(int countryCount);
    int GetCountryCount() const { return static_cast<int>(m_Set.size()); }

    // Marks and unmarks the province as set by the setter for the ally; a
    // mark that exists is not made twice, a province whose last country goes
    // leaves the entry. Indices outside the tables change nothing (false).
    bool AddAlliedObjective(int province, int setter, int ally);
    bool RemoveAlliedObjective(int province, int setter, int ally);
    // Removes every mark the country set or received; answers the provinces
    // whose marks changed, in the order found, each once.
    std::vector<int> ClearAlliedObjectivesOf(int country);

    // The country's entry of either table; empty outside the tables.
    const CAlliedObjectiveList& GetAlliedObjectivesSet(int country) const;
    const CAlliedObjectiveList& GetAlliedObjectivesReceived(int country) const;
    bool IsEmpty() const;

    // allied_objectives = { province ally setter ... }, setters in index
    // order, each setter's provinces in order of creation; nothing at all
    // when there is no mark.
    void Write(CWriter& writer) const;
    // Reads the list of the `allied_objectives` member and adds its marks.
    // When the list holds an incomplete triple, or any triple names a
    // province outside 1 to provinceCount - 1 or a country outside the
    // tables, it is logged, nothing is added, and the answer is false.
    bool Read(CReader& reader, int provinceCount);

private:
    bool IsCountry(int index) const { return index >= 0 && index < GetCountryCount(); }

    std::vector<CAlliedObjectiveList> m_Set;
    std::vector<CAlliedObjectiveList> m_Received;
};
