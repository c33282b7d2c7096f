#pragma once
// The icon element types: a sprite or mesh shown at a two-dimensional screen
// position or at a three-dimensional position, and the sprite icon type whose
// icons carry extra sprites over their picture.

#include "gui/gui_type.h"
#include "persistence/point.h"

#include <string>

class C2dObject;
class CIcon;
struct SIconDescription;

class CIconType : public CGuiType
{
public:
    CIconType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    bool IsIcon() const override { return true; }

    // Creation, defined with the widgets it builds; the caller registers the
    // new element with the GUI manager.
    virtual CIcon* CreateIcon(C2dObject* parent, int owner, int areaWidth, int areaHeight) const;

    std::string m_Sprite;  // spriteType and buttonMesh
    float m_Position3d[3] = {0.0f, 0.0f, 0.0f};
    CPoint<int> m_Position;
    // Which position the icon uses: the last of position and 3dposition read.
    bool m_TwoDimensional = true;
    float m_Scale = 1.0f;
    std::string m_Orientation;
    int m_OrientationCode = 0;
    int m_Frame = 1;
    float m_Rotation = 0.0f;

    CGraphics* GetGraphics() const { return m_Graphics; }
    CGui* GetGui() const { return m_Gui; }

    // What the icon is built from: the sprite, the position the type uses,
    // the scale, the rotation and the area it is placed in by orientation.
    // Public for the game's icons that the type does not build itself.
    SIconDescription MakeDescription(C2dObject* parent, int owner, int areaWidth, int areaHeight) const;

private:
    CGraphics* m_Graphics;
    CGui* m_Gui;
};

// The sprite icon type (keyword spriteIconType): an icon type whose icons lay
// out the extra sprites its sprites key names, ";" between the names.
class CSpriteIconType : public CIconType
{
public:
    using CIconType::CIconType;

    bool ReadMember(CReader& reader, int token) override;
    CIcon* CreateIcon(C2dObject* parent, int owner, int areaWidth, int areaHeight) const override;

    std::string m_Sprites;
};
