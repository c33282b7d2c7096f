#pragma once
// CFrontEnd: the application's mode between loading and play. The world map
// turns behind the main menu; one of nine screens stands in front of it and
// gets the frame; the title theme loops. Screens never leave the front end
// themselves: they raise the launch, nudge, screenshot or quit request, and
// the front end's own frame carries it out, so that no handler destroys the
// mode that runs it. A launch builds the in-game shell from the front end's
// connect request and asks the application to switch to it.

#include "application/map_camera.h"
#include "application/orv_idler.h"
#include "application/picture_request.h"
#include "frontend/connect_request.h"
#include "gui/observers.h"
#include "gui/reloadable.h"
#include "persistence/country_tag.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class C3dObjectGroup;
class CClock;
class CFrontEndView;
class CGameRoom;
class CGraphicalMap;
class CGraphics;
class CGui;
class CGuiObject;
class CGuiTextBox;
class COrvApplication;
class CProvince;
class CRightClickMenu;
class CScenario;
class CSession;
class CWindow;

// The camera's limits on the front end's map: the box its look-at point
// keeps inside.
struct SFrontEndCameraLimits
{
    float m_MinX = 0.0f;
    float m_MaxX = 0.0f;
    float m_MinY = 0.0f;
    float m_MaxY = 0.0f;

    bool operator==(const SFrontEndCameraLimits&) const = default;
};

class CFrontEnd : public COrvIdler, public CReloadableInterface
{
public:
    // The screen slots.
    enum EScreen : int
    {
        SCREEN_MAIN_MENU = 0,
        SCREEN_NONE = 1,
        SCREEN_SETTINGS = 2,
        SCREEN_GAME_SETUP = 3,
        SCREEN_MULTIPLAYER = 4,
        SCREEN_LOBBY = 5,
        SCREEN_TUTORIAL = 6,
        SCREEN_CREDITS = 7,
        SCREEN_QUICK_START = 8,
        SCREEN_COUNT = 9,
    };

    static constexpr const char* INTERFACE_FILE = "interface/temp_frontend.gui";
    static constexpr const char* MAIN_WINDOW_TYPE = "country_selection_panel";
    static constexpr const char* LOBBY_WINDOW_TYPE = "lobby";
    static constexpr const char* MAIN_MENU_WINDOW = "mainmenu_panel";
    static constexpr const char* QUICK_START_WINDOW = "easymode_panel";
    static constexpr const char* TITLE_MUSIC = "music/titletheme_korvane.mp3";
    static constexpr const char* CLICK_SOUND = "click";
    static constexpr const char* LOG_SOURCE = "frontend";
    // The start view and height of the map behind the menu.
    static constexpr float START_X = 2900.0f;
    static constexpr float START_Y = 1600.0f;
    static constexpr float START_HEIGHT = 900.0f;
    // The run-time map rendering values of the front end (not saved).
    static constexpr int LAYER_MASK = 0xFF9A;
    static constexpr int LAYER_SELECTOR = 2;
    static constexpr int NOTICE_FRAMES = 15;
    static constexpr int CURSOR_NORMAL = 0;
    static constexpr int CURSOR_BUSY = 1;
    // The six main-menu buttons that Quit disables.
    static constexpr std::array<const char*, 6> QUIT_DISABLED_BUTTONS = {
        "exit_button",  "settings_button", "single_player_button", "multi_player_button",
        "credits_button", "tutorial_button"};

    // The quick starts: button, country, start date.
    struct SQuickStart
    {
        const char* m_Button;
        const char* m_Tag;
        const char* m_Date;
    };
    static constexpr std::array<SQuickStart, 4> QUICK_STARTS = {{
        {"quickstart_ger", "GER", "1939.9.1.1"},
        {"quickstart_usa", "USA", "1936.1.1.1"},
        {"quickstart_jap", "JAP", "1941.12.7.1"},
        {"quickstart_sov", "SOV", "1941.6.22.1"},
    }};

    // Without graphics or a map (tests) the front end draws nothing and its
    // camera keeps to a map of no size.
    CFrontEnd(CGraphics* graphics, CGui* gui, COrvApplication* application);
    ~CFrontEnd() override;
    CFrontEnd(const CFrontEnd&) = delete;
    CFrontEnd& operator=(const CFrontEnd&) = delete;

