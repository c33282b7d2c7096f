// A country lends its ability in a research category to another, which draws
// that category from it; the shares are listed on the giving side.

#include "country/country.h"

#include "country/country_database.h"
#include "institutions/technology.h"

#include <algorithm>
#include <vector>

namespace
{
// Orders by receiver index first and by category second: (3, 7) comes before (5, 1), which comes
// before (5, 2). The binary search below relies on the list being in this same order.
bool TechnologyShareBefore(const STechnologyShare& share, const STechnologyShare& other)
{
    return share.m_Receiver.GetIndex() != other.m_Receiver.GetIndex()
               ? share.m_Receiver.GetIndex() < other.m_Receiver.GetIndex()
               : share.m_Category < other.m_Category;
}

// Kept ordered by (receiver index, category), so that a loaded game, which
// rebuilds the list, gives up the same shares as the running one.
void InsertTechnologyShare(std::vector<STechnologyShare>& shares, const CCountryTag& receiver, int category)
{
    const STechnologyShare share{receiver, category};
    const auto at = std::lower_bound(shares.begin(), shares.end(), share, TechnologyShareBefore);
    // The search stops at the first share that is not before the new one, so an equal share can
    // only stand here. A repeated pair leaves the list as it was.
    if (at != shares.end() && at->m_Receiver.GetIndex() == receiver.GetIndex() && at->m_Category == category)
        return;
    shares.insert(at, share);
}
} // namespace

// The giver's list and the receiver's ability source record the same loan, so both are changed
// here. Sharing with oneself, or a category that does not index the receiver's sources, changes
// nothing.
void CCountry::AddTechnologyShare(CCountry& receiver, int category)
{
    if (&receiver == this || receiver.GetTag().GetIndex() == m_Tag.GetIndex() || category < 0 ||
        static_cast<std::size_t>(category) >= receiver.m_AbilitySources.size())
        return;
    const CCountryTag previous = receiver.GetAbilitySource(category);
    if (previous.GetIndex() == m_Tag.GetIndex())
        return;
    InsertTechnologyShare(m_TechnologyShares, receiver.GetTag(), category);
    // A category has a single source, so the former giver lets go. StopSharingWith goes by
    // receiver and not by category, which also ends the former giver's other shares with this
    // receiver.
    if (previous.GetIndex() != 0)
        if (CCountry* former = CCountryDataBase::GetInstance().GetCountryByIndex(previous.GetIndex()))
            former->StopSharingWith(receiver.GetTag());
    receiver.SetAbilitySource(category, m_Tag);
}

// Ends the shares with one receiver in all categories. A source is emptied only while it still
// names this country, so another lender's entry stays. The list entries go even when the receiver
// is not in the database.
void CCountry::StopSharingWith(const CCountryTag& receiver)
{
    CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(receiver.GetIndex());
    for (const STechnologyShare& share : m_TechnologyShares)
        if (share.m_Receiver.GetIndex() == receiver.GetIndex() && country != nullptr &&
            country->GetAbilitySource(share.m_Category).GetIndex() == m_Tag.GetIndex())
            country->SetAbilitySource(share.m_Category, CCountryTag());
    std::erase_if(m_TechnologyShares, [&receiver](const STechnologyShare& share) {
        return share.m_Receiver.GetIndex() == receiver.GetIndex();
    });
}

// Because the list is ordered by category within a receiver, the first match is the lowest
// category shared. If that number lies outside the database the result is null; later shares are
// not tried.
const CTechnologyCategory* CCountry::GetSharedCategory(const CCountryTag& receiver) const
{
    for (const STechnologyShare& share : m_TechnologyShares)
        if (share.m_Receiver.GetIndex() == receiver.GetIndex())
        {
            const CTechnologyDataBase& technologies = CTechnologyDataBase::GetInstance();
            if (share.m_Category < 0 || share.m_Category >= technologies.GetCategoryCount())
                return nullptr;
            return technologies.GetCategory(share.m_Category);
        }
    return nullptr;
}

void CCountry::UpdateAbilitySharing()
{
    const CTechnologyDataBase& technologies = CTechnologyDataBase::GetInstance();
    std::size_t position = 0;
    while (position < m_TechnologyShares.size())
    {
        // Copied, because StopSharingWith takes the receiver by reference and goes on reading it
        // while it erases from this same list.
        const STechnologyShare share = m_TechnologyShares[position];
        const CCountry* receiver = CCountryDataBase::GetInstance().GetCountryByIndex(share.m_Receiver.GetIndex());
        const CTechnologyCategory* category =
            share.m_Category >= 0 && share.m_Category < technologies.GetCategoryCount()
                ? technologies.GetCategory(share.m_Category)
                : nullptr;
        // The giver must be strictly better: once the receiver's own ability equals the giver's,
        // the share ends.
        const bool holds = receiver != nullptr && receiver->GetNumberOfOwnedProvinces() >= 1 &&
                           category != nullptr && category->IsTheoretical() &&
                           GetOwnAbility(share.m_Category) > receiver->GetOwnAbility(share.m_Category);
        if (holds)
            ++position;
        else
            StopSharingWith(share.m_Receiver);
    }
}

void CCountry::RebuildTechnologyShares(const std::vector<CCountry*>& countries)
{
    // Clearing needs a pass of its own: the next loop writes into the lists of other countries,
    // and a later clear would wipe shares already entered.
    for (CCountry* country : countries)
        if (country != nullptr)
            country->m_TechnologyShares.clear();
    for (CCountry* receiver : countries)
    {
        if (receiver == nullptr)
            continue;
        for (std::size_t category = 0; category < receiver->m_AbilitySources.size(); ++category)
        {
            // Index 0 means that the category has no source.
            const int sourceIndex = receiver->m_AbilitySources[category].GetIndex();
            if (sourceIndex == 0 || sourceIndex == receiver->GetTag().GetIndex())
                continue;
            if (CCountry* source = CCountryDataBase::GetInstance().GetCountryByIndex(sourceIndex))
                InsertTechnologyShare(source->m_TechnologyShares, receiver->GetTag(), static_cast<int>(category));
        }
    }
}
