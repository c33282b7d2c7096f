// Risings in a province and the daily revolt step of a country.

#include "map/province.h"

#include "country/country.h"
#include "map/rebel_type.h"

void CProvince::StartRevolt(const CRebelType*, int, bool, const CCountryTag&) {}
void CProvince::StartRandomRevolt(const CCountryTag&, int) {}
void CCountry::CheckRevolts() {}
void CCountry::AcceptDefection(CProvince&) {}
