#pragma once
// Scroll bar and scroll-bar group element types. A scroll bar's parts
// (slider, track, arrow buttons, range-limit icons) are nested button and icon
// types; a group nests scroll-bar types and names its members. The widgets
// come with the widgets.

#include "gui/container_type.h"
#include "maths/fixed_point.h"
#include "persistence/point.h"

#include <cstdint>
#include <string>
#include <vector>

class CGuiObject;
class CScrollbar;
class CScrollbarGroup;

class CScrollbarType : public CGuiContainerType
{
public:
    CScrollbarType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    // The children first, then the unset keys from the parent chain.
    void Resolve(const CGuiTypeTable& table) override;
    std::string GetParentName() const override { return m_Parent; }
    // A button type for guiButtonType.
    CGuiType* CreateType(CReader& reader, int token) override;

    // Creation, defined with the widgets it builds (a later issue); the
    // caller registers the new element with the GUI manager.
    CScrollbar* CreateScrollbar(CGraphics* graphics, CGui* gui, int owner) const;

    // The value of horizontal that counts as unset.
    static constexpr int UNSET_HORIZONTAL = -10;

    std::string m_Slider;
    std::string m_Track;
    std::string m_RightButton;
    std::string m_LeftButton;
    std::string m_RangeLimitMinIcon;
    std::string m_RangeLimitMaxIcon;
    std::string m_Parent;
    CPoint<int> m_Position;
    CPoint<int> m_Size;
    CPoint<int> m_BorderSize;
    float m_MaxValue = 0.0f;
    float m_MinValue = 0.0f;
    float m_StepSize = 0.0f;
    float m_StartValue = 0.0f;
    float m_Priority = 0.0f;
    int m_Horizontal = 0;
    bool m_Lockable = false;
    bool m_Drag = true;
    CFixedPoint m_RangeLimitMin;
    CFixedPoint m_RangeLimitMax;
    bool m_UseRangeLimit = false;
};

class CScrollbarGroupType : public CGuiContainerType
{
public:
    CScrollbarGroupType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    void Resolve(const CGuiTypeTable& table) override;
    std::string GetParentName() const override { return m_Parent; }
    // A scroll-bar type for scrollbarType.
    CGuiType* CreateType(CReader& reader, int token) override;

    // Creation, defined with the widgets it builds (a later issue); the
    // caller registers the new element with the GUI manager.
    CScrollbarGroup* CreateGroup(CGraphics* graphics, CGui* gui) const;
    CScrollbar* CreateMember(const std::string& name, CGuiObject* owner) const;

    std::vector<std::string> m_Members;  // radioScrollbar, in file order
    std::string m_Parent;
    std::uint16_t m_Priority = 0;
};
