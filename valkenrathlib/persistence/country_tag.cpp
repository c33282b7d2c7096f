// Country tags and the hook through which the country database answers for them.

#include "persistence/country_tag.h"

#include <atomic>

namespace
{
// Answers what a country tag means by passing its index or text to one look-up shared by the whole
// process. Each call loads this pointer afresh, so a tag made before the look-up was installed
// resolves afterwards; while it is null, the answers are null, empty or the null tag.
std::atomic<const CCountryLookup*> s_CountryLookup{nullptr};
} // namespace

std::string CCountryLookup::GetCountryName(int) const
{
    return std::string();
}

std::string CCountryLookup::GetCountryAdjective(int) const
{
    return std::string();
}

CCountryTag::CCountryTag() : m_Letters{'-', '-', '-', '\0'}, m_Index(0)
{
}

CCountryTag::CCountryTag(std::string_view letters, int32_t index) : m_Letters{'-', '-', '-', '\0'}, m_Index(index)
{
    // "AB" gives "AB-" and "ABCD" gives "ABC"; the fourth char stays zero, so GetTag() is a
    // terminated string.
    for (std::size_t i = 0; i < LETTER_COUNT && i < letters.size(); ++i)
        m_Letters[i] = letters[i];
}

bool CCountryTag::IsRebel() const
{
    // Case-sensitive, and goes by the letters alone, whereas equality goes by the index.
    return m_Letters[0] == 'R' && m_Letters[1] == 'E' && m_Letters[2] == 'B';
}

CCountry* CCountryTag::GetCountry() const
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces it in between.
    const CCountryLookup* lookup = s_CountryLookup.load(std::memory_order_acquire);
    return lookup != nullptr ? lookup->GetCountryByIndex(m_Index) : nullptr;
}

std::string CCountryTag::GetName() const
{
    const CCountryLookup* lookup = s_CountryLookup.load(std::memory_order_acquire);
    return lookup != nullptr ? lookup->GetCountryName(m_Index) : std::string();
}

std::string CCountryTag::GetAdjective() const
{
    const CCountryLookup* lookup = s_CountryLookup.load(std::memory_order_acquire);
    return lookup != nullptr ? lookup->GetCountryAdjective(m_Index) : std::string();
}

CCountryTag CCountryTag::FromText(std::string_view text)
{
    const CCountryLookup* lookup = s_CountryLookup.load(std::memory_order_acquire);
    return lookup != nullptr ? lookup->GetTag(text) : CCountryTag();
}

void CCountryTag::SetCountryLookup(const CCountryLookup* lookup)
{
    // Release pairs with the acquire loads: a thread that sees the pointer also sees the look-up
    // as built before this call. Calls already under way may still use the old one, which must
    // outlive them.
    s_CountryLookup.store(lookup, std::memory_order_release);
}

const CCountryLookup* CCountryTag::GetCountryLookup()
{
    return s_CountryLookup.load(std::memory_order_acquire);
}
