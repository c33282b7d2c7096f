// The game's GUI manager.

#include "application/orv_gui.h"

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

COrvMinimap* COrvGui::CreateMinimap(std::string_view, int)
{
    ReportNotBuilt("minimap");
    return nullptr;
}
