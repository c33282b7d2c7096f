// A province's kind as its template tells it. A province without a template,
// or no province at all, is neither land nor sea nor in play.
#pragma once

#include "map/province.h"
#include "map/province_template.h"

inline bool IsLandProvince(const CProvince& province)
{
    return province.HasLandTemplate();
}

inline bool IsLandProvince(const CProvince* province)
{
    return province != nullptr && IsLandProvince(*province);
}

inline bool IsSeaProvince(const CProvince& province)
{
    return province.HasSeaTemplate();
}

inline bool IsSeaProvince(const CProvince* province)
{
    return province != nullptr && IsSeaProvince(*province);
}

inline bool IsProvinceInPlay(const CProvince& province)
{
    return province.GetTemplate() != nullptr && province.GetTemplate()->IsInPlay();
}
