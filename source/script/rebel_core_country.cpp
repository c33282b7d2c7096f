// The rebel faction's country for the core conditions.

#include "script/rebel_core_country.h"

#include "map/province.h"
#include "map/rebel_faction.h"
#include "map/rebel_type.h"
#include "persistence/id_registry.h"
#include "script/event_scope.h"

SRebelCoreCountry GetRebelCoreCountry(const CEventScope& scope, const CProvince* province)
{
    // Only a rebel faction is accepted under the scope's identity.
    const CRebelFaction* faction =
        dynamic_cast<const CRebelFaction*>(CIdRegistry::GetInstance().Find(scope.GetRebelFaction()));
    if (faction == nullptr)
        return SRebelCoreCountry();
    SRebelCoreCountry result;
    result.m_Found = true;
    const CRebelType* type = faction->GetType();
    if (type != nullptr && type->HasIndependence())
        result.m_Tested = faction->GetIndependence();
    else if (type != nullptr && type->HasDefection())
        result.m_Tested = province != nullptr ? faction->GetDefectionTarget(*province) : CCountryTag();
    else
    {
        // Neither: nothing is tested, and the text names the faction's country.
        result.m_Shown = faction->GetCountryTag();
        return result;
    }
    result.m_Shown = result.m_Tested;
    return result;
}
