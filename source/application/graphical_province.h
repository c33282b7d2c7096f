#pragma once
// CGraphicalProvince: one province as the 3-D map knows it: its two map-mode
// colours (ARGB), its map and game provinces and its collision object, the
// root of the map objects placed in it. The province manager keeps one per
// province id; the entry owns its collision object.

#include <cstdint>

class CProvince;
class CProvinceCollisionObject;
class CProvinceTemplate;

class CGraphicalProvince
{
public:
    // The entry takes the pick object.
    CGraphicalProvince(CProvince* province, CProvinceCollisionObject* pickObject, CProvinceTemplate* mapProvince);
    ~CGraphicalProvince();
    CGraphicalProvince(const CGraphicalProvince&) = delete;
    CGraphicalProvince& operator=(const CGraphicalProvince&) = delete;

    std::uint32_t m_PrimaryColor = 0;
    std::uint32_t m_SecondaryColor = 0;
    CProvinceTemplate* m_pMapProvince;
    CProvince* m_pProvince;
    CProvinceCollisionObject* m_pCollisionObject;
};
