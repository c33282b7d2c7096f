#pragma once
// What the rules ask of the map: the name of a province and the provinces of
// a region by name. The map installs its implementation once it exists; until
// then (and in tools and tests) an inert one answers "no such thing".

#include <string>
#include <string_view>
#include <vector>

class CProvince;

class CMapServices
{
public:
    virtual ~CMapServices();

    // The province's display name, the name of its province template.
    virtual std::string GetProvinceName(const CProvince& province) const;
    // The province ids of the region of that name, in the order of the
    // region's definition, replacing the contents of provinces. False, leaving
    // provinces empty, when no region has that name.
    virtual bool GetRegionProvinces(std::string_view name, std::vector<int>& provinces) const;
};

// The installed services; the inert ones when none is installed.
const CMapServices& GetMapServices();
// Installs the map's services (not owned; they must outlive their use); null
// installs the inert ones again.
void SetMapServices(const CMapServices* services);
