#pragma once
// The first mode of a program whose world has no map (or no graphics device
// or session to play it): the front end cannot open, so this mode keeps the
// window alive and says plainly why, showing the interface files' sample
// scene. Each frame
// is drawn through the graphics object: the device check, the screen cleared to
// one colour, the loading screen's picture through the button effect, the notice
// in the system font, then a small scene of sprites from the interface files
// through the two 2-D passes: a row of buttons whose state follows the pointer
// (over when it is above one, down while the left button is held there), a
// disabled one, a tile strip, the tooltip icons and the first unit counters,
// a row of the first countries' flags in masked shields in the four button
// states, and a line of text with the money, strength and flag icons.
// Over the scene stands the generated start-up window, whose controller
// reacts to its buttons and round boxes.
// Each frame hands the input to the GUI manager's dispatch first; a sprite
// button of the interface files quits, and so does Escape when no widget took
// it, as closing the window does. The scene's plain sprites follow the pointer
// through the mode's own mouse pass.

#include "application/orv_idler.h"
#include "application/startup_window_controller.h"
#include "graphics/lost_device_interface.h"
#include "gui/observers.h"

#include <memory>
#include <string>
#include <vector>

class C2dObject;
class CApplication;
class CBaseTexture;
class CGraphicalMap;
class CNoMapPictures;
class CGraphics;
class COrvGui;
class CSdlWindow;
class CSpriteButton;
class CStartupWindowController;

class CNoMapIdler : public COrvIdler, public CLostDeviceInterface
{
public:
    // The colour of every frame, parts from 0 to 1.
    static constexpr float CLEAR_RED = 0.12f;
    static constexpr float CLEAR_GREEN = 0.20f;
    static constexpr float CLEAR_BLUE = 0.32f;
    // The window's title while this mode runs.
    static constexpr const char* TITLE = "Kvnr - no world map to play on (Esc quits)";
    // Logged once, on the first Enter, and drawn on every frame.
    static constexpr const char* NOTICE =
        "No world map was loaded: the front end cannot open";
    // What the frame draws.
    static constexpr const char* PICTURE = "gfx/load_textbg.dds";
    static constexpr const char* EFFECT_FILE = "gfx/FX/buttonstate.fx";
    static constexpr const char* EFFECT_KEY = "ButtonEffect";
    static constexpr int NOTICE_PIXEL_HEIGHT = 16;
    static constexpr int NOTICE_BOTTOM_MARGIN = 24;
    // The notice's bitmap font (the system's face stands in without it).
    static constexpr const char* NOTICE_FONT = "Loading_Font";
    // A text sprite button under the row of sprite buttons.
    static constexpr const char* TEXT_BUTTON_TYPE = "placeholder_text_button";
    static constexpr const char* TEXT_BUTTON_TEXT = "Korvane";
    static constexpr const char* TEXT_BUTTON_FONT = "vic_18";
    static constexpr const char* TEXT_BUTTON_BACKGROUND = "gfx/interface/frame_tile.tga";
    static constexpr int TEXT_BUTTON_Y = 184;
    // The scene's buttons, in a row from this corner.
    static constexpr const char* BUTTON_SPRITE = "GFX_frame_button";
    static constexpr int BUTTON_COUNT = 4;
    static constexpr int BUTTON_ROW_X = 320;
    static constexpr int BUTTON_ROW_Y = 120;
    static constexpr int BUTTON_SPACING = 96;
    // The row of shields: the first countries' flags.
    static constexpr const char* SHIELD_SPRITE = "GFX_masked_shield";
    static constexpr int SHIELD_COUNT = 6;
    static constexpr int SHIELD_ROW_X = 320;
    static constexpr int SHIELD_ROW_Y = 520;
    static constexpr int SHIELD_SPACING = 56;
    // The line of text with inline icons, under the shields.
    static constexpr const char* ICON_TEXT_FONT = "vic_18";
    static constexpr int ICON_TEXT_Y = 584;
    // The interface type of the button that quits.
    static constexpr const char* QUIT_BUTTON_TYPE = "placeholderQuitButton";