    // The frame loop's mode.
    void Update(bool frame) override;
    void Enter() override;
    void Leave() override;
    void OnInput(const SInputEvent& event) override;
    // The interface file was read again: every window and screen is made
    // anew and the main menu shows.
    bool Reload() override;

    bool IsFrontEnd() const override { return true; }
    CSession* GetSession() const override;
    // The application's game session is replaced (the old one deleted); the
    // session now in place, null without an application (the new one is
    // deleted then).
    CSession* ReplaceSession(std::unique_ptr<CSession> session);
    // The tooltip of the element under the mouse, with its shortcut line.
    STooltip GetTooltip() const override;
    // An element's own tooltip: a dialog's for a dialog's element, the game
    // setup's for its elements (scope "gamesetup"), none for the rest; its
    // box stands below the element, or above one low on the screen.
    STooltip GetElementTooltip(const CGuiObject* element) const;
    CCountryTag GetPlayerTag() const override { return m_SelectedTag; }
    void SelectBookmark(const CBookmark& bookmark) override;
    void SelectScenario(const CScenario& scenario) override;
    void ClearBookmark() override;
    // Every machine's start command: the launch goes ahead on the next frame.
    void LobbyStartGame() override { m_LaunchRequest = true; }
    void RequestQuit() override { Quit(); }

    // The screens.
    void SetScreen(int screen);
    int GetCurrentScreen() const { return m_CurrentScreen; }
    CFrontEndView* GetScreen(int screen) const;
    // Puts a screen into an empty slot (the screens of later pages); the
    // front end owns it. Refused (false) for the slot that stays empty, for
    // slots out of range and for slots that hold one.
    bool InstallScreen(int slot, std::unique_ptr<CFrontEndView> screen);
    COrvApplication* GetApplication() const { return m_Application; }
    CGui* GetGui() const override { return m_Gui; }
    // 0 the normal cursor, 1 the busy one.
    void SetCursor(int cursor) const;
    CGraphics* GetGraphics() const { return m_Graphics; }
    CWindow* GetMainWindow() const { return m_MainWindow; }
    // The main window's sub-window of that name; null without one.
    CWindow* FindMainSubWindow(const char* name) const;
    CWindow* GetMainMenuWindow() const;
    CWindow* GetQuickStartWindow() const;
    CWindow* GetLobbyWindow() const { return m_LobbyWindow; }
    // The game setup made its window anew; the front end owns the new one.
    void SetLobbyWindow(CWindow* window) { m_LobbyWindow = window; }
    CWindow* GetRightClickMenu() const;
    // The game setup closes: the main window again, the camera fixed.
    void RestoreMainWindow();
    void CenterOnProvince(const CProvince& province);
    // The map in political colours, its overlays and icons gone.
    void ShowPoliticalMap();
    // The game setup's hooks, forwarded to its screen.
    void SetupScreenHookTwo(int value);
    void SetupScreenHookThree();

    // The requests.
    void RequestLaunch() { m_LaunchRequest = true; }
    bool IsLaunchRequested() const { return m_LaunchRequest; }
    void RequestNudge() { m_NudgeRequest = true; }
    bool IsQuitRequested() const { return m_QuitRequested; }
    void RequestScreenshot() { m_Screenshot.Request(); }
    const CPictureRequest& GetScreenshotRequest() const { return m_Screenshot; }
    int GetNoticeFrames() const { return m_NoticeFrames; }
    SConnectRequest& GetConnectRequest() { return m_ConnectRequest; }
    // The room of a running game that this machine joins, bound to the
    // application's session (a replaced session takes it along); the launch
    // hands it to the shell, whose lobby is built on it.
    void SetJoinedRoom(std::unique_ptr<CGameRoom> room);
    CGameRoom* GetJoinedRoom() const { return m_JoinedRoom.get(); }
    // A quick start of the table row (index into QUICK_STARTS). A row whose
    // country the world lacks, or that owns no province, does nothing.
    void QuickStart(int row);
    static bool IsQuickStartPlayable(int row);
    // Ends the program: the main menu's buttons go off, the music stops and
    // the quit message (code 0) is posted once.
    void Quit();

