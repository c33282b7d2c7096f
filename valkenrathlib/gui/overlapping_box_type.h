#pragma once
// The element type of the box whose rows overlap when they do not fit. It
// names a parent but inherits nothing; its orientation becomes a code while
// it is read.

#include "gui/gui_type.h"
#include "persistence/point.h"

#include <string>

class COverlappingElementsBox;

class COverlappingElementsBoxType : public CGuiType
{
public:
    COverlappingElementsBoxType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    std::string GetParentName() const override { return m_Parent; }

    // Creation, defined with the widgets it builds (a later issue); the
    // caller registers the new element with the GUI manager.
    COverlappingElementsBox* CreateBox(CGraphics* graphics, CGui* gui) const;

    std::string m_Parent;
    CPoint<int> m_Position;
    CPoint<int> m_Size;
    int m_OrientationCode = 0;
    // Its own codes: centre 0, right 1, left 2.
    int m_Format = 2;
    int m_Spacing = 1;
    bool m_FirstOnTop = false;

    CGraphics* GetGraphics() const { return m_Graphics; }
    CGui* GetGui() const { return m_Gui; }

private:
    CGraphics* m_Graphics;
    CGui* m_Gui;
};
