// How a computer-run country that holds no province lends its units to the
// members of its faction: each unit to the member on whose ground it stands,
// every other one (ships, aircraft, land units on foreign ground) to the
// faction's leader.

#include "ai/orv_ai.h"

#include "country/country.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "unitcommands/expedition_commands.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace orv_expeditions
{
// The members that may take units, in member order: not the lender and not
// a government in exile.
std::vector<CCountryTag> CollectReceivers(const CFaction& faction, const CCountryTag& lender)
{
    std::vector<CCountryTag> receivers;
    for (const CList<CCountryTag>::CNode* node = faction.GetMembers().GetHead(); node != nullptr;
         node = node->GetNext())
    {
        const CCountryTag& member = node->GetValue();
        const CCountry* country = member.GetCountry();
        if (node->IsRemoved() || member == lender || country == nullptr || country->IsGovernmentInExile())
            continue;
        receivers.push_back(member);
    }
    return receivers;
}

bool IsFirstMember(const CFaction& faction, const CCountryTag& member)
{
    const CList<CCountryTag>::CNode* head = faction.GetMembers().GetHead();
    return head != nullptr && head->GetValue() == member;
}

// A land unit on ground held by the member.
bool StandsOnGroundOf(const CUnit& unit, const CCountryTag& member)
{
    const CProvince* location = unit.GetLocation();
    return unit.IsLand() && location != nullptr && location->GetController() == member;
}

bool ShouldLend(const CUnit& unit, const CFaction& faction, const CCountryTag& member)
{
    if (!IsFirstMember(faction, member))
        return StandsOnGroundOf(unit, member);
    // The leader takes everything but land units standing on the ground of
    // another member (the lender included).
    const CProvince* location = unit.GetLocation();
    if (!unit.IsLand() || location == nullptr || location->GetController() == member)
        return true;
    return !faction.IsMember(location->GetController());
}

// A unit travels with its tree: one whose headquarters goes to the same
// member needs no command of its own.
bool TravelsWithParent(const CUnit& unit, const CCountryTag& member,
                       const std::unordered_map<const CUnit*, CCountryTag>& lent)
{
    for (const CUnit* parent = unit.GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        const auto found = lent.find(parent);
        if (found != lent.end() && found->second == member)
            return true;
    }
    return false;
}
} // namespace orv_expeditions

void COrvAI::SendExpeditionaryForces()
{
    if (m_Country == nullptr)
        return;
    const CFaction& faction = m_Country->GetFaction();
    if (!faction.IsValid())
        return;
    const std::vector<CCountryTag> receivers = orv_expeditions::CollectReceivers(faction, m_Country->GetTag());
    // Each unit goes to one member at most; the choices are made first so
    // that a tree is sent whole whatever the order of the unit list.
    std::vector<std::pair<CUnit*, CCountryTag>> choices;
    std::unordered_map<const CUnit*, CCountryTag> lent;
    for (const std::unique_ptr<CUnit>& owned : m_Country->GetUnits().GetUnits())
    {
        if (owned->GetLevel() == LEVEL_THEATRE)
            continue;
        for (const CCountryTag& member : receivers)
            if (orv_expeditions::ShouldLend(*owned, faction, member))
            {
                choices.emplace_back(owned.get(), member);
                lent.emplace(owned.get(), member);
                break;
            }
    }
    for (const auto& [unit, member] : choices)
        if (!orv_expeditions::TravelsWithParent(*unit, member, lent))
            PostUnitCommand(std::make_unique<CSendExpeditionCommand>(*unit, member));
}
