// The game's GUI manager.

#include "application/orv_gui.h"

#include "gui/icon_type.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

CGuiType* COrvGui::CreateType(CReader& reader, int token)
{
    if (token != TOKEN_orvdialogtype)
        return CGui::CreateType(reader, token);
    auto* type = new COrvDialogGuiType(GetGraphics(), this);
    type->SetSourceFile(reader.GetPath());
    return type;
}

bool COrvDialogGuiType::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_shieldtype)
        return CWindowType::ReadMember(reader, token);
    const CGuiType* shield = ReadChild(reader, std::make_unique<CIconType>(GetGraphics(), GetGui()));
    if (shield != nullptr)
        m_ShieldNames.push_back(shield->GetName());
    return true;
}

COrvMinimap* COrvGui::CreateMinimap(std::string_view, int)
{
    ReportNotBuilt("minimap");
    return nullptr;
}
