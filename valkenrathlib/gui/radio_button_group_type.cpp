// The radio-button group element type.

#include "gui/radio_button_group_type.h"

#include "gui/button_type.h"
#include "gui/type_inheritance.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <array>

namespace
{
// One row per inheritable key: its token, the test for having a value, and the copy from an
// ancestor. Zero stands for "not set", so a priority written as 0 cannot be told from a missing
// one.
const std::array<SInheritedKey<CRadioButtonGroupType>, 1> RADIO_GROUP_TYPE_INHERITANCE = {
    SInheritedKey<CRadioButtonGroupType>{
        TOKEN_priority, [](const CRadioButtonGroupType& type) { return type.m_Priority != 0; },
        [](CRadioButtonGroupType& type, const CRadioButtonGroupType& ancestor) {
            type.m_Priority = ancestor.m_Priority;
        }},
};
} // namespace

CRadioButtonGroupType::CRadioButtonGroupType(CGraphics* graphics, CGui* gui) : CGuiContainerType(graphics, gui)
{
}

bool CRadioButtonGroupType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_radioButton:
    {
        std::string name = reader.ReadString();
        // An empty name is consumed but not stored, so CreateMember is not asked for a button
        // without a name.
        if (!name.empty())
            m_Buttons.push_back(std::move(name));
        return true;
    }
    case TOKEN_parent: reader.ReadString(m_Parent); return true;
    case TOKEN_priority: reader.ReadUShort(m_Priority); return true;
    case TOKEN_guiButtonType: ReadChild(reader, std::make_unique<CButtonType>(GetGraphics(), GetGui())); return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}

void CRadioButtonGroupType::Resolve(const CGuiTypeTable& table)
{
    ResolveChildren();
    // Only keys with a row in the table are inherited; a further one needs its own row there.
    InheritFromParents<CRadioButtonGroupType>(*this, table, RADIO_GROUP_TYPE_INHERITANCE);
}

CGuiType* CRadioButtonGroupType::CreateType(CReader& reader, int token)
{
    // Every other token is left to the base factory. The button type is returned as a raw pointer,
    // with its source file already set, for the caller to take over.
    if (token != TOKEN_guiButtonType)
        return CGuiTypeFactory::CreateType(reader, token);
    auto* type = new CButtonType(GetGraphics(), GetGui());
    type->SetSourceFile(reader.GetPath());
    return type;
}
