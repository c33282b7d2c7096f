// The convoy route search.

#include "country/convoy.h"

bool CConvoy::FindRoute(const CProvince&, const CProvince&, std::vector<int>& path, const CCountryTag&)
{
    path.clear();
    return false;
}
