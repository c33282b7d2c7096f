// The keywords of the marker types.

#include "graphics/marker_type_factory.h"

#include "graphics/arrow_type.h"
#include "graphics/battle_arrow.h"
#include "graphics/billboard_type.h"
#include "graphics/map_icon.h"
#include "persistence/keywords.h"

// Turns a definition keyword into a marker type built with the given graphics object; two calls
// with the same known keyword allocate two separate types, as nothing is kept here.
CObjectType* CreateMarkerType(CGraphics* graphics, int token)
{
    switch (token)
    {
    case TOKEN_arrowType: return new CArrowType(graphics);
    case TOKEN_billboardType: return new CBillboardType(graphics);
    case TOKEN_battlearrow: return new CBattleArrowType(graphics);
    case TOKEN_mapinfo: return new CMapInfoType(graphics);
    default: return nullptr;
    }
}
