// The province objects of the map.

#include "map/map_province.h"

CMapProvince::~CMapProvince() = default;