    // The map camera and its limits.
    CMapCamera& GetMapCamera() { return m_MapCamera; }
    const CMapCamera& GetMapCamera() const { return m_MapCamera; }
    const SFrontEndCameraLimits& GetCameraLimits() const { return m_CameraLimits; }
    // The whole map: x from 0 to its width, y from 0 to its height less 80.
    SFrontEndCameraLimits GetDefaultCameraLimits() const;
    // A scenario's four limits when all are 0 or more, else the default.
    SFrontEndCameraLimits ChooseCameraLimits(const CScenario& scenario) const;
    void SetCameraLimits(const SFrontEndCameraLimits& limits);
    // The look-at point, kept within the limits, unless the camera is locked.
    void LookAt(float x, float y);

    // The map objects of the front end's windows are made under it.
    C3dObjectGroup* GetObjectGroup() const { return m_ObjectGroup.get(); }
    // The element under the mouse when the right-click menu was opened.
    const CGuiObject* GetRightClickElement() const { return m_RightClickElement; }

    // The launch's log text, for one machine or several.
    static std::string ComposeLaunchLog(bool multiplayer, bool host, const std::string& date,
                                        const std::string& countryName);
    // The random seed a launch posts: the clock's whole seconds, low 32 bits.
    static std::int32_t MakeLaunchSeed(double seconds);
    // The seconds "Total loadtime" reports at the clock time now: the
    // program's first entry counts from start-up (the clock's zero), every
    // later return from the game counts from its own entry's start.
    static double MeasureLoadTime(double now, double entryStart);

private:
    // Enter, Reload and Leave (front_end.cpp).
    void DestroyWindowsAndScreens();
    void BuildWindows();
    void BuildScreens();
    void BindQuickStartButtons(bool bind);
    void DisableButtonsOfEmptySlots();
    void AttachExitGlue(bool attach);
    void SwitchTo(int screen);
    void EnterTutorialWhenAsked();
    // The frame (front_end_frame.cpp).
    void UpdateTitleMusic();
    void FollowBackBufferSize();
    float MeasureFrameTime();
    void RefreshQueuedProvinces();
    void UpdateSessions();
    void CompleteInputEvents();
    void HandleLeftEvents();
    void OnMapPress();
    void UpdateCamera(float seconds);
    void Render();
    void FollowWindowFocus();
    void DrawScreenshotNotice();
    void RestartMusic();
    // Launch (front_end_launch.cpp).
    void UpdateLaunch();
    void Launch();
    void LaunchFirstGameWhenAsked();
    // The nudge request switches to the position editor.
    void OpenPositionEditor();
    void OpenPositionEditorWhenAsked();
    // Screenshot, menu, tooltip (front_end_services.cpp).
    void TakeScreenshot();
    void OpenRightClickMenu();
    void OnQuickStartGer() { QuickStart(0); }
    void OnQuickStartUsa() { QuickStart(1); }
    void OnQuickStartJap() { QuickStart(2); }
    void OnQuickStartSov() { QuickStart(3); }
    void OnExit() { Quit(); }

    CGraphicalMap* GetGraphicalMap() const;

    SConnectRequest m_ConnectRequest;
    std::unique_ptr<CGameRoom> m_JoinedRoom;
    CButtonObserverGlue<CFrontEnd> m_ExitGlue;
    CPictureRequest m_Screenshot;
    bool m_ScreenshotNotice = false;
    int m_NoticeFrames = 0;
    CCountryTag m_SelectedTag;
    CGraphics* m_Graphics;
    CGui* m_Gui;
    COrvApplication* m_Application;
    CReloadDispatcher m_ReloadRegistration;
    std::unique_ptr<C3dObjectGroup> m_ObjectGroup;
    std::unique_ptr<CClock> m_FrameTimer;
    CMapCamera m_MapCamera;
    SFrontEndCameraLimits m_CameraLimits;
    std::vector<SInputEvent> m_Events;
    CWindow* m_MainWindow = nullptr;
    CWindow* m_LobbyWindow = nullptr;
    CGuiTextBox* m_TooltipBox = nullptr;
    std::unique_ptr<CRightClickMenu> m_RightClickMenu;
    const CGuiObject* m_RightClickElement = nullptr;
    std::vector<std::unique_ptr<CFrontEndView>> m_Screens;
    int m_CurrentScreen = SCREEN_MAIN_MENU;
    bool m_Entered = false;
    bool m_LaunchRequest = false;
    bool m_LaunchPrepared = false;
    bool m_NudgeRequest = false;
    bool m_QuitRequested = false;
    double m_PreviousFrameTime = 0.0;
    bool m_WindowWasActive = false;
    std::array<CButtonObserverGlue<CFrontEnd>, 4> m_QuickStartGlues;
};
