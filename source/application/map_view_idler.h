#pragma once
// The map view: the program's mode after start-up until the in-game shell
// exists. It shows the game world's graphical map every frame:
// the map update and the map draw through the map camera. The arrow keys and
// the mouse at the screen's edges move the camera, the wheel zooms between
// the camera's lowest and highest heights, the map wraps east to west, a
// left click logs the province under the pointer and Escape quits.

#include "platform/idler.h"

#include <cstdint>

#include <vector>

class CApplication;
class CGraphicalMap;
class CGraphics;
class CSdlWindow;

class CMapViewIdler : public CIdler
{
public:
    static constexpr const char* TITLE = "Kvnr - map view (arrows, wheel, click; Esc quits)";
    // The height the camera starts at, and where on the map.
    static constexpr float START_HEIGHT = 500.0f;
    // The pointer this close to an edge scrolls the map.
    static constexpr int EDGE_PIXELS = 6;
    // Map pixels per second at height 100; the step grows with the height.
    static constexpr float SCROLL_SPEED = 300.0f;
    // Height change per wheel notch, as a share of the height.
    static constexpr float ZOOM_STEP = 0.15f;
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

    // The camera moved by the held keys and the pointer over the frame's
    // seconds, then by the wheel's notches (positive towards the map).
    void MoveCamera(float seconds, int wheelNotches);
    // The map update, then the frame drawn into the back buffer.
    void Draw();
    // The province under the screen point, logged; its id or 0.
    int LogPickedProvince(int x, int y);
    CGraphicalMap* GetGraphicalMap() const { return m_Map; }

private:
    // The 3-D camera over the map camera's ground point at its height.
    void PlaceCamera();

    CApplication& m_Application;
    CGraphics* m_Graphics;
    CGraphicalMap* m_Map;
    CSdlWindow* m_Window = nullptr;
    CMouse* m_Mouse = nullptr;
    CKeyboard* m_Keyboard = nullptr;
    std::vector<SInputEvent> m_Events;
    double m_LastTime = -1.0;
};
