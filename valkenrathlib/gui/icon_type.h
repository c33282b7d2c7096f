#pragma once
// The icon element type: a sprite or mesh shown at a two-dimensional screen
// position or at a three-dimensional position. The icon it builds comes with
// the widgets.

#include "gui/gui_type.h"
#include "persistence/point.h"

#include <string>

class C2dObject;
class CIcon;

class CIconType : public CGuiType
{
public:
    CIconType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    bool IsIcon() const override { return true; }

    // Creation, defined with the widgets it builds (a later issue); the
    // caller registers the new element with the GUI manager.
    CIcon* CreateIcon(C2dObject* parent, int owner, int areaWidth, int areaHeight) const;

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

private:
    CGraphics* m_Graphics;
    CGui* m_Gui;
};
