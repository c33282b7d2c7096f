#pragma once
// Window element types: a window's own settings and, nested in it, the types
// of every element it holds, which may again be window types. After loading,
// a window type fills the settings it leaves out from its parent chain. The
// window factory comes with the windows.

#include "gui/container_type.h"
#include "persistence/point.h"

#include <array>
#include <string>
#include <vector>

class CWindowType : public CGuiContainerType
{
public:
    // The kinds of child a window lists by name, in the order of its lists.
    enum EChildKind
    {
        CHILD_BUTTON,
        CHILD_MULTI_SPRITE_BUTTON,
        CHILD_3D_BUTTON,
        CHILD_TEXT_BOX,
        CHILD_INSTANT_TEXT_BOX,
        CHILD_SCROLLBAR,
        CHILD_EDIT_BOX,
        CHILD_ICON,
        CHILD_CHECK_BOX,
        CHILD_WINDOW,
        CHILD_LIST_BOX,
        CHILD_3D_GUI_OBJECT,
        CHILD_OVERLAPPING_BOX,
        CHILD_KIND_COUNT,
    };

    CWindowType(CGraphics* graphics, CGui* gui);
    ~CWindowType() override;

    // The window's keys and its child kinds; every other key, a kind that only
    // guitypes accepts included, goes to the common keys.
    bool ReadMember(CReader& reader, int token) override;
    // The children first, with the own table; then the missing inheritable
    // settings (size, position, background and the two borders) from the
    // parent chain; last, a full-screen window takes the screen size.
    void Resolve(const CGuiTypeTable& table) override;
    std::string GetParentName() const override { return m_Parent; }
    // A button type for guiButtonType.
    CGuiType* CreateType(CReader& reader, int token) override;

    // The names of the children of a kind, in reading order.
    const std::vector<std::string>& GetChildNames(EChildKind kind) const { return m_ChildNames[kind]; }
    // The names of the children in the order they stand in the file (the
    // background and the multi-sprite buttons are not in it).
    const std::vector<std::string>& GetReadingOrder() const { return m_ReadingOrder; }

    std::string m_Parent;
    std::string m_Background;
    CPoint<int> m_Position;
    CPoint<int> m_Size;
    std::string m_VerticalScrollbar;
    std::string m_HorizontalScrollbar;
    std::string m_HorizontalBorder;
    std::string m_VerticalBorder;
    float m_Priority = 0.0f;
    int m_Moveable = 1;
    bool m_FullScreen = false;
    bool m_ClickToFront = false;
    int m_OrientationCode = 0;
    std::string m_UpSound;
    std::string m_DownSound;

private:
    // Reads a child into the child table and, unless it is the background,
    // into its kind's name list and (when listed so) the reading order.
    void ReadWindowChild(CReader& reader, std::unique_ptr<CGuiType> child, EChildKind kind, bool inReadingOrder,
                         bool mayBeBackground);

    std::array<std::vector<std::string>, CHILD_KIND_COUNT> m_ChildNames;
    std::vector<std::string> m_ReadingOrder;
};
