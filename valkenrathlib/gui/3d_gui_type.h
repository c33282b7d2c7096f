#pragma once
// The element type of a window's three-dimensional GUI object: a rectangle of
// the window whose object the graphics engine provides. It has no parent and
// nothing to resolve.

#include "gui/gui_type.h"
#include "persistence/point.h"

#include <string>

class CGuiObject;

class C3dGuiType : public CGuiType
{
public:
    C3dGuiType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;

    // Where the object stands on a screen of the size: only the names
    // "LOWER_LEFT" and "CENTRE" (exactly, case included) move it from (0, 0).
    CPoint<int> GetPlacement(int screenWidth, int screenHeight) const;
    // Builds the object (gui/3d_gui_object.h) of the type's size at
    // GetPlacement on the graphics object's screen, in the parent's draw list.
    CGuiObject* CreateObject(CGui* gui, CGuiObject* parent) const;

    CPoint<int> m_Position;
    std::string m_Orientation;  // a name; never turned into a code
    CPoint<int> m_Size;

    CGraphics* GetGraphics() const { return m_Graphics; }
    CGui* GetGui() const { return m_Gui; }

private:
    CGui* m_Gui;
    CGraphics* m_Graphics;
};
