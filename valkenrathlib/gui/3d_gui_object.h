#pragma once
// C3dGuiObject: the object a window builds for a threeDguiType element: a
// rectangle of the window, drawn by a screen-sized 2-D object of its own at
// the type's placement, that takes the mouse hits over it so that they do
// not fall through to what lies behind the window.

#include "gui/gui_object.h"
#include "persistence/point.h"

class C2dObject;
class C3dGuiType;
class CGraphics;

class C3dGuiObject : public CGuiObject
{
public:
    // The object hangs in the parent window's draw list, or without a window
    // in the graphics object's base list; it is shown at once.
    C3dGuiObject(const C3dGuiType* type, CGui* gui, CGraphics* graphics, CGuiObject* parent, int width, int height,
                 CPoint<int> point);
    ~C3dGuiObject() override;

    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse*) override {}
    void Kill() override;
    void Show() override;
    void Hide() override;
    void AttachToDrawList(CGraphicalObject* drawList) override;

    C2dObject* GetDrawingObject() const { return m_Object; }

private:
    CGraphics* m_Graphics;
    C2dObject* m_Object;
};