    // Draws through the graphics object when there is one; without one (tests
    // with their own windows) it draws nothing. The GUI manager (may be null)
    // gets the frame's input and makes the quit button.
    CNoMapIdler(CApplication& application, CGraphics* graphics, COrvGui* gui = nullptr);
    ~CNoMapIdler() override;

    // Updates the keyboard and the mouse, acts on the queued input (Escape posts
    // the quit message), draws the frame and shows it.
    void Update(bool frame) override;
    // Draws the frame into the device's back buffer.
    void Draw();
    void Init(CMouse* mouse, CKeyboard* keyboard) override;
    // The first Enter logs the notice (LOG_CATEGORY_KERNEL_RELEASE) and sets the title.
    void Enter() override;
    void Leave() override;
    // Queued for the next frame.
    void OnInput(const SInputEvent& event) override;

    int GetFrameCount() const { return m_Frames; }
    // The game world's map, updated every drawn frame (nothing is drawn of
    // it yet); null for none.
    void SetGraphicalMap(CGraphicalMap* map) { m_GraphicalMap = map; }
    CGraphics* GetGraphics() const { return m_Graphics; }
    // The scene's buttons (empty when the interface files lack the sprite).
    const std::vector<C2dObject*>& GetButtons() const { return m_Buttons; }
    const CNoMapPictures* GetPictures() const { return m_Pictures.get(); }
    // The shields (empty without their type or without countries).
    const std::vector<C2dObject*>& GetShields() const { return m_Shields; }
    // The line with the icons: the money and strength icons and the first
    // country's flag.
    static std::string MakeIconText();
    // The countries of the loaded world, in index order.
    static std::vector<SStartupCountry> ListCountries();
    // The text sprite button (null without its font).
    C2dObject* GetTextButton() const { return m_TextButton; }
    // The quit button (null without a GUI manager, a graphics object or its type).
    CSpriteButton* GetQuitButton() const { return m_QuitButton; }
    // The start-up window's controller, made with the scene (null before the
    // first drawn frame and without a GUI manager).
    CStartupWindowController* GetStartupWindow() const { return m_StartupWindow.get(); }
    // The mouse pass at the pointer, with the left button held or not; then
    // every button takes its state.
    void TrackPointer(int x, int y, bool leftDown);
    // The notice's texture is a render target: given back before a device
    // reset and drawn again after it.
    void OnDeviceLost() override;
    void OnDeviceReset() override;

private:
    class CButtonListener;

    // The picture, the effect and the notice's texture, once.
    void LoadResources();
    void MakeNotice();
    // The sprites of the scene, once.
    void BuildScene();
    // Makes a shown sprite of the type at the corner; null without the type.
    C2dObject* AddSprite(const char* type, int x, int y);
    void BuildShields();
    void DrawIconText();
    void CreateQuitButton();
    void Quit();

    CApplication& m_Application;
    CGraphics* m_Graphics;
    COrvGui* m_Gui;
    CSdlWindow* m_Window = nullptr;
    CSpriteButton* m_QuitButton = nullptr;
    CButtonObserverGlue<CNoMapIdler> m_QuitGlue;
    CMouse* m_Mouse = nullptr;
    CKeyboard* m_Keyboard = nullptr;
    std::vector<SInputEvent> m_Events;
    bool m_Announced = false;
    bool m_Loaded = false;
    int m_Frames = 0;
    int m_PictureSlot = -1;
    int m_EffectId = 0;
    CBaseTexture* m_NoticeTexture = nullptr;
    int m_NoticeWidth = 0;
    int m_NoticeHeight = 0;
    std::vector<C2dObject*> m_Sprites;
    std::vector<C2dObject*> m_Buttons;
    std::vector<C2dObject*> m_Shields;
    C2dObject* m_TextButton = nullptr;
    std::unique_ptr<CButtonListener> m_TextListener;
    std::vector<std::unique_ptr<CButtonListener>> m_Listeners;
    CGraphicalMap* m_GraphicalMap = nullptr;
    // The panel framing the screen, the charts, the animated sprite and the
    // progress bars.
    std::unique_ptr<CNoMapPictures> m_Pictures;
    std::unique_ptr<CStartupWindowController> m_StartupWindow;
};
