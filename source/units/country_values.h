#pragma once
// What the unit rules read of countries: cumulative modifiers and technology
// values (no country reads zero), and the wars of a province's controller.

#include "country/country.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"

inline CFixedPoint CountryModifierValue(const CCountry* country, int key)
{
    return country != nullptr ? country->GetCumulativeModifier().GetValue(key) : CFixedPoint();
}

inline CFixedPoint TechnologyValue(const CCountry* country, ETechValue value)
{
    return country != nullptr ? country->GetTechnologyStatus().GetValue(value) : CFixedPoint();
}

inline bool ControllerAtWarWith(const CProvince& province, const CCountryTag& tag)
{
    const CCountry* controller = province.GetController().GetCountry();
    return controller != nullptr && controller->IsAtWarWith(tag, &province);
}
