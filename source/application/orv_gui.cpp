// The game's GUI manager.

#include "application/orv_gui.h"

#include "application/graphical_map.h"
#include "application/orv_minimap.h"
#include "gui/icon_type.h"
#include "map/map.h"
#include "maprender/province_manager.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

// Adds the game's dialog type to those the GUI reader can create, and makes minimaps from icon
// types. Tokens it does not handle go to the base class. Shield names gathered while a dialog type
// is read are what its window later builds its shields from.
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
    // Only a child that ReadChild returns has its name kept; the token counts as handled either
    // way.
    const CGuiType* shield = ReadChild(reader, std::make_unique<CIconType>(GetGraphics(), GetGui()));
    if (shield != nullptr)
        m_ShieldNames.push_back(shield->GetName());
    return true;
}

namespace
{
SMinimapView ViewOfGraphicalMap()
{
    SMinimapView view;
    CGraphicalMap* map = CGraphicalMap::GetInstance();
    // Without a graphical map the view keeps its defaults, and the minimap is still made.
    if (map == nullptr)
        return view;
    view.m_Camera = &map->GetCamera();
    view.m_MapWidth = map->GetProvinceManager().GetMap().GetWidth();
    view.m_MapHeight = map->GetProvinceManager().GetMap().GetHeight();
    return view;
}
} // namespace

COrvMinimap* COrvGui::CreateMinimap(std::string_view typeName, int ownerValue)
{
    return CreateMinimap(typeName, ownerValue, ViewOfGraphicalMap());
}

COrvMinimap* COrvGui::CreateMinimap(std::string_view typeName, int ownerValue, const SMinimapView& view)
{
    // A name without an icon type gives null and adds nothing, so callers test the result.
    const CIconType* type = FindTypeOfKind<CIconType>(typeName, "icon type");
    if (type == nullptr)
        return nullptr;
    auto* minimap = new COrvMinimap(*type, GetGraphics(), this, nullptr, ownerValue, view);
    AddElement(minimap);
    return minimap;
}
