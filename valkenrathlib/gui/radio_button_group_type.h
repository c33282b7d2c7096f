#pragma once
// The radio-button group element type: it nests its buttons as button types
// and names them. The group widget comes with the widgets.

#include "gui/container_type.h"

#include <cstdint>
#include <string>
#include <vector>

class CCheckBox;
class CRadioButtonGroup;

class CRadioButtonGroupType : public CGuiContainerType
{
public:
    CRadioButtonGroupType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    // The child buttons first, then priority from the parent chain; the button
    // names are never inherited.
    void Resolve(const CGuiTypeTable& table) override;
    std::string GetParentName() const override { return m_Parent; }
    // A button type for guiButtonType.
    CGuiType* CreateType(CReader& reader, int token) override;

    // Creation, defined with the widgets it builds (a later issue); the
    // caller registers the new element with the GUI manager.
    CRadioButtonGroup* CreateGroup(CGraphics* graphics, CGui* gui) const;
    CCheckBox* CreateMember(const std::string& name) const;

    std::vector<std::string> m_Buttons;  // radioButton, in file order
    std::string m_Parent;
    std::uint16_t m_Priority = 0;
};
