// The AI's count of the country's sub-units per type: in production,
// deployed (placed or waiting for placement) and wanted by its military
// agents.

#include "ai/orv_ai.h"

#include "ai/ai_agent.h"
#include "country/country.h"
#include "map/owner_area.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/deployment.h"
#include "units/military_construction.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr const char* TRANSPORT_SHIP = "transport_ship";

// Types outside the array are ignored. The sum is made in 64 bits and then clamped, so a count of
// 5 with an amount of -8 becomes 0, and one at the int maximum stays there instead of overflowing.
void AddCount(CArray<int>& counts, int type, std::int64_t amount)
{
    if (type < 0 || type >= counts.GetSize())
        return;
    int& count = counts[static_cast<std::size_t>(type)];
    count = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{count} + amount, 0, std::numeric_limits<int>::max()));
}

void CountUnitSubUnits(CArray<int>& counts, const CUnit& unit)
{
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        AddCount(counts, subUnit->GetType().GetIndex(), 1);
}

int CountAreasWithNavalBase(const CCountry& country)
{
    return static_cast<int>(std::count_if(country.GetOwnerAreas().begin(), country.GetOwnerAreas().end(),
                                          [](const COwnerArea* area) {
                                              return area != nullptr && !area->GetNavalBasePorts().empty();
                                          }));
}
} // namespace

// Rebuilds the three arrays from nothing, each indexed by sub-unit type, so calling it again does
// not add up old counts.
void COrvAI::CountSubUnits()
{
    const CSubUnitDataBase* types = CSubUnitDataBase::Peek();
    // Without a type database the arrays become empty and AddCount drops whatever is passed to it.
    const std::size_t typeCount = types != nullptr ? types->GetTypes().size() : 0;
    // Done before the country check, so without a country the counts read as zero rather than
    // keeping earlier values.
    for (CArray<int>* counts : {&m_DeployedCounts, &m_ProductionCounts, &m_TheatreNeedCounts})
    {
        counts->resize(typeCount);
        std::fill(counts->begin(), counts->end(), 0);
    }
    if (m_Country == nullptr)
        return;
    // Each brigade counts once per unit of the construction's size: two brigades of one type in a
    // construction of size 3 add 6.
    for (const std::unique_ptr<CConstruction>& construction : m_Country->GetConstructions())
        if (const CMilitaryConstruction* military = construction->GetMilitary())
            for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : military->GetBrigades())
                AddCount(m_ProductionCounts, brigade->GetType().GetIndex(), construction->GetSize());
    // Units waiting for placement share an array with those on the map.
    for (const std::unique_ptr<CDeployment>& deployment : m_Country->GetDeployments())
        if (const auto* placing = dynamic_cast<const CUnitDeployment*>(deployment.get());
            placing != nullptr && placing->GetUnit() != nullptr)
            CountUnitSubUnits(m_DeployedCounts, *placing->GetUnit());
    for (const std::unique_ptr<CUnit>& unit : m_Country->GetUnits().GetUnits())
        CountUnitSubUnits(m_DeployedCounts, *unit);

    const CSubUnitDefinition* transport = types != nullptr ? types->FindByName(TRANSPORT_SHIP) : nullptr;
    // Wanted transports are left out while no area of the country has a naval base port. The value
    // -1 matches no type, so nothing is skipped otherwise.
    const int skipped = transport != nullptr && CountAreasWithNavalBase(*m_Country) == 0 ? transport->GetIndex() : -1;
    for (const CAIAgent* agent : m_UnitAgents)
    {
        const std::vector<int>* wants = agent != nullptr ? agent->GetWantedSubUnits() : nullptr;
        // Positions in a want list are type indices, so a list of another length is passed over
        // whole.
        if (wants == nullptr || wants->size() != typeCount)
            continue;
        for (std::size_t type = 0; type < wants->size(); ++type)
            if (static_cast<int>(type) != skipped)
                AddCount(m_TheatreNeedCounts, static_cast<int>(type), (*wants)[type]);
    }
    // Reached only with a country set; the early return leaves the flag as it was.
    m_ProdQueueFilled = true;
}
