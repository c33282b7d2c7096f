#pragma once
// The engine's types of markers on the map, made by their definition keyword:
// unit-arrow types, billboards, battle-plan arrows and map icons.

class CGraphics;
class CObjectType;

// The type of the keyword (the caller owns it), or null for another keyword.
CObjectType* CreateMarkerType(CGraphics* graphics, int token);
