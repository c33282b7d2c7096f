// The in-game shell's layout: the game screen's pieces that others reach
// through the shell, its rebuild when the menu bar's file is read again, and
// the moves of the map: centring it on a province and on the player's
// capital.

#include "application/in_game_idler.h"

#include "application/chat_recipient_rows.h"
#include "application/map_camera.h"
#include "application/in_game_screen.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/province_template.h"

namespace
{
// The camera's ground point stands this much nearer than the point it looks
// at, less a little, so the province comes to the middle of the view.
constexpr float CENTRE_DEPTH_OFFSET = CMapCamera::LOOK_AHEAD_DEPTH - 10.0f;

} // namespace

void CInGameIdler::OnHourPassed()
{
    RefreshProvinceDisplays();
    if (m_Screen != nullptr)
        m_Screen->ShowHourOnOverlay();
}

COrvMinimap* CInGameIdler::GetMinimap() const
{
    return m_Screen != nullptr ? m_Screen->GetMinimap() : nullptr;
}

CIcon* CInGameIdler::GetMinimapOverlay() const
{
    return m_Screen != nullptr ? m_Screen->GetMinimapOverlay() : nullptr;
}

CChatBuffer* CInGameIdler::GetChatBuffer() const
{
    return m_Screen != nullptr ? m_Screen->GetChatBuffer() : nullptr;
}

// The rebuilt log's rows come from the kept messages again.
bool CInGameIdler::Reload()
{
    if (m_Screen == nullptr)
        return true;
    if (m_ChatRecipients != nullptr)
        m_ChatRecipients->Forget();
    m_Screen->Rebuild();
    RefillMessageLog();
    return true;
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
