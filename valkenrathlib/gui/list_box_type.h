#pragma once
// List box and drop-down menu element types. Both inherit unset keys from a
// parent; the list box widget comes with the widgets.

#include "gui/container_type.h"
#include "persistence/point.h"

#include <string>

class CListBox;

class CListBoxType : public CGuiContainerType
{
public:
    CListBoxType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    void Resolve(const CGuiTypeTable& table) override;
    std::string GetParentName() const override { return m_Parent; }

    // Creation, defined with the widgets it builds (a later issue); the
    // caller registers the new element with the GUI manager.
    CListBox* CreateListBox(CGraphics* graphics, CGui* gui) const;

    std::string m_Orientation;  // turned into its code when a list box is built
    std::string m_Parent;
    std::string m_Background;
    std::string m_DropDown;
    std::string m_Heading;
    CPoint<int> m_Position;
    CPoint<int> m_Offset;
    CPoint<int> m_Size;
    CPoint<int> m_BorderSize;
    float m_Priority = 0.0f;
    int m_Spacing = 1;  // spacing and step
    bool m_Horizontal = false;
    std::string m_ScrollbarType;
    std::string m_MemberName;
    bool m_AlwaysTransparent = false;
};

class CDropDownMenuType : public CGuiContainerType
{
public:
    CDropDownMenuType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    void Resolve(const CGuiTypeTable& table) override;
    std::string GetParentName() const override { return m_Parent; }

    std::string m_Parent;
    std::string m_Background;  // no key sets it
    std::string m_DropDown;
    std::string m_Heading;
    CPoint<int> m_Position;
    CPoint<int> m_Size;  // no key sets it
    float m_Priority = 0.0f;
    std::string m_Orientation = "UPPER_LEFT";
    int m_OrientationCode = 0;
};
