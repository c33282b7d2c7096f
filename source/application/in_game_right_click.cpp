// The game screen's right-click menu: a right release over the map with
// nothing selected asks for it over the hovered province. The province's
// build rows come from lists of buildable items that nothing fills yet, so
// the province menu holds only its spacer and stays hidden; an element's
// menu offers the reload of its interface file.

#include "application/in_game_idler.h"

#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/gui_object.h"
#include "gui/gui_type.h"
#include "input/mouse.h"
#include "map/province.h"
#include "screens/right_click_menu.h"

void CInGameIdler::OpenRightClickMenu()
{
    m_MenuProvinceId = m_HoveredProvince != nullptr ? m_HoveredProvince->GetProvinceID() : 0;
    m_MenuElement = nullptr;
    BuildRightClickMenu();
    const CMouse* mouse = GetMouse();
    if (m_RightClickMenu != nullptr && m_RightClickMenu->IsShown() && mouse != nullptr && m_Graphics != nullptr)
        m_RightClickMenu->PlaceAt(mouse->GetPosition(), m_Graphics->GetScreenWidth(), m_Graphics->GetScreenHeight());
}

void CInGameIdler::BuildRightClickMenu()
{
    if (m_RightClickMenu == nullptr)
        return;
    m_RightClickMenu->Clear();
    if (m_MenuElement != nullptr)
    {
        const CGuiType* type = m_MenuElement->GetType();
        m_RightClickMenu->AddSpacer();
        m_RightClickMenu->AddReload(type != nullptr ? type->GetSourceFile() : std::string());
    }
    else if (m_MenuProvinceId > 0)
        m_RightClickMenu->AddSpacer();
    m_RightClickMenu->Open();
}

void CInGameIdler::HideRightClickMenu()
{
    if (m_RightClickMenu != nullptr)
        m_RightClickMenu->Hide();
    m_MenuProvinceId = 0;
}

void CInGameIdler::UpdateRightClickMenu()
{
    if (m_RightClickMenu != nullptr)
        m_RightClickMenu->Update();
}
