#pragma once
// What the convoy lists were last built from: the edit counts of the lists
// and of the convoys, and the countries whose convoys were listed. The lists
// whose inputs moved since are the only ones rebuilt.

#include <cstdint>
#include <vector>

class CCountry;

class CConvoyListMarks
{
public:
    struct SStale
    {
        bool m_Provinces = false;
        bool m_Areas = false;
    };
    // Which lists a rebuild now would change.
    SStale FindStale(const std::vector<CCountry*>& countries);
    // The lists were just built: their counts are the ones to keep.
    void NoteBuilt();
    // The next rebuild builds every list.
    void Forget() { m_Built = false; }

private:
    bool m_Built = false;
    std::uint32_t m_ProvinceLists = 0;
    std::uint32_t m_AreaLists = 0;
    std::uint32_t m_Convoys = 0;
    std::vector<const CCountry*> m_Listing;
    std::vector<const CCountry*> m_Reading;
};
