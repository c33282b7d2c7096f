#pragma once
// The lists of a country's units that the scripts of one computer hour are
// handed, kept while the state stands still: the hour posts its orders for
// later, so every list of a country it asks for again holds the same units
// in the same order, and one list serves them all. Each script value shares
// the list, so a value the script keeps outlives the hour safely. The memo is
// that of the thread that opened the scope; elsewhere every ask builds anew.

#include <cstdint>
#include <memory>
#include <vector>

class CCountry;
class CUnitList;

class CCountryUnitsMemo
{
public:
    // Every unit of the country, headquarters and the units under them alike,
    // in the country's order.
    static std::shared_ptr<CUnitList> BuildList(const CCountry& country);

    // The country's list: the one built before while the country holds the
    // same units, else a new one kept for the next ask.
    std::shared_ptr<CUnitList> GetList(const CCountry& country);

    // The memo of this thread; null outside every scope.
    static CCountryUnitsMemo* GetCurrent();

private:
    struct SEntry
    {
        const CCountry* m_Country = nullptr;
        std::size_t m_Count = 0;
        std::uint64_t m_LeaveCount = 0;
        std::shared_ptr<CUnitList> m_List;
    };
    std::vector<SEntry> m_Entries;
};

// Keeps a memo for this thread while it lives; the one before comes back
// when it ends.
class CCountryUnitsMemoScope
{
public:
    CCountryUnitsMemoScope();
    ~CCountryUnitsMemoScope();
    CCountryUnitsMemoScope(const CCountryUnitsMemoScope&) = delete;
    CCountryUnitsMemoScope& operator=(const CCountryUnitsMemoScope&) = delete;

private:
    CCountryUnitsMemo m_Memo;
    CCountryUnitsMemo* m_Previous;
};
