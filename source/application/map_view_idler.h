#pragma once
// The map view: a mode of its own for the map's tools, beside the in-game
// shell that the program opens on. It shows the game world's graphical map every frame:
// the map update and the map draw through the map camera. The arrow keys and
// the mouse at the screen's edges move the camera, the wheel zooms between
// the camera's lowest and highest heights, the map wraps east to west, a
// left click logs the province under the pointer and selects it (its marker,
// and its land unit's chain of command and path) and Escape quits. The
// number keys switch the map modes (with Shift the second row of modes),
// Backspace goes back through the earlier modes, V shows the map for the
// owner of the province under the pointer and M puts the sample models in the
// province under the pointer (M again takes them away).

#include "application/map_camera.h"
#include "persistence/id.h"
#include "platform/idler.h"

#include <cstdint>
#include <memory>
#include <vector>

class CApplication;
class CGraphicalMap;
class CGraphics;
class CMapModeSwitch;
class CMapSelection;
class CChartWindowController;
class CGui;
class CSampleModels;
class CSdlWindow;

class CMapViewIdler : public CIdler
{
public:
    static constexpr const char* TITLE =
        "Kvnr - map view (arrows, wheel, click; 0-9 and Shift map modes, Backspace back, V view as, M models, C chart window; Esc quits)";
    // The modes of the number keys 1 to 9 and 0, and with Shift.
    static constexpr int NUMBER_KEY_MODES[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    static constexpr int SHIFT_KEY_MODES[10] = {10, 11, 12, 13, 18, 19, -1, -1, -1, -1};
    // The height the camera starts at, and where on the map.
    static constexpr float START_HEIGHT = CMapCamera::START_HEIGHT;
    static constexpr std::uint32_t CLEAR_COLOUR = 0xFF101820;

    // The map stays the application's. Without graphics or a map (tests with
    // their own windows) the mode draws nothing.
    CMapViewIdler(CApplication& application, CGraphics* graphics, CGraphicalMap* map);
    ~CMapViewIdler() override;
    CMapViewIdler(const CMapViewIdler&) = delete;
    CMapViewIdler& operator=(const CMapViewIdler&) = delete;

    void Update(bool frame) override;
    void Init(CMouse* mouse, CKeyboard* keyboard) override;
    void Enter() override;
    void Leave() override;
    void OnInput(const SInputEvent& event) override;

    // The map camera's frame: the held arrow keys, the pointer at the
    // edges, dragging with the right or middle button and the wheel's
    // notches (positive towards the map) over the frame's seconds.
    void MoveCamera(float seconds, int wheelNotches);
    // The map update, then the frame drawn into the back buffer.
    void Draw();
    // What lies under the screen point (a unit, stepping through its stack
    // on repeated clicks, or the province), logged; the province's id or 0.
    int LogPickedProvince(int x, int y);
    // The province of the id becomes the selection: its marker, and the unit
    // picked (else its land unit) with its chain of command and arrow; 0
    // clears it.
    void SelectProvince(int id);
    CMapSelection* GetSelection() const { return m_Selection.get(); }
    CGraphicalMap* GetGraphicalMap() const { return m_Map; }
    // The map-mode switch; null without a map.
    CMapModeSwitch* GetMapModeSwitch() const { return m_ModeSwitch.get(); }
    // A key's map mode: the number keys, with or without Shift, and
    // Backspace (back through the stack). False for any other key.
    bool HandleMapModeKey(int key, bool shift);
    // The province under the point becomes the viewer's: its owner is the
    // local player's country and the current mode is filled again.
    void ViewAsOwnerAt(int x, int y);
    // The sample models appear in the province under the point, or go.
    void ToggleSampleModelsAt(int x, int y);
    CSampleModels* GetSampleModels() const { return m_SampleModels.get(); }
    // The GUI that the test window stands in (none: no window).
    void SetGui(CGui* gui) { m_Gui = gui; }
    // The test window with its chart and tooltip button appears, or goes.
    void ToggleChartWindow();
    CChartWindowController* GetChartWindow() const { return m_ChartWindow.get(); }

private:
    // The stand-in for the nation the game setup picks.
    void ViewAsFirstCountry();

    CApplication& m_Application;
    CGraphics* m_Graphics;
    CGraphicalMap* m_Map;
    std::unique_ptr<CMapModeSwitch> m_ModeSwitch;
    std::unique_ptr<CMapSelection> m_Selection;
    // The unit the last click picked, by identity.
    CID m_PickedUnit;
    std::unique_ptr<CSampleModels> m_SampleModels;
    CGui* m_Gui = nullptr;
    std::unique_ptr<CChartWindowController> m_ChartWindow;
    CSdlWindow* m_Window = nullptr;
    CMouse* m_Mouse = nullptr;
    CKeyboard* m_Keyboard = nullptr;
    std::vector<SInputEvent> m_Events;
    // The mode's one key entry: the arrow keys scroll the map.
    std::vector<SMapCameraKey> m_CameraKeys{SMapCameraKey{1, 1, 0, false}};
    double m_LastTime = -1.0;
};
