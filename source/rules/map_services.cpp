// The inert map services and the installed pointer.

#include "rules/map_services.h"

namespace
{
// Keeps a pointer that is never null: it starts at the inert object and returns there when null is
// installed, so callers use GetMapServices without a check.
const CMapServices g_InertMapServices;
const CMapServices* g_MapServices = &g_InertMapServices;
} // namespace

CMapServices::~CMapServices() = default;

std::string CMapServices::GetProvinceName(const CProvince&) const
{
    return {};
}

bool CMapServices::GetRegionProvinces(std::string_view, std::vector<int>& provinces) const
{
    provinces.clear();
    return false;
}

const CMapServices& GetMapServices()
{
    return *g_MapServices;
}

void SetMapServices(const CMapServices* services)
{
    g_MapServices = services != nullptr ? services : &g_InertMapServices;
}
