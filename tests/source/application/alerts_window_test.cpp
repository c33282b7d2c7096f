// The alert strip of a game in a real window, with mouse events pushed
// through SDL's queue and the strip's time stepped: two units short of
// supply raise their alert, the pointer resting on its icon shows the
// delayed tooltip that names them, and presses of the icon select each in
// turn and centre the map on it. Needs a display (the CTest entry runs it
// under Xvfb) and skips without one.

#include "application/in_game_idler.h"
#include "application/map_camera.h"
#include "country/country.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "map/province.h"
#include "screens/alerts/alert_manager.h"
#include "support/golden_frame.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"
#include "support/stepped_clock.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
class AlertsWindow : public TInGameWindowSuite<AlertsWindow>
{
public:
    static constexpr const char* USER_FOLDER = "alerts_window_user";
    static constexpr bool READ_TEXTS = true;

protected:
    void TearDown() override
    {
        if (m_InGame != nullptr)
        {
            for (CUnit* unit : m_ShortUnits)
                unit->SetSupplies(CFixedPoint(1));
            m_InGame->SetTimer(m_PreviousTimer);
        }
        TInGameWindowSuite::TearDown();
    }

    // The frame as drawn now, cut to the box (held within the frame).
    static void CompareBox(const char* name, int x, int y, int width, int height)
    {
        std::vector<std::uint8_t> pixels;
        int frameWidth = 0;
        int frameHeight = 0;
        ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(pixels, frameWidth, frameHeight));
        x = std::clamp(x, 0, frameWidth - 1);
        y = std::clamp(y, 0, frameHeight - 1);
        width = std::min(width, frameWidth - x);
        height = std::min(height, frameHeight - y);
        const char* gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_ALERTS_GOLDEN_DIR, name,
                                        golden_frame::Crop(pixels, frameWidth, x, y, width, height), width, height,
                                        gl);
    }

    CSteppedClock m_Clock;
    const CClock* m_PreviousTimer = nullptr;
    std::vector<CUnit*> m_ShortUnits;
};

TEST_F(AlertsWindow, UnitsShortOfSupplyRaiseTheirAlertWhosePressesSelectEachInTurn)
{
    if (!IsReady())
        return;
    const CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    for (const std::unique_ptr<CUnit>& unit : player->GetUnits().GetUnits())
    {
        const bool makeShort = m_ShortUnits.size() < 2 && unit->IsLand() && unit->GetLocation() != nullptr;
        unit->SetSupplies(makeShort ? CFixedPoint::FromRaw(200) : CFixedPoint(1));
        if (makeShort)
            m_ShortUnits.push_back(unit.get());
    }
    ASSERT_EQ(m_ShortUnits.size(), 2U);
    m_PreviousTimer = m_InGame->GetTimer();
    m_Clock.m_Seconds = 1000.0;
    m_InGame->SetTimer(&m_Clock);
    RunFrames(2);
    CAlertManager* strip = m_InGame->GetAlertManager();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->IsShown(11));
    const CAlertManager::SAlert& alert = strip->GetAlert(11);
    const int step = strip->GetStep();
    int left = alert.m_X;
    for (int kind = 0; kind < CAlertManager::KIND_COUNT; ++kind)
        if (strip->IsShown(kind))
            left = std::min(left, strip->GetAlert(kind).m_X);
    ASSERT_TRUE(m_InGame->DrawFrame());
    CompareBox("alerts_strip", left, alert.m_Y, std::max(strip->GetNextX() - left, step), 30);

    const CIcon* icon = alert.m_Icon->FindIcon(CAlertManager::ICON);
    const SGuiPoint at = RestOn(icon);
    ASSERT_NE(at.m_X, 0) << "the pointer reaches the icon";
    m_Clock.m_Seconds += COrvIdler::TOOLTIP_REST_SECONDS + 0.5;
    RunFrames(2);
    const STooltipBox& box = m_InGame->GetTooltipBox();
    ASSERT_TRUE(box.m_Shown);
    EXPECT_NE(box.m_Text.find(COrvIdler::TOOLTIP_SEPARATOR), std::string::npos) << box.m_Text;
    for (const CUnit* unit : m_ShortUnits)
        EXPECT_NE(box.m_Text.find(unit->GetName()), std::string::npos) << box.m_Text;
    ASSERT_TRUE(m_InGame->DrawFrame());
    CompareBox("alerts_supply_tooltip", box.m_X, box.m_Y, 320, 110);

    CMapCamera& camera = *m_InGame->GetCamera();
    // Away from the units first, so that the first press has to bring the map to them.
    camera.JumpTo(camera.GetTargetX() + 400.0f, camera.GetTargetZ() + 400.0f);
    RunFrames(1);
    std::vector<const CSelectable*> selected;
    std::vector<bool> moved;
    for (int press = 0; press < 3; ++press)
    {
        const float x = camera.GetTargetX();
        const float z = camera.GetTargetZ();
        PushClick(GetSdlWindow(), at);
        RunFrames(3);
        ASSERT_EQ(m_InGame->GetSelectionCount(), 1);
        selected.push_back(m_InGame->GetSelectedObject());
        moved.push_back(camera.GetTargetX() != x || camera.GetTargetZ() != z);
    }
    EXPECT_EQ(selected, (std::vector<const CSelectable*>{m_ShortUnits[0], m_ShortUnits[1], m_ShortUnits[0]}));
    EXPECT_TRUE(moved[0]) << "the map centres on the first unit";
    m_InGame->ClearSelection();
    RunFrames(1);
}
} // namespace
