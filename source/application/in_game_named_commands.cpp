// The named commands that the tutorial's pages and the console give the
// game screen: close everything, open a country screen, the ledger or the
// message log, select the player's units in a province or the province
// itself, set the zoom or the map mode, and hold the camera. Names and texts
// come from data: an unknown one does nothing, and so does a province id
// outside the table.

#include "application/in_game_idler.h"

#include "application/in_game_screen.h"
#include "application/map_camera.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/window.h"
#include "map/province.h"
#include "screens/country_view.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "screens/production/production_view.h"
#include "units/unit.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
// Turns a command's name, text and number into calls on the game screen's own open, close, select
// and camera methods. The country screen names are looked up first in a table, and the other names
// go through one if-chain, so at most one command runs per call. The number is a province id for
// the selecting commands and a height for the zoom, while the text picks the map mode or switches
// the exclusive hold. Names and texts must match exactly, case included.
constexpr std::pair<std::string_view, int> COUNTRY_SCREEN_COMMANDS[] = {
    {"diplomacy", 0}, {"industry", 1}, {"technology", 2}, {"politics", 3}, {"intel", 4}};

constexpr std::pair<std::string_view, const char*> MAP_MODE_COMMANDS[] = {
    {"terrain", "mapmode_1"},   {"political", "mapmode_2"}, {"diplomacy", "mapmode_6"},
    {"region", "mapmode_7"},    {"culture", "mapmode_8"},   {"theatre", "mapmode_11"},
    {"strength", "mapmode_12"},
};

// The sign is tested before the cast, because a negative id would turn into a huge unsigned index.
// With a table of 5 entries the ids 1 to 4 are looked up, while -1, 0 and 5 give null.
CProvince* ProvinceOfId(int id)
{
    const std::vector<CProvince*>& provinces = CCurrentGameState::Get().GetProvinces();
    return id > 0 && static_cast<std::size_t>(id) < provinces.size() ? provinces[static_cast<std::size_t>(id)]
                                                                      : nullptr;
}
} // namespace

void CInGameIdler::HandleNamedCommand(const std::string& name, const std::string& text, int, int number)
{
    for (const auto& [command, screen] : COUNTRY_SCREEN_COMMANDS)
        if (name == command)
        {
            // The command opens and does not switch: toggling a screen that is already open would
            // close it.
            const CCountryView* view = GetCountryView(screen);
            if (view == nullptr || !view->IsOpen())
                ToggleCountryView(screen);
            return;
        }
    if (name == "close_all")
    {
        CloseSideBars();
        CloseOrdersView();
        ClearSelection();
        CloseProvinceView();
        // The log and the country screen are closed by toggles, so each is first tested for being
        // open; otherwise this command could open them.
        if (m_Screen != nullptr && m_Screen->GetMessageLogWindow() != nullptr &&
            m_Screen->GetMessageLogWindow()->IsVisible())
            ToggleMessageLog();
        if (IsCountryViewOpen())
            ToggleCountryView(GetCurrentCountryView());
    }
    else if (name == "ledger")
        ToggleStatisticsLedger();
    else if (name == "div_designer" || name == "div_designer_armor")
    {
        auto* production = dynamic_cast<CProductionView*>(GetCountryView(PRODUCTION_SCREEN));
        if (production == nullptr)
            return;
        if (name == "div_designer")
            production->OpenDivisionDesigner();
        else
            production->GetDivisionDesigner().LoadTemplate(0);
    }
    else if (name == "message_log")
        ToggleMessageLog();
    else if (name == "units")
    {
        // The old selection goes before the id is looked at, so an unknown province leaves nothing
        // selected.
        CloseSideBars();
        ClearSelection();
        const CProvince* province = ProvinceOfId(number);
        if (province == nullptr)
            return;
        const CCountryTag player = GetPlayerTag();
        // The loop walks a copy, so a change to the province's own list during AddToSelection
        // cannot upset the iteration.
        std::vector<CUnit*> units(province->GetUnits().begin(), province->GetUnits().end());
        for (CUnit* unit : units)
            if (unit != nullptr && player.IsValid() && unit->GetOwner() == player)
                AddToSelection(*unit);
    }
    else if (name == "province")
    {
        // Tested before anything is closed, so another text leaves the selection as it was.
        if (text != "open")
            return;
        CloseSideBars();
        ClearSelection();
        if (CProvince* province = ProvinceOfId(number))
            AddToSelection(*province);
    }
    else if (name == "zoom")
    {
        if (CMapCamera* camera = GetCamera())
        {
            // With limits of 100 and 3000, a number of 5000 gives 3000. The current and the target
            // height both get the result, so they agree.
            const float height =
                std::clamp(static_cast<float>(number), camera->GetLowestHeight(), camera->GetHighestHeight());
            camera->SetHeight(height);
            camera->SetTargetHeight(height);
            camera->UpdateViewVector();
        }
    }
    else if (name == "mapmode")
    {
        for (const auto& [mode, button] : MAP_MODE_COMMANDS)
            if (text == mode)
                m_MapModes->RunHandlerOfButton(button);
    }
    else if (name == "exclusive")
    {
        if (text == "yes")
            m_TutorialExclusive = true;
        else if (text == "no")
            m_TutorialExclusive = false;
        else
            return;
        // The flag is kept even when there is no camera to lock.
        if (CMapCamera* camera = GetCamera())
            camera->SetLocked(m_TutorialExclusive);
    }
}
