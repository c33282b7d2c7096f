#pragma once
// The province object the map makes for every province id; the game state's
// province table points at these same objects.

#include "map/province.h"

class CMapProvince : public CProvince
{
public:
    explicit CMapProvince(int id) : CProvince(id) {}
    ~CMapProvince() override;
};
