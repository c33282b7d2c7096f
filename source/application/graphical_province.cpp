// The province entry of the 3-D map.

#include "application/graphical_province.h"

#include "maprender/province_collision_object.h"

CGraphicalProvince::CGraphicalProvince(CProvince* province, CProvinceCollisionObject* pickObject,
                                       CProvinceTemplate* mapProvince)
    : m_pMapProvince(mapProvince), m_pProvince(province), m_pCollisionObject(pickObject)
{
}

CGraphicalProvince::~CGraphicalProvince() { delete m_pCollisionObject; }
