// What the map shows of a unit: the counter's type name, the model and the
// graphical culture it is drawn in, and the counter's label. The map's unit
// graphics ask these; nothing here changes the game.

#include "units/unit.h"

#include "country/country.h"
#include "country/graphical_culture_type.h"
#include "institutions/leader.h"
#include "rules/game_settings.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit_graphics.h"

namespace
{
// Derives a unit's map appearance from its first sub-unit, its intel level and its leader. The
// type name and sprite come from that sub-unit's definition, the culture from the country behind
// it, with fixed fallbacks where there is nothing to go by. The intel level gates the type name
// and the label but not the sprite or the culture.
constexpr const char* GENERIC_CULTURE = "Generic";
constexpr const char* UNKNOWN_LABEL = "???";
constexpr int COUNTER_TYPE_INTEL = 2;
constexpr int LABEL_INTEL = 4;

// Precedence is expeditionary owner, then builder, then owner. A valid tag can still yield no
// country, so the first sub-unit's owner is tried last, and that too may give null.
const CCountry* GetCultureCountry(const CUnit& unit, const CSubUnit& first)
{
    const CCountryTag& builder = first.GetBuilder();
    CCountryTag chosen = builder.IsValid() ? builder : first.GetOwner();
    if (unit.GetExpeditionaryOwner().IsValid())
        chosen = unit.GetExpeditionaryOwner();
    if (const CCountry* country = chosen.GetCountry())
        return country;
    return first.GetOwner().GetCountry();
}
} // namespace

const CSubUnitDefinition* CUnit::GetFirstSubUnitType() const
{
    return m_SubUnits.empty() ? nullptr : &m_SubUnits.front()->GetType();
}

std::string CUnit::GetCounterTypeName() const
{
    const CSubUnitDefinition* type = GetFirstSubUnitType();
    // The comparison is strict: level 2 still gives an empty name, level 3 gives the key.
    return type != nullptr && m_IntelLevel > COUNTER_TYPE_INTEL ? type->GetKey() : std::string();
}

std::string CUnit::GetModelTypeName() const
{
    if (const CSubUnitDefinition* type = GetFirstSubUnitType())
        return type->GetSprite();
    // Reached only without sub-units, when the kind of unit picks a stock sprite.
    if (AsAir() != nullptr)
        return "Fighter";
    if (AsNavy() != nullptr)
        return "Destroyer";
    return "Infantry";
}

std::string CUnit::GetCultureName() const
{
    if (m_SubUnits.empty())
        return GENERIC_CULTURE;
    const CCountry* country = GetCultureCountry(*this, *m_SubUnits.front());
    if (country == nullptr)
        return GENERIC_CULTURE;
    const CGraphicalCultureType& culture = country->GetGraphicalCulture();
    return culture.IsValid() && !culture.GetName().empty() ? culture.GetName() : std::string(GENERIC_CULTURE);
}

std::string CUnit::GetCounterLabel() const
{
    // Level 4 still shows the unknown label; the name or leader appears from 5 on.
    if (m_IntelLevel <= LABEL_INTEL)
        return UNKNOWN_LABEL;
    if (CSettings::GetInstance().GetMapRenderingOptions().m_ShowUnitNames)
        return GetName();
    const CLeader& leader = GetLeader();
    return leader.IsValid() ? std::string(leader.GetName()) : std::string();
}

void CUnit::UpdateCounterLabel()
{
    if (m_Graphics != nullptr)
        m_Graphics->RelabelCounters(*this);
}
