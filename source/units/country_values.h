#pragma once
// A country's cumulative modifiers and technology values as the unit rules
// read them: a unit without a country reads zero.

#include "country/country.h"
#include "institutions/technology_status.h"
#include "maths/fixed_point.h"

inline CFixedPoint CountryModifierValue(const CCountry* country, int key)
{
    return country != nullptr ? country->GetCumulativeModifier().GetValue(key) : CFixedPoint();
}

inline CFixedPoint TechnologyValue(const CCountry* country, ETechValue value)
{
    return country != nullptr ? country->GetTechnologyStatus().GetValue(value) : CFixedPoint();
}
