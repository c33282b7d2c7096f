#pragma once
// The engine's types of interface pictures, charts, bars, panels, water,
// particles and map texts, made by their definition keyword.

class CGraphics;
class CObjectType;

// The type of the keyword (the caller owns it), or null for another keyword.
CObjectType* CreatePictureType(CGraphics* graphics, int token);
