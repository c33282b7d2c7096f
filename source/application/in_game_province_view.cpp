// The shell's side of the province window: a province joining the
// selection shows it, the window closes with the last selected province,
// and the simulation's refresh fills it again while it is shown.

#include "application/in_game_idler.h"

#include "map/province.h"
#include "map/selectable.h"
#include "screens/province_view.h"

void CInGameIdler::ShowProvince(CProvince& province)
{
    ShowProvinceWindow(province);
}

void CInGameIdler::CloseProvinceView()
{
    if (m_ProvinceView != nullptr)
        m_ProvinceView->HideWindow();
}

void CInGameIdler::RefreshProvinceView()
{
    if (m_ProvinceView == nullptr || !m_ProvinceView->IsShown())
        return;
    if (CProvince* province = m_ProvinceView->GetProvince())
        m_ProvinceView->ShowProvince(*province);
}

// The first province left in the selection is shown; with none the window
// closes.
void CInGameIdler::FollowProvinceSelection()
{
    if (m_ProvinceView == nullptr)
        return;
    for (CSelectable* object : m_Selection)
        if (object->GetSelectableType() == CSelectable::TYPE_PROVINCE)
            if (auto* province = dynamic_cast<CProvince*>(object))
            {
                ShowProvince(*province);
                return;
            }
    CloseProvinceView();
}
