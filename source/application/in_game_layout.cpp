// The in-game shell's layout: the sprites of the map's corner with the
// minimap, and the moves of the map: centring it on a province and on the
// player's capital.

#include "application/in_game_idler.h"

#include "application/map_camera.h"
#include "application/orv_gui.h"
#include "application/orv_minimap.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/province_template.h"
#include "gui/icon.h"

namespace
{
// The camera's ground point stands this much nearer than the point it looks
// at, less a little, so the province comes to the middle of the view.
constexpr float CENTRE_DEPTH_OFFSET = CMapCamera::LOOK_AHEAD_DEPTH - 10.0f;

template <class TElement>
void Destroy(TElement*& element)
{
    if (element != nullptr)
        element->Kill();
    element = nullptr;
}
} // namespace

// The GUI owns them; the shell keeps them to take them down again.
void CInGameIdler::BuildCornerSprites()
{
    auto* gui = dynamic_cast<COrvGui*>(m_Gui);
    if (gui == nullptr)
        return;
    if ((m_MenuBackground = gui->CreateIcon(MENU_BACKGROUND_TYPE, 0)) != nullptr)
        m_MenuBackground->Hide();
    if ((m_MinimapBackground = gui->CreateIcon(MINIMAP_BACKGROUND_TYPE, 0)) != nullptr)
        m_MinimapBackground->Show();
    if ((m_Minimap = gui->CreateMinimap(MINIMAP_TYPE, 0)) != nullptr)
        m_Minimap->Show();
    if ((m_MinimapOverlay = gui->CreateIcon(MINIMAP_OVERLAY_TYPE, 0)) != nullptr)
    {
        m_MinimapOverlay->SetState(CCurrentGameState::Get().GetDate().GetHour());
        m_MinimapOverlay->Show();
    }
}

void CInGameIdler::OnHourPassed()
{
    if (m_MinimapOverlay != nullptr)
        m_MinimapOverlay->SetState(CCurrentGameState::Get().GetDate().GetHour());
}

void CInGameIdler::DestroyCornerSprites()
{
    Destroy(m_MenuBackground);
    Destroy(m_MinimapBackground);
    Destroy(m_Minimap);
    Destroy(m_MinimapOverlay);
}

void CInGameIdler::CentreOnProvinceById(int provinceId)
{
    if (CProvince* province = CCurrentGameState::Get().GetProvince(provinceId))
        CentreOnProvince(*province);
}

void CInGameIdler::CentreOnProvince(CProvince& province)
{
    CMapCamera* camera = GetCamera();
    const CProvinceTemplate* place = province.GetTemplate();
    if (camera == nullptr || place == nullptr)
        return;
    camera->JumpTo(static_cast<float>(place->GetCentreX()),
                   static_cast<float>(place->GetCentreY()) - CENTRE_DEPTH_OFFSET);
}

void CInGameIdler::CenterMapOn(CProvince& province)
{
    CentreOnProvince(province);
}

void CInGameIdler::GoToCapital()
{
    if (const CCountry* country = GetPlayerTag().GetCountry())
        CentreOnProvinceById(country->GetActingCapital());
}
