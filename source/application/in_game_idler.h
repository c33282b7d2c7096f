#pragma once
// The in-game shell: the application's mode while a game is played. Its
// frame feeds the game clock the real seconds of every unpaused frame, runs
// the session's commands, lets the computer opponent take its pass, routes
// the input through the GUI and draws the map. It keeps the selection, the
// pause and the objects the game's messages reach the screen through (the
// message log, texts on the map, centring the map).

#include "application/frame_overlay.h"
#include "application/map_mode_switch.h"
#include "application/orv_idler.h"
#include "application/picture_request.h"
#include "gamestate/enter_game_progress.h"
#include "graphics/device/d3d_maths.h"
#include "graphics/lost_device_interface.h"
#include "gui/observers.h"
#include "gui/reloadable.h"
#include "map/selectable.h"
#include "persistence/id.h"
#include "screens/orders/air_order_settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class C3dObjectGroup;
class CAlertManager;
class CButton;
class CBattlePlanLayer;
class CBattlePlanManager;
class CConvoyArrows;
class COrderOfBattleShell;
class CPlanMarks;
class CChatBuffer;
class CChatMessage;
class CChatRecipientRows;
class CEditBox;
class CInGameChatFeed;
class CListBox;
class CMultiplayerHandler;
class CCountryView;
class CReorgPanel;
class CTutorial;
class CTutorialShell;
class CSideMenu;
class CUnitAttachmentPanel;
class CCombat;
class ICombatPanel;
class CArmy;
class CCheckBox;
class CCommand;
class CInGameMenu;
class CInGameScreen;
class CCountryTag;
class CFaction;
class CFont;
class CBattleStatusMarkers;
class CGraphicalMap;
class CGraphics;
class CGui;
class CGuiObject;
class CGuiTextBox;
class CChannelChat;
class CChatWindow;
class CIcon;
class CIdler;
class IHotJoinLobby;
class CGameRoom;
class COrvMinimap;
class CLineDrawer;
class CMapCamera;
class CMapModeSwitch;
class CMapSelection;
class CMessage;
class CMessageDialog;
class CMessageLog;
class CPlayerFog;
class COrder;
class COrdersView;
class COrvDialog;
class COrvApplication;
class CProvince;
class CProvinceView;
class CReferenceObject;
class CRightClickMenu;
class CSaveGameWindow;
class CSelectedUnitPanels;
class CSubUnit;
class CTopBar;
class CCgmBar;
class CGotoBox;
class CDiploIconStrip;
class CDiplomacyDialog;
class CIngameSettingsScreen;
class CTriggeredModifiersView;
class CVictoryConditionsView;
class CStatisticsLedger;
class CUnit;
class CWindow;
struct SConnectRequest;

// The unit list's place on the screen, from the interface's position types.
struct SUnitListLayout
{
    std::int16_t m_StartX = 0;
    std::int16_t m_StartY = 0;
    std::int16_t m_OffsetX = 0;
    std::int16_t m_OffsetY = 0;
    int m_Rows = 1;
};

class CInGameIdler : public COrvIdler,
                     public CLostDeviceInterface,
                     public CReloadableInterface,
                     public CSelectionHolder,
                     private IEnterGameProgress,
                     private IMapModeHost
{
public:
    // The sprites of the map's corner, by their interface types.
    static constexpr const char* MENU_BACKGROUND_TYPE = "bg_main_menus";
    // A message's text on the map: its text block, and the type it rises with.
    static constexpr const char* MESSAGE_MAP_TEXT_TYPE = "MessageMapText";
    static constexpr const char* MAP_TEXT_OBJECT_TYPE = "animated_map_text";
    static constexpr const char* MINIMAP_BACKGROUND_TYPE = "minimap_bg";
    static constexpr const char* MINIMAP_TYPE = "minimap_pic";
    static constexpr const char* MINIMAP_OVERLAY_TYPE = "minimap_overlay";
    static constexpr const char* UNIT_LIST_START_TYPE = "unitlist_start";
    static constexpr const char* UNIT_LIST_OFFSET_TYPE = "unitlist_offset";
    // The country skins of the top bar: this prefix, the player's tag, ".dds".
    static constexpr const char* TOP_BAR_SKIN_PREFIX = "gfx/interface/skins/topbar_";
    // The interface file whose reload rebuilds the shell's fixed windows.
    static constexpr const char* MENU_BAR_FILE = "interface/menubar.gui";
    // Frames of zero frame time and dropped input after a device reset.
    static constexpr int DEVICE_RECOVERY_FRAMES = 10;
    // Seconds a player's pause holds against the other players' requests.
    static constexpr int PAUSE_HOLD_SECONDS = 30;
    static constexpr int MESSAGE_CATEGORY_COUNT = 6;
    static constexpr int MESSAGE_ROW_LIMIT = 100;
    static constexpr const char* MUSIC_FOLDER = "music";
    // The songs of the title, the intro and the victory, kept out of the rotation.
    static constexpr const char* EXCLUDED_SONGS[3] = {"music/diesiraeintro.mp3", "music/titletheme_korvane.mp3",
                                                      "music/victorymarchselvo.mp3"};
    static constexpr const char* LOG_SOURCE = "orvidler";
    static constexpr std::uint32_t CLEAR_COLOUR = 0xFF101820;
    // The font of the debug and profiling texts.
    static constexpr const char* OVERLAY_FONT = "FPS_Font";
    // A drag shorter than this on the map is a click, not a box.
    static constexpr float DRAG_BOX_THRESHOLD = 2.0f;

    // A shell without graphics, GUI or application: the game's messages reach
    // it and its selection and pause work; its frame draws nothing; entering
    // it takes no game up. Tests.
    CInGameIdler();
    // The shell of a game that is set up in the live game state: entering it
    // takes the game up (the derived state, the computer opponents) behind
    // the loading screen, logging each phase to the time log.
    CInGameIdler(CGraphics* graphics, CGui* gui, COrvApplication* application, bool multiplayer,
                 const SConnectRequest& request);
    ~CInGameIdler() override;
    CInGameIdler(const CInGameIdler&) = delete;
    CInGameIdler& operator=(const CInGameIdler&) = delete;

    // The frame loop's modes.
    void Update(bool frame) override;
    // Takes the game up, once, builds the game screen around it and places
    // the camera at the scenario's centre or the player's capital, the game
    // paused.
    void Enter() override;
    // Takes the game screen down.
    void Leave() override;
    // Queued for the frame's input step.
    void OnInput(const SInputEvent& event) override;

    // The graphics device's loss and return: after it the music starts again
    // and the sound is enabled.
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // The menu bar's file was read again: the menu bar, the chat list and the
    // corner sprites are built anew; before the screen exists, nothing.
    bool Reload() override;
    // A selected object is being destroyed: it leaves the selection untold.
    void OnSelectedObjectDestroyed(CSelectable& object) override;

    // Accessors.
    CGui* GetGui() const override { return m_Gui; }
    CGraphics* GetGraphics() const { return m_Graphics; }
    COrvApplication* GetApplication() const { return m_Application; }
    CGraphicalMap* GetGraphicalMap() const;
    C3dObjectGroup* GetRootWindow() const { return m_RootWindow.get(); }
    // The map camera: the graphical map's; null without a map.
    CMapCamera* GetCamera() const;
    CSession* GetSession() const override;
    SGameViewport GetViewport() const override { return m_Viewport; }
    const SConnectRequest& GetConnectRequest() const { return *m_ConnectRequest; }
    const std::vector<std::string>& GetMusicFiles() const { return m_MusicFiles; }
    const std::vector<int>& GetCategoryFilter() const { return m_CategoryFilter; }
    float GetFrameTime() const { return m_FrameTime; }
    const std::vector<SInputEvent>& GetInputEvents() const { return m_InputEvents; }
    // The shell's map modes; they draw nothing without a graphical map.
    CMapModeSwitch& GetMapModeSwitch() const { return *m_MapModes; }

    // Whether the game may run on this machine: the top bar exists (the game
    // has been entered) and the game is not a multiplayer game or its
    // session is live.
    bool IsGameRunning() const override;
    // The hot-join lobby's live flag; true while there is no lobby.
    bool IsSessionLive() const override;
    // The host's start ran: the game's lobby no longer stands before it,
    // though it may hold the clock a while for a machine on its way in.
    bool HasGameStarted() const;
    // The hot-join lobby of a multiplayer game, which the shell then owns
    // (null removes it); it goes when the game is left.
    void SetHotJoinLobby(std::unique_ptr<IHotJoinLobby> lobby);
    IHotJoinLobby* GetHotJoinLobby() const { return m_HotJoinLobby.get(); }
    // The room of a running game that this machine joined from the front
    // end, holding the game it received: the game's lobby is built on it.
    void SetJoinedRoom(std::unique_ptr<CGameRoom> room);

    // A game hour has passed: the minimap's overlay shows the new hour.
    void OnHourPassed() override;
    // A game day has passed: the day's markers of the map mode shown are made
    // anew and the day's autosave is decided (in_game_autosave.cpp).
    void OnDayPassed() override;
    // Whether the new day gets an autosave, by the settings' interval; the
    // request is set here or, in a multiplayer game, posted by the machine
    // with the authority.
    void ScheduleAutosave();
    // The folder of the saved games: "save games/", or the active mod's.
    static std::string GetSaveFolder();

    // The pause.
    bool IsPaused() const override { return m_Paused; }
    bool WasUnpaused() const override { return m_WasUnpaused; }
    bool IsForcedPause() const { return m_ForcedPause; }
    const std::string& GetPauseRequester() const { return m_PauseRequester; }
    int GetPauseHold() const { return m_PauseHold; }
    // The multiplayer pause notice counts the hold down once a second.
    void SetPauseHold(int seconds) { m_PauseHold = seconds; }
    // A pause request by name: a player's (not forced) toggles the pause
    // unless another player's pause still holds or a forced pause is in
    // force; a forced one toggles the forced pause.
    void PauseWithText(bool forced, const std::string& requester) override;
    void Unpause() override;
    // A multiplayer game's live session posts the pause to every machine;
    // otherwise the pause toggles here.
    void TogglePause() override;
    // A machine fell too far behind: the keeper of time posts a forced pause.
    void RequestLagPause() override;
    // Lost players and join requests are the multiplayer handler's from the
    // host's start on (in_game_chat_window.cpp).
    void StartMultiplayerHandler() override;
    CMultiplayerHandler* GetMultiplayerHandler() const { return m_MultiplayerHandler.get(); }
    // The host was lost: the game stands here, with no pause command.
    void HoldForLostHost();
    // The host's start of a multiplayer game ran on this machine.
    void StartGame() override;
    // The host reopened the in-game lobby for a player on the way back.
    void ReopenLobby() override;

    // The selection. A selection never mixes kinds.
    void AddToSelection(CSelectable& selectable) override;
    bool CanAddToSelection(const CSelectable& selectable) const override;
    void RemoveFromSelection(CSelectable& selectable) override;
    // Every selected object, in order.
    void RemoveAllFromSelection();
    bool HasSelectedKindZero() const override;
    int GetSelectionCount() const override { return m_Selection.GetSize(); }
    CSelectable* GetSelectedObject() const override;
    const CSelection& GetSelection() const { return m_Selection; }
    bool HasSelectionChanged() const { return m_SelectionChanged; }
    // Objects to take out of the selection at the next input step; null
    // remembers every selected object.
    void RememberSelection(CSelectable* object);
    // An object to add to the selection at the next input step.
    void RememberObject(CSelectable& object);
    // The reorganisation window of the two selected units; closing it
    // disbands a unit it left empty.
    void OpenReorganiseWindow() override;
    void CloseReorganiseWindow() override;
    CReorgPanel* GetReorgPanel() const { return m_ReorgPanel.get(); }
    CUnitAttachmentPanel* GetAttachmentPanel() const { return m_AttachmentPanel.get(); }

    // The tutorial, the autosave request, the country views, the objects
    // already noticed and the statistics ledger.
    // The tutorial (in_game_tutorial.cpp): the one held is deleted; with the
    // start flag a new one reads the chapters and starts chapter number - 1
    // (the first below 1). While one runs the defeat test is off.
    void StartTutorial(bool start, int chapter) override;
    bool IsTutorialRunning() const override { return m_Tutorial != nullptr; }
    CTutorial* GetTutorial() const { return m_Tutorial.get(); }
    // The tutorial pages' screen actions: the named commands.
    void DoTutorialAction(const std::string& name, const std::string& text, const std::string& extra, int number);
    void SetAutosaveRequest(bool on) override;
    // The autosave command's request, carried out by the frame's autosave step.
    void Autosave(bool start) override { SetAutosaveRequest(start); }
    bool IsAutosaveRequested() const { return m_AutosaveRequest; }
    bool IsAutosaveNoticeShown() const { return m_AutosaveNotice; }
    void ToggleCurrentCountryView() override;
    bool RefreshCurrentCountryView(bool keep);
    bool IsNoticed(const void* object) const;
    void AddNoticed(const void* object);
    void RemoveNoticed(const void* object);
    void RefreshLedger() override;
    CUnit* GetHoveredUnit() const override { return m_HoveredUnit; }
    int GetMapMode() const override;
    bool IsScreenshotRequested() const { return m_Screenshot.IsRequested(); }
    bool IsMapLookRequested() const { return m_MapLook.IsRequested(); }
    // Leaving the game (in_game_leave.cpp): the requests the frame's leave
    // test carries out at the end of the frame, the end of the program, the
    // end-of-game screen or the return to the start.
    bool IsQuitRequested() const { return m_QuitRequest; }
    bool IsEndOfGameScreenRequested() const { return m_GameOverRequest; }
    bool IsBackToMenuRequested() const { return m_BackToMenuRequest; }
    void RequestQuit() override;
    void RequestEndOfGameScreen() override { m_GameOverRequest = true; }
    void RequestBackToMenu() { m_BackToMenuRequest = true; }
    // While set, a player without provinces is not sent to the end screen.
    void SuppressDefeatTest(bool suppressed) { m_DefeatTestSuppressed = suppressed; }
    // The confirmations of the menu's quit and resign buttons, with the
    // player's shields.
    void OpenQuitDialog();
    void OpenResignDialog();
    // The scenario is over: its end-game window, built once, is shown and
    // the game stays paused.
    void EndGame() override;
    // A game without a scenario is over: ending it is offered once, and the
    // game stays paused.
    void OfferResignAtEndDate() override;
    // A set-pause of the game over: in a game of several machines a pause
    // command that leaves a paused game alone, posted once while the game
    // runs and the pause is on its way; else the pause toggles on here.
    void KeepGamePaused();
    bool IsEndPausePosted() const { return m_EndPausePosted; }
    CWindow* GetEndGameWindow() const { return m_EndGameWindow; }
    // "_WIN" when the player's faction fulfilled the conditions a win needs,
    // else "_LOSS".
    std::string GetEndGameKeySuffix() const;
    // The texts of a pause of a game of several machines: who paused, and
    // the seconds left of the pause's hold; none otherwise.
    std::vector<std::string> FormPauseNotice() const;
    // The frame's last steps of play: the countdown of a pause of several
    // machines, and the leave test.
    void UpdatePauseNotice();
    void TestLeave();

    // The picture exports (in_game_pictures.cpp): the screenshot of the
    // frame presented last and the map look, each in the frame after its
    // key unless its cool-down runs.
    void UpdateScreenshot();
    void UpdateMapLook();
    void RequestScreenshot() { m_Screenshot.Request(); }
    void RequestMapLook() { m_MapLook.Request(); }
    const CPictureRequest& GetScreenshotRequest() const { return m_Screenshot; }
    const CPictureRequest& GetMapLookRequest() const { return m_MapLook; }
    // A tag that may name a file: a country's, of letters and digits only.
    static bool IsFileNameTag(const CCountryTag& tag);

    // The map, the markers on it, the drag box, the windows, the debug texts
    // and the notices drawn into the back buffer, not shown; false without a
    // device.
    bool DrawFrame();
    // One-frame requests of the screenshot operations: the notice stays up
    // for CFrameNotices::SHOWN_FRAMES drawn frames.
    void ShowScreenshotNotice() { m_ScreenshotNotice = true; }
    void ShowMapSavedNotice() { m_MapSavedNotice = true; }
    bool IsScreenshotNoticeRequested() const { return m_ScreenshotNotice; }
    bool IsMapSavedNoticeRequested() const { return m_MapSavedNotice; }
    // The text keys of the notices the latest pass showed; none when it drew
    // nothing.
    const std::vector<std::string>& GetShownNotices() const { return m_ShownNotices; }
    // Shown for as long as the lobby session of a game set up through the
    // online lobby has lost its server.
    static constexpr const char* LOBBY_LOST_NOTICE = "MS_CONNECTION_LOST";
    const CFrameTimings& GetFrameTimings() const { return m_FrameTimings; }
    const CFrameNotices& GetFrameNotices() const { return m_FrameNotices; }
    // The map input arms a drag where the left button went down on the map
    // (x, y, z in map units) and disarms it when the button comes up.
    void ArmDrag(const SVector3& anchor);
    void DisarmDrag() { m_DragInProgress = false; }
    // A drag is armed and the map point under the mouse lies at least
    // DRAG_BOX_THRESHOLD from its anchor.
    bool IsDragSelecting() const;
    // The game screen, built on entering; null before and after, and without
    // a GUI.
    CInGameScreen* GetScreen() const { return m_Screen.get(); }
    // The top bar, made on entering (with or without a GUI) and deleted on
    // leaving; null before and after.
    CTopBar* GetTopBar() const { return m_TopBar.get(); }
    // The staged setup's bar while the game runs that mode; null otherwise.
    CCgmBar* GetSetupBar() const { return m_SetupBar.get(); }
    // The game screen is built and the game may go on: the staged setup's
    // buttons and its frame work wait for it.
    bool IsReadyToRun() const;
    // The shell's clock in seconds.
    double GetEngineTime() const;
    // The triggered-modifiers and victory-conditions windows and the go-to
    // box, made hidden with the game screen and deleted on leaving.
    CTriggeredModifiersView* GetModifiersWindow() const { return m_ModifiersView.get(); }
    CVictoryConditionsView* GetGoalsWindow() const { return m_GoalsView.get(); }
    CGotoBox* GetGotoBox() const { return m_GotoBox.get(); }
    // Makes the three of them when they are missing; entering a game does.
    void BuildSmallWindows();
    // The strip of proposals waiting for the player (in_game_diplomatic_icons.cpp):
    // made over the screen's "diplomessageicons_window" on entering, updated
    // each frame, dropped unanswered on leaving; null before and after.
    CDiploIconStrip* GetDiplomaticIcons() const { return m_DiploIcons.get(); }
    // The strip parks the dialog when the local player is the machine's
    // primary one; otherwise the dialog goes unanswered.
    void AddDiplomaticProposal(CDiplomacyDialog* dialog, int stripType, const CCountryTag& actor) override;
    void BuildDiplomaticIcons();
    void UpdateDiplomaticIcons();
    STooltip GetDiplomaticIconTooltip(const CGuiObject& element) const;
    // The province window, made on entering (its window hidden) and deleted
    // on leaving; null before and after.
    CProvinceView* GetProvinceView() const { return m_ProvinceView.get(); }
    // The province window shows the province for the selection; closing it
    // hides it; a refresh fills it again for its province while it is shown.
    void ShowProvince(CProvince& province) override;
    void CloseProvinceView() override;
    void RefreshProvinceView() override;
    // The province window follows a change of the selection's provinces.
    void FollowProvinceSelection();
    COrvMinimap* GetMinimap() const;
    CIcon* GetMinimapOverlay() const;
    CChatBuffer* GetChatBuffer() const;
    // The multiplayer game's multi-channel chat; null in a game of one machine.
    CChannelChat* GetLobbyChat() const { return m_LobbyChat.get(); }
    // The chat's window; null without a GUI or outside a multiplayer game.
    CChatWindow* GetChatWindow() const { return m_ChatWindow.get(); }
    // The chat's row hook: the row's "country_icon" shows the flag of the
    // human player whose id is the key; a row of nobody, of a player gone
    // from the game or of one without a country keeps its flag hidden.
    void SetChatLineIcon(CWindow& row, int key) const;
    const SUnitListLayout& GetUnitListLayout() const { return m_UnitListLayout; }
    // Entering a game reads the layout from the interface's position types.
    void SetUnitListLayout(const SUnitListLayout& layout) { m_UnitListLayout = layout; }
    // The top bar's skin of the player's country: the path when the file
    // exists; empty without one, or for a tag that is no three letters.
    std::string FindTopBarSkin() const;
    // The skin that ApplySkins found; empty when none.
    const std::string& GetAppliedSkin() const { return m_AppliedSkin; }
    // The GUI's box of the mouse tooltip, made on entering; null without a GUI.
    CGuiTextBox* GetTooltipTextBox() const { return m_TooltipTextBox; }

    // The game screen's first half, once, over a GUI of the game's
    // interface; entering a game builds it.
    void BuildGameScreen();
    // The frame's steps that the Update runs in their order; the two steps
    // of the unit panels (in_game_unit_views.cpp) keep the multi-unit
    // panel's elements and rows following the selection.
    void UpdateMultiUnitPanel();
    void UpdatePanels();
    void UpdateHousekeeping();
    void UpdateWindowsAndTutorial();
    // Starts the tutorial the game state asks for, runs its chapter and,
    // once the chapter has ended, leaves for the front end.
    void UpdateTutorial();
    void UpdateInput();

    // The map camera comes to the province (by id: of the game state's
    // table; an id without a province changes nothing), and to the acting
    // capital of the player's country.
    void CentreOnProvinceById(int provinceId) override;
    void CentreOnProvince(CProvince& province) override;
    void GoToCapital();

    // The map screen's mouse and keys (in_game_map_input.cpp,
    // in_game_keys.cpp). What lies under the mouse this frame: a unit, else
    // the province; and the province.
    CSelectable* GetHoveredObject() const { return m_HoveredObject; }
    CProvince* GetHoveredProvince() const { return m_HoveredProvince; }
    // What the mouse points at, for the tooltip box.
    STooltip GetTooltip() const override;
    // The selection group the digits recalled last; -1 once the mouse
    // changed the selection.
    int GetLastRecalledGroup() const { return m_LastRecalledGroup; }
    // A box on the map plane (x from left to right, z from top to bottom):
    // the player's units in it join or replace the selection as the held
    // keys say; armies first, then fleets, then air wings.
    void SelectUnitsInBox(float left, float top, float right, float bottom);
    // A left click on the object (null: on nothing) as the held keys say.
    void ClickObject(CSelectable* clicked);
    // A right click on the province: each selected unit of the player is
    // ordered there, behind its orders when queued.
    void OrderSelectionTo(CProvince& province, bool queued);
    // The speed goes up or down on every machine through a command; in a
    // multiplayer game only the host may change it.
    void IncreaseSpeed() override;
    void DecreaseSpeed() override;
    // The song the song table chooses for the player's country, loaded and
    // started; its name, empty when none was chosen.
    std::string PlayNextSong() override;
    // Music (in_game_music.cpp), once a frame: a new track once the last has
    // ended, while the music is heard and the device draws.
    void UpdateMusic();
    // The next game's first music update stops whatever plays.
    static void ForgetLastTrack();
    bool MayChangeSpeed() const;
    // A digit: stores the panel's units as the group with Ctrl, else recalls
    // the group, and recalled again centres the map on it.
    void RecallSelectionGroup(int group);

    // The handlers of the game screen's buttons (in_game_menu_bar.cpp).
    // A shown window is hidden; a hidden one is opened. Opening the goals or
    // the modifiers window hides the other.
    void ToggleGotoBox();
    void ToggleGoalsWindow();
    void ToggleModifiersWindow();
    void TogglePlansWindow();
    void TogglePlanDisplay();
    // The plans toggle shows frame 1 while plans lie on the map, else frame 2.
    void ShowPlanDisplayFrame();
    // The handler of the clicked map-mode button's mode.
    void OnMapModeButton(CButton* button);
    // The map-mode button of that number (1 to 16) shows as the chosen one.
    void UpdateMapModeButtons(int mode);

    // The map modes (in_game_map_modes.cpp; CMapModeSwitch says what each
    // does). The handler of a mode with a button (0 to 13, 18, 19).
    void RunMapModeHandler(int mode);
    // The mode without recolouring.
    void SetMapMode(int mode);
    void PushMapMode() override;
    void PopMapMode() override;
    // Deployment: the object's placements over the current mode; null goes back.
    void SetTargetObject(const CReferenceObject* object);
    CReferenceObject* GetTargetObject() const;
    void SetMapModeFifteen() override;
    // Theatre editing of the unit; null ends it and posts the picked provinces.
    void SetMapModeForObject(const CUnit* unit);
    void SetMapModeForSelection(bool on) override;
    // The Alt key started the theatre editing: letting it go ends it.
    void MarkTheatreEditingStartedByAlt();
    // A province picked on the map for the edited theatre.
    void AddTheatreProvince(int provinceId);
    void RefreshTheatreMapMode();
    // The mode is recomputed at the next frame when it is still shown.
    void RequestMapModeRefresh(int mode);
    void ZoomIn();
    void ZoomOut();
    // Opens the message log, or closes it; once per frame at most.
    void ToggleMessageLog();
    bool IsMessageLogOpen() const { return m_MessageLogOpen; }
    // The message log's rows again from the stored messages under the filter.
    void RefillMessageLog();
    // The frame's look at the log's category boxes: a changed box refills it.
    void UpdateMessageCategories();
    // The menu-bar chat window (in_game_chat_window.cpp) and the chat
    // lines over the map (in_game_chat_list.cpp).
    void OpenChatWindow();
    void CloseChatWindow();
    void SendChatMessage();
    void OnChatMessage(const CChatMessage& record);
    CChatRecipientRows* GetChatRecipients() const { return m_ChatRecipients.get(); }
    void ChatToAllies();
    void ChatToNone();
    void ChatToEnemies();
    void ChatToAll();
    // The in-game menu's buttons, by name (in_game_menu_actions.cpp).
    void OnMenuButton(CButton* button);
    // Opens the in-game menu, or steps back when it is open: from a
    // sub-screen to the main panel, from the main panel out of the menu. The
    // top bar's menu button and Escape pass false.
    void ToggleMenu(bool bringToFront);
    // Closes the open sub-screen of the menu, or the menu.
    void CloseMenuLevel(bool bringToFront);
    // Back to the map: the open country screen closes, then the menu.
    void ReturnToMap();
    void ReturnToMenuPanel();
    bool IsMenuOpen() const;
    // The keyboard and the windows that take it (in_game_keys.cpp). While a
    // popup or the menu is open it holds the keyboard: Return agrees to the
    // popup in front, Escape declines it or, without a popup, steps the menu
    // back one level, and every other key goes nowhere, the camera's arrow
    // keys included.
    bool IsKeyboardHeldByDialog() const;
    // The newest popup that is open and shown; null without one.
    COrvDialog* FindFrontDialog() const;
    // openAtFrameStart: only among the popups open as the frame began.
    COrvDialog* FindFrontDialog(bool openAtFrameStart) const;
    // The popups open as the frame began: a key pressed before this frame is
    // judged against them, never against a popup that the frame's commands
    // or hours opened and the player has not seen.
    void RememberOpenDialogs();
    // A screen that opens comes in front of the map, not of the popups: they
    // hold the keyboard, so they stay where the player sees them, in the
    // order they opened.
    void BringOpenDialogsToFront();
    // One keyboard event the GUI left, as the frame's map input takes it:
    // the dialog holding the keyboard, else the pause keys, the map's keys
    // and Escape.
    void HandleKey(SInputEvent& event);
    // The settings screen over the menu, built hidden with the small windows.
    void OpenSettingsScreen();
    bool IsSettingsScreenOpen() const;
    void CloseSettingsScreen();
    CIngameSettingsScreen* GetSettingsScreen() const { return m_SettingsScreen.get(); }
    bool IsMessageSettingsOpen() const;
    // The message settings panel of the in-game menu (in_game_message_settings.cpp).
    void OpenMessageSettings();
    void ShowMessageSettings();
    // Every type's settings back from the base file; the rows shown again.
    void ResetMessageSettings();
    // Writes the custom file and closes the panel's level of the menu.
    void CloseMessageSettings();
    void RebuildMessageSettingsMenu() override;
    // What the menu closes as it opens: the side bars, the selection and the
    // console; when it is not brought to the front also the country screen,
    // the statistics ledger (at the end of the frame) and the menus'
    // background.
    void ClearScreenForMenu(bool bringToFront);
    // The save window (save_game_window.h).
    void OpenSaveWindow();
    void OnSaveButton();
    // The game written to the path of the write folder. Afterwards the menu
    // is back on its main panel; a save that failed leaves it on the save
    // window, logged and with a notice on the screen.
    bool SaveGameTo(const std::string& path);
    // The menu and its save window made over the menu window (the game
    // screen's, when it is built); null before.
    void BuildMenu(CWindow* menuWindow, CGui& gui);
    CInGameMenu* GetMenu() const { return m_Menu.get(); }
    CSaveGameWindow* GetSaveWindow() const { return m_SaveWindow.get(); }
    // The multi-unit panel's disband button: asks before disbanding.
    void OpenDisbandAllConfirmation();
    // A disband command for each of the player's selected units that may be
    // disbanded; the selection is cleared.
    void DisbandSelectedUnits();
    void OnMultiUnitButton(CButton* button);
    void OnMultiUnitCheckBox(CCheckBox* box);
    void OnMessageCategoryChecked(CCheckBox* box);
    void OnMessageCategoryUnchecked(CCheckBox* box);
    void CloseUpgradeAllWindow();
    // The country screens and side bars made anew in their slots, the old
    // ones deleted first; entering a game does it.
    void RebuildCountryViews();
    // The console's reloads: the country screens and side bars made anew
    // from the interface definitions (the open screen open again); the
    // fronts' renderer, false without fronts; the command chain's renderer.
    void ReloadInterface();
    bool ReloadFrontRenderer();
    void ReloadHierarchyRenderer();
    // The country screens' skins and the top bar's skin of the player's
    // country.
    void ApplySkins();

    // The messages' side of the shell.
    // The message log takes the message over.
    void AddMessageToLog(std::unique_ptr<CMessage> message) override;
    CMessageLog* GetMessageLog() const { return m_MessageLog.get(); }
    // The message dialogs' action and place buttons: the screen the message
    // is about, or its place centred (false when it has none).
    bool HandleMessageCommand(CMessage& message) override;
    bool HandleMessagePopup(CMessage& message) override;
    // The tutorial pages' and the console's named commands on the game
    // screen (in_game_named_commands.cpp); an unknown name does nothing.
    void HandleNamedCommand(const std::string& name, const std::string& text, int first, int second) override;
    bool IsTutorialExclusive() const { return m_TutorialExclusive; }
    // The tooltip of a message popup's element: the election chart's slice
    // and the minister rows of a popup of style 3.
    STooltip GetMessageTooltip(const CGuiObject* element, const CMessage& message, const CWindow& window) const override;
    // The message's popup (CMessageDialog) in the window type, among the
    // updateables until it closes or the game is left; false without a GUI
    // or when the interface lacks the window type.
    bool ShowMessagePopup(const CMessage& message, const char* windowType,
                          std::function<bool(CMessage&)> callback) override;
    // The popups of messages that leave the game running that stand at most
    // at once, the newest one included.
    static constexpr std::size_t MAX_RUNNING_POPUPS = 3;
    // A message's text on the map at the province ("MessageMapText"), where
    // the map keeps on-map texts for it.
    void ShowMapText(CProvince& province, const std::string& text) override;
    // The province's allied-objective icon on the map.
    void ShowAlliedObjectiveMarker(CProvince& province, int flagCountry, int mode) override;
    void HideAlliedObjectiveMarker(CProvince& province) override;
    // Centres the map on the province.
    void CenterMapOn(CProvince& province) override;
    // Empties the selection and closes the orders tool.
    void ClearSelection() override;
    void SelectUnit(CUnit& unit) override;
    void ShowBattle(CCombat& battle) override;
    // Takes the unit out of the selection (its panel goes with it).
    void DeselectUnit(CUnit& unit) override;
    // The country's diplomatic state may have changed: the diplomacy screen
    // refreshes when it shows that country or the player's.
    void RefreshDiplomacyView(const CCountryTag& country) override;
    // The world changed at large (a peace): the open country screen, the
    // open side bars and the outliner refresh.
    void RefreshAllViews() override;
    // The map display is rebuilt once the staged setup releases it.
    void HoldDisplay(bool held) override;
    // A sound effect of the interface by its name ("diplomaticsuccess").
    void PlayInterfaceSound(const std::string& name) override;
    // The province is drawn again on the map: the display-state refresh
    // bit is raised and the province joins the refresh queue while it has
    // room (RequestProvinceRefresh).
    void RefreshProvinceOnMap(CProvince& province) override;
    // The province's name label on the map takes its new name and is laid
    // out again where the map holds it.
    void RelabelProvince(CProvince& province) override;
    // The province's underground marker shows its action (seen by the local
    // player) or hides.
    void RefreshUndergroundMarker(CProvince& province) override;
    // The open country screen is hidden and shown again; with nothing open
    // nothing happens.
    void RefreshCountryView(bool keepScroll) override;
    // The top bar's outliner makes its rows anew at its next refresh.
    void RequestOutlinerRebuild() override;
    void OpenLendLeaseWindow() override;

    // The player's map marks (in_game_map_marks.cpp). The fog of the
    // player's map worked out anew: on entering, every game hour, when the
    // console switches it and in the frame after an intelligence pass
    // redrew the player's view; only provinces that changed are redrawn.
    void RefreshProvinceDisplays() override;
    // The player's convoy routes in the supply and naval modes.
    const CConvoyArrows& GetConvoyArrows() const { return *m_ConvoyArrows; }
    CBattlePlanLayer& GetBattlePlanLayer() const { return *m_BattlePlanLayer; }
    // The battle plan window; none before the game is entered.
    CBattlePlanManager* GetBattlePlanManager() const { return m_BattlePlanManager.get(); }
    // The order-of-battle browser (in_game_order_of_battle.cpp): made as the
    // game is entered, after the single-unit panel's windows.
    COOBBrowser* GetOrderOfBattleBrowser() const override;
    void ToggleOrderOfBattleBrowser() override;
    // The player's convoys and lend-lease convoys whose routes are drawn.
    int CountConvoyArrows() const;
    // The frame's step of the routes: in the supply and naval modes they are
    // placed again when more convoys are due than were drawn at the last
    // placement or when the player's convoys changed; every other mode
    // removes them.
    void UpdateConvoyArrows();
    // The plans' marks of the player's units for the unit (null: none).
    void ShowMapObjectives(CUnit* unit) override;
    // While marks are shown, a plan of the player's changed by a command
    // shows them again for the selected unit.
    void RefreshPlanMarks(const CUnit& unit) override;
    const CPlanMarks& GetPlanMarks() const { return *m_PlanMarks; }
    // The frame's step of the plans' marks: shown anew whenever the first
    // selected object changes, for it when it is a unit.
    void FollowPlanMarksSelection();

    // A faction won: a scenario ends with its end-game window, a game
    // without one offers to end, once per game; a log line names the faction.
    void AnnounceVictory(const CFaction& faction, bool scenarioRuns) override;
    bool HasOfferedVictory() const { return m_VictoryOffered; }

    // A message callback: closes the open views and the selection, then
    // opens what the message is about. True in every case.
    bool GoToMessageSubject(CMessage& message) override;
    // A message callback: centres the map on the message's province; true.
    bool GoToMessageProvince(CMessage& message) override;

    // The country screens by number: their places in the shell's list.
    static constexpr int DIPLOMACY_SCREEN = 0;
    static constexpr int PRODUCTION_SCREEN = 1;
    static constexpr int TECHNOLOGY_SCREEN = 2;
    static constexpr int POLITICS_SCREEN = 3;
    static constexpr int INTELLIGENCE_SCREEN = 4;
    static constexpr int THEATRE_SCREEN = 5;
    static constexpr int COUNTRY_SCREEN_COUNT = 6;
    // The country screens and side bars (in_game_country_views.cpp). Opens
    // the country screen, or closes it when it is the one open; opening one
    // closes any other screen, the side bars and the selection, hides the
    // minimap and asks an open statistics ledger to close. A number outside
    // the list does nothing.
    virtual void ToggleCountryView(int screen);
    // The screen's close step and hide; the minimap comes back.
    void CloseCountryView(int screen);
    // Whether any country screen is open.
    virtual bool IsCountryViewOpen() const;
    // The screen of that number; null outside the list.
    CCountryView* GetCountryView(int screen) const;
    // The screen toggled last; 0 at start.
    int GetCurrentCountryView() const { return m_CurrentCountryView; }
    bool IsCountryViewRefreshRequested() const { return m_CountryViewRefreshRequested; }
    // The screen of the number as the list makes it: the bare base until the
    // screen's own class lands.
    virtual std::unique_ptr<CCountryView> MakeCountryView(int screen);
    // The side bars by number: provinces, armies, navies, air, battles,
    // deployment. At most one is open.
    static constexpr int PROVINCE_SIDE_BAR = 0;
    static constexpr int ARMY_SIDE_BAR = 1;
    static constexpr int NAVY_SIDE_BAR = 2;
    static constexpr int AIR_SIDE_BAR = 3;
    static constexpr int COMBAT_SIDE_BAR = 4;
    static constexpr int DEPLOYMENT_SIDE_BAR = 5;
    static constexpr int SIDE_BAR_COUNT = 6;
    // The top bar's buttons of the six side bars, in their order.
    static constexpr const char* SIDE_BAR_BUTTONS[SIDE_BAR_COUNT] = {
        "button_viewprovinces", "button_viewarmy", "button_viewnaval",
        "button_viewair",       "button_viewcombat", "button_viewdeploy"};
    // The side bar of the number as the list makes it: none until the side
    // bars land, and an empty slot ignores its toggle.
    virtual std::unique_ptr<CSideMenu> MakeSideBar(int index);
    CSideMenu* GetSideBar(int index) const;
    bool IsSideBarOpen() const;
    // Opens the side bar, or closes it when it is the one open (the
    // selection then stays).
    void ToggleSideBar(int index);
    // Every open side bar hidden; the browser and the single-unit panel
    // placed again.
    void CloseSideBars();
    // Each open side bar hidden, shown and refreshed again.
    void RefreshOpenSideBars();
    // The staged setup's deployment bar shown and refreshed, or hidden.
    void ShowDeploymentSideBar(bool show);
    // The next frame refreshes the open side bars.
    void RequestSideBarRefresh() { m_SideBarRefreshRequested = true; }
    // The top bar's side-bar buttons bound to ToggleSideBar on its window.
    void AttachSideBarButtons(CWindow* topBar);
    // The battle window over the map: the one of that combat opened (the
    // province window, the country screen and the menu level closing), the
    // open one closed first; the same id does nothing and 0 only closes.
    void OpenPanel(int combatId) override;
    ICombatPanel* GetOpenPanel() const { return m_CombatView.get(); }
    // The order dialog of the kind (COrdersView's numbers) for the unit and
    // province; one of that kind already open stays as it is, one of another
    // kind is closed first. A new air dialog gets the kept air settings.
    void OpenOrdersView(int kind, CUnit& unit, CProvince& province);
    // The open dialog deleted, an air dialog's settings kept first.
    void CloseOrdersView();
    COrdersView* GetOrdersView() const { return m_OrdersView.get(); }
    // The open order dialog's frame; closed once it answers false.
    void UpdateOrdersView();
    const SAirOrderSettings& GetAirOrderSettings() const { return m_AirOrderSettings; }
    // The map coloured for the air mission of the unit and its colour
    // textures refreshed (the water's with them in the modes that show it;
    // the fog of war stays as it is).
    void ShowAirMissionPreview(const CUnit& unit, const COrder& mission);
    // The battle window of the combat of that id (the one SetCombatView
    // asked for, else the first battle of the id); none for no battle.
    virtual std::unique_ptr<ICombatPanel> MakeCombatView(int combatId);
    // The battle window opened on the battle (the open one closed first),
    // or closed for none.
    void SetCombatView(CCombat* battle);
    // While a battle window is open the message log stands clear of it,
    // below it where the screen has room, else above it, else where it was
    // laid out; it goes back to its own place once the battle window closes.
    void PlaceMessageLog();
    // The battle the open window shows; null for none.
    const CCombat* GetCombatView() const;
    // The production screen opened afresh, on its build panel of the tab
    // (0 to 3); another tab leaves it as opened.
    void OpenProductionTab(int tab) override;
    // The technology screen's selected entry refreshed while it is open.
    void RefreshTechnologyView() override;
    // The diplomacy screen's parts refreshed while it is open and the
    // country is the player's or the one it shows; reset: the staged
    // setup's stage was undone, its faction sliders go back to 0. A country
    // that is none of the game's does nothing.
    void RefreshDiplomacyView(const CCountryTag& country, bool reset) override;
    // The menu background scaled to cover the viewport and shown.
    void ScaleMenuBackground();
    // The scale that covers the viewport with the picture: the larger of
    // the two ratios when above 1, else 1; 1 for a picture without size.
    static float GetCoverScale(int viewportWidth, int viewportHeight, int pictureWidth, int pictureHeight);
    // Back to the map: the side bars, the selection, the orders tool, then
    // the open country screen, or else the menu level and the ledger.
    void CloseAll();
    // The statistics ledger's remembered page and the request that deletes
    // it at the end of the frame.
    int GetLedgerPage() const { return m_LedgerPage; }
    bool IsLedgerCloseRequested() const { return m_CloseLedgerRequest; }
    // The open ledger's page, else the remembered page.
    virtual int GetStatisticsLedgerPage() const;
    // The province window shown for the province; an open ledger goes at
    // the end of the frame.
    void ShowProvinceWindow(CProvince& province);
    // The statistics ledger's tooltip while it is open, else the open
    // country screen's, else none.
    virtual STooltip GetScreenTooltip(const CGuiObject* element) const;
    // The statistics ledger: opened on its remembered page (a single-player
    // game pauses while it is open) or, when open, asked to close at the
    // end of the frame with its page remembered.
    virtual void ToggleStatisticsLedger();
    virtual bool HasStatisticsLedger() const { return m_StatisticsLedger != nullptr; }
    CStatisticsLedger* GetStatisticsLedger() const { return m_StatisticsLedger.get(); }
    // The top bar's ledger button: the province window and an open country
    // screen close first.
    void OnLedgerButton();
    // The ledger's close button: its page remembered, the ledger deleted at
    // the end of the frame.
    void CloseStatisticsLedger();
    // While the ledger is open: a cell's own tooltip, else the ledger's
    // element tooltips.
    STooltip GetLedgerTooltip(const CGuiObject* element) const;
    // The tooltip of the element under the mouse: the open panels first,
    // then by the element's name and tooltip scope, then the general rules;
    // anchored below the element.
    STooltip GetElementTooltip(const CGuiObject* element) const;
    // The last resort of the element tooltips: the top bar's elements, the
    // menu bar's, the speed buttons, categories and traits, then the open
    // dialog or screen; trimmed, except the top bar's.
    STooltip GetGeneralTooltip(const CGuiObject* element) const;
    // The element the tooltip routine was asked about last (compared only).
    const CGuiObject* GetHoveredElement() const { return m_HoveredElement; }
    // The selection as the multi-unit panel's buttons and tooltips see it
    // (in_game_selection_queries.cpp): the selected armies, fleets and air
    // units in selection order. Each list, when given, receives the units
    // counted, in that order.
    std::vector<CUnit*> GetSelectedUnits() const;
    // The selected armies carried by an air unit (byAir) or by a fleet
    // (byFleet).
    int CountCarriedSelection(std::vector<CUnit*>* list, bool byAir, bool byFleet) const;
    // The fleet or the air unit that could take every selected army, which
    // stand together in one land province with a base of that kind; null
    // for a single army.
    CUnit* FindFleetForSelection() const;
    CUnit* FindAirTransportForSelection() const;
    // The selected armies' transport weight in whole points.
    int GetSelectedTransportWeight() const;
    // The selected units, raising each given counter for every unit whose
    // prioritise, reinforce or upgrade flag is set.
    int CountSelectionFlags(int* prioritised, int* reinforced, int* upgraded) const;
    // The selected units of command level above 0.
    int CountDetachableSelection(std::vector<CUnit*>* list) const;
    // The units a higher headquarters would group: the selected units of
    // level above 0, or none when the lowest of them could not be put under
    // its superior's superior.
    int CollectHigherCommandUnits(std::vector<CUnit*>* list) const;
    // The player's regiments of the selected units that may be upgraded to a
    // type the player's country may still build; types receives each such
    // type index once, in the order first met.
    int CountUpgradableRegiments(std::vector<int>* types) const;
    // The unit whose row or single-unit panel holds the element; null.
    CUnit* FindUnitOfElement(const CGuiObject* element) const;

    // The multi-unit panel's orders to the player's selected units
    // (in_game_selection_orders.cpp): each posts unit commands in selection
    // order, which every machine checks and carries out alike.
    void LoadSelectionOnFleet();
    void LoadSelectionOnAir();
    void UnloadSelection();
    void CreateHigherHeadquarters();
    void DetachSelection();
    void ReorganiseSelection();
    void MergeSelection();
    void ReinforceSelection();
    // Every selected unit whose flag differs from the value is switched.
    void SetSelectionPrioritised(bool value);
    void SetSelectionReinforced(bool value);
    void SetSelectionUpgraded(bool value);
    // The upgrade-all window lists the types the selection's regiments may
    // be upgraded to and a last row (-1) that only closes it.
    void ToggleUpgradeAllWindow();
    // A row of the upgrade-all window: each upgradable regiment of the
    // selection whose type may become the type is upgraded to it. A type
    // outside the unit-type table does nothing.
    void UpgradeRegimentsToType(int type);

    // The unit-view rows (in_game_unit_views.cpp): one row per selected
    // unit, in selection order, added and removed as units join and leave
    // the selection.
    void OpenUnitView(CUnit& unit) override;
    void RemoveUnitView(CUnit& unit) override;
    // The unit model's picture in a builder's picture icon
    // (ship_model_picture.cpp).
    void ShowShipModel(CIcon* picture, const char* tagLetters, int countryIndex, const CSubUnit& subUnit) override;
    // Places the multi-unit panel beside the open side bar and lays its rows
    // out; the list, when given, receives the rows' units in row order.
    void LayoutMultiUnitList(std::vector<CUnit*>* list);
    // The wheel over the multi-unit panel's rows moves its slider while the
    // rows do not all fit; true when the event was used.
    bool ScrollMultiUnitList(SInputEvent& event, SMousePoint mouse);
    // The panel's left edge: the open side bar's width.
    int GetUnitPanelLeftEdge() const;
    // The first row shown and the number of rows laid out.
    int GetFirstShownUnitRow() const;
    // A message callback: toggles the technology screen; true.
    bool ToggleTechnologyScreen(CMessage& message) override;

    // What the rows of the selected unit's panel reach through the shell
    // (in_game_unit_panel_hooks.cpp). The identities of the sub-units whose
    // brigade view is open: a row appends one as it opens a view, and the
    // view takes it out as it closes.
    std::vector<CID>& GetOpenBrigadeViews() { return m_OpenBrigadeViews; }
    bool IsBrigadeViewOpen(const CID& subUnit) const;
    // The brigade view of the sub-unit, handed to the updateables.
    virtual void OpenBrigadeView(CSubUnit& subUnit);
    // The order-of-battle browser's pick-up of a unit, sub-unit or leader
    // for a drag; null ends the drag.
    virtual void PickUpForOrderOfBattle(CReferenceObject* object);
    // The choice of the unit's new parent, replacing the one open before.
    virtual void OpenAttachmentPanel(CUnit& unit);
    // The open country screen is made afresh at the next frame.
    virtual void RequestCountryViewRefresh();
    // The staged setup as the unit panel sees it: its deployment stage, and
    // the lock of the units' buttons once the player confirmed the stage;
    // whether the player's points pay for a headquarters and the text of
    // its cost. Outside the staged setup it is never in a stage, never
    // locked and every headquarters is paid.
    virtual bool IsSetupInDeploymentStage() const;
    virtual bool IsUnitPanelLocked() const;
    virtual bool CanAffordHeadquarters() const;
    virtual std::string GetHeadquartersCostText() const;
    // A Control key is held on the shell's keyboard; false without one.
    virtual bool IsControlKeyDown() const;
    // A Shift key is held on the shell's keyboard; false without one.
    virtual bool IsShiftKeyDown() const;
    // A battle's window is open.
    virtual bool IsCombatViewOpen() const;

    // The alert strip (in_game_alerts.cpp): made with a GUI, gone when the
    // game session ends. A press opens the screen of its kind, or selects
    // the next unit short of troops or supply.
    CAlertManager* GetAlertManager() const { return m_AlertManager.get(); }
    void ToggleAlert(const std::string& key) override;
    // Whether the order-of-battle browser stands open, as the alert presses
    // see it.
    virtual bool IsOrderOfBattleBrowserOpen() const;

    // The selected units' panels (selected_unit_panels.h): one unit panel
    // per selected unit and the single-unit panel; made with the game
    // screen, gone when the game is left; null before.
    CSelectedUnitPanels* GetSelectedUnitPanels() const { return m_UnitPanels.get(); }

protected:
    // Lays the text out in the tooltip box and answers the box's size.
    STooltipSize MeasureTooltip(const std::string& text) const override;

private:
    // The element tooltips' steps (in_game_tooltips.cpp).
    bool FindSmallWindowTooltip(const CGuiObject& element, STooltip& tooltip) const;
    STooltip FindElementTooltip(const CGuiObject& element) const;
    STooltip FindNamedTooltip(const CGuiObject& element) const;
    std::optional<STooltip> FindMultiUnitTooltip(const std::string& name) const;
    STooltip FindGeneralTooltip(const CGuiObject& element) const;
    bool IsMultiUnitPanelShown() const;
    // What the map modes read of the shell.
    CWindow* FindMapModeButtonWindow() const override;
    bool IsAltKeyDown() const override;
    void InitialiseMembers();
    void ShowTooltipBox();
    // Entering (in_game_enter.cpp).
    void OnEnterGamePhaseDone(EEnterGamePhase phase) override;
    void ReadUnitListLayout();
    void ResetMapModeForEntry();
    void ShowLoadingText(const char* key, bool nextPicture);
    void SetSoundEnabled(bool enabled);
    void EnterScreen();
    // The battles' status markers on the map, installed for the battles.
    void InstallBattleMarkers(CGraphicalMap& map);
    void UninstallBattleMarkers();
    // The fog follows an intelligence pass that ran outside the hour.
    void FollowIntelRedraws();
    void PlaceCameraForEntry();
    void StartComputerOpponents();
    void LogPhase(const char* text);
    // A machine that joined a running game takes it up while its host plays
    // on: between the steps of the take-up its session, which holds what
    // arrives, hears and answers the host, so that the host does not lose it
    // as silent.
    void KeepHoldingSessionAlive();
    void ListMusicFiles();
    void ResetMapRenderingOptions();

    // The frame's steps (in_game_frame.cpp).
    void MeasureFrameTime();
    // The staged setup's frame: its players, its country screens and its
    // bar; once the mode is over the top bar comes back.
    void UpdateStagedSetup();
    void FollowStagedSetupScreens(int stage);
    void FollowDeploymentScreens(bool open, int current);
    void FollowDeploymentQueue();
    // The staged setup's bar in place of the top bar.
    void BuildStagedSetupBar();
    void UpdateGameStateStatistics();
    void CheckEndDate();
    void UpdateMenuPanel();
    // False in the normal case; true while the input is dropped.
    void RecoverDevice();
    void UpdateBattlePlans();
    void AdvanceGameClock();
    void RunComputerOpponent();
    void RunFirstMultiplayerAIStep();
    void UpdateUnitPanelsAndMapInput();
    void UpdateSelectedUnitPanels();
    void HandleMapInput();
    void HandlePauseKey(const SInputEvent& event);
    // True when a dialog holds the keyboard; the event is then consumed.
    bool HandleDialogKey(SInputEvent& event);
    // Pause, or space typed.
    static bool IsPauseKey(const SInputEvent& event);
    void MakeRoomForPopup(const CMessageDialog& newcomer);
    void ConsumeSelectionChange();
    void UpdateOrderOfBattleBrowser();
    void MakeOrderOfBattleBrowser();
    void UpdateSelectionHighlight();
    void UpdateCamera();
    void EndFrameInput();
    void UpdateStatisticsLedger();
    void UpdateRightClickMenu();
    CRightClickMenu* GetRightClickMenu() const { return m_RightClickMenu.get(); }
    void UpdateMenuBarButtons();
    void ApplyDeferredSelection();
    void SwitchFullScreen();

    // The selected units of the player's country, and an order posted.
    std::vector<CUnit*> GetOwnSelectedUnits() const;
    void PostOrder(std::unique_ptr<CCommand> command);
    void PostForSelectedArmies(const std::function<std::unique_ptr<CCommand>(CArmy&)>& make);
    CUnit* FindTransportForSelection(bool naval) const;
    // The rows (in_game_unit_views.cpp).
    void LayoutUnitRows(std::vector<CUnit*>* list, int left);
    void ShowUnitCountText();
    void RemoveUnitViewsOf(const CSelectable& object);
    void UpdateMultiUnitElements();
    void TakeOverPendingSelection();

    // The multiplayer game's chat, made with its lobby (in_game_chat.cpp).
    void BuildLobbyChat();
    // Asks the host for the chat's state until it came, registers this
    // machine's player once it did, and keeps the player in the faction's
    // channel.
    void UpdateLobbyChat();
    // The frame's keys offered to the chat's window before the GUI's
    // dispatch; the ones it took leave the frame's events.
    void OfferChatKeys();
    void RemoveDepartedChatUsers(CSession& session);
    // The chat list's ageing, with the chat's observers and the recipient
    // rows kept up.
    void UpdateChatList();
    void RegisterChatObservers();
    void FollowChatRecipients();
    CListBox* FindChatList() const;
    CWindow* FindChatWindow() const;
    CEditBox* FindChatEdit() const;
    void DeleteMultiplayerShell();
    // A key for the chat's window: true when it took the key.
    bool HandleChatKey(SInputEvent& event);
    // The convoy routes on the map, and the autosaves.
    void PlaceConvoyArrows();
    void ClearMapArrows();
    void UpdateAutosave();
    void WriteDebugAutosave();
    void WriteRotatedAutosave();
    // The game written to the path of the write folder; false when it
    // cannot be, logged to the error log and told on the screen.
    bool WriteSaveGame(const std::string& path);
    // The notice that the save to the path failed.
    void ShowSaveFailed(const std::string& path);
    void FollowFrameTiming();
    void RefreshMapModes();
    void ChooseCursor();
    std::string ChooseSongForPlayer() const;
    // What leaving needs (in_game_leave.cpp).
    void OpenLeaveDialog(const char* key);
    void BuildEndGameWindow();
    void ShowEndGameWindow();
    bool IsPlayerDefeated() const;
    // In a game of several machines: this machine leaves its peers and plays
    // on a session of its own.
    void LeaveNetworkSession();
    // The chat, the session, the alerts, the music and the GUI's mouse
    // state go before the screen changes.
    void StopForLeaving();
    void DeleteInGameChat();
    // A multiplayer game's in-game lobby, made at the entry and shown.
    void BuildInGameLobby();
    void DeleteAlertManager();
    // The alert presses' unit cycle: the next unit of the player's country
    // after the one the first unit view shows that passes the test becomes
    // the selection, and the map centres on it.
    void SelectNextAlertUnit(bool (*test)(const CUnit&));
    // The right-click menu (in_game_right_click.cpp): opened over the
    // hovered province, closed by a left release that ends a drag.
    void HideRightClickMenu();
    void OpenRightClickMenu();
    void BuildRightClickMenu();
    void LayoutUnitPanels();
    void PlaceOrderOfBattleBrowser();
    void PlaceSingleUnitPanel();
    bool IsStatisticsLedgerOpen() const;
    // The country screens' and side bars' steps of the frame.
    void UpdateCombatView();
    void UpdateSideBarsAndCountryView();
    // A shown reorganisation window whose units part or go closes.
    void UpdateReorganiseWindow();
    void HideMenuBackground();
    void ShowMinimap(bool shown);
    // An open ledger keeps its page and goes at the end of the frame.
    void RequestLedgerClose();
    void OnSideBarButton(CButton* button);
    // The open, shown order dialog takes the map click that would give the
    // selected units a target.
    bool OrdersToolTakesProvince(CProvince& province, bool queued);
    // The first selected unit's target calls for an order dialog: it is opened.
    bool OpenOrdersViewFor(CProvince& province);
    bool IsConsoleOpen() const;
    void BrowseConsoleHistory(bool older);
    void ToggleConsole();

    // The map input (in_game_map_input.cpp, in_game_keys.cpp).
    void PickHoveredObject();
    // True when the event ends the frame's input (a unit was deployed).
    bool HandleMapMouse(SInputEvent& event);
    bool HandleLeftRelease();
    bool HandleClick();
    void HandleRightRelease();
    void SelectInBox();
    void PickTheatreProvincesInBox(float left, float top, float right, float bottom);
    void SelectSubordinates(CUnit& unit);
    bool TryDeployAtHoveredProvince();
    void EmptySelectionForReplacement();
    bool PanelShowsUnits() const;
    void FinishMapEvent(SInputEvent& event);
    void HandleMapKey(SInputEvent& event);
    void HandleEscape(SInputEvent& event);
    const CUnit* FindTheatreToEditWithAlt() const;
    void StoreSelectionGroup(int group);
    void SelectGroup(int group);
    void PlayClickSound() const;

    CGraphics* m_Graphics = nullptr;
    CGui* m_Gui = nullptr;
    COrvApplication* m_Application = nullptr;
    std::unique_ptr<SConnectRequest> m_ConnectRequest;
    std::unique_ptr<C3dObjectGroup> m_RootWindow;
    std::unique_ptr<CMapModeSwitch> m_MapModes;
    std::vector<std::string> m_MusicFiles;
    std::vector<int> m_CategoryFilter;
    std::unique_ptr<CMessageLog> m_MessageLog;
    // Set by the tutorial's "exclusive": the camera stays locked until cleared.
    bool m_TutorialExclusive = false;
    std::unique_ptr<CTutorialShell> m_TutorialShell;
    std::unique_ptr<CTutorial> m_Tutorial;
    SGameViewport m_Viewport;
    bool m_LostDeviceRegistered = false;
    CReloadDispatcher m_MenuBarReload;
    CGuiTextBox* m_TooltipTextBox = nullptr;
    std::unique_ptr<CInGameScreen> m_Screen;
    std::unique_ptr<CRightClickMenu> m_RightClickMenu;
    // What the menu is for: a province (by id, 0 for none) or an element.
    int m_MenuProvinceId = 0;
    const CGuiObject* m_MenuElement = nullptr;
    // Made over the screen's menu window and let go before it.
    std::unique_ptr<CInGameMenu> m_Menu;
    std::unique_ptr<CSaveGameWindow> m_SaveWindow;
    std::unique_ptr<CTopBar> m_TopBar;
    std::unique_ptr<CCgmBar> m_SetupBar;
    std::unique_ptr<CTriggeredModifiersView> m_ModifiersView;
    std::unique_ptr<CVictoryConditionsView> m_GoalsView;
    std::unique_ptr<CStatisticsLedger> m_StatisticsLedger;
    // Whether the game was paused when the ledger opened.
    bool m_LedgerWasPaused = true;
    std::unique_ptr<CIngameSettingsScreen> m_SettingsScreen;
    std::unique_ptr<CGotoBox> m_GotoBox;
    std::unique_ptr<CDiploIconStrip> m_DiploIcons;
    std::unique_ptr<CProvinceView> m_ProvinceView;
    std::unique_ptr<CSelectedUnitPanels> m_UnitPanels;
    std::unique_ptr<CUnitAttachmentPanel> m_AttachmentPanel;
    std::unique_ptr<CReorgPanel> m_ReorgPanel;
    std::unique_ptr<CAlertManager> m_AlertManager;
    // The battles' status markers and the selection a going battle clears;
    // installed for the battles while the shell has a map.
    std::unique_ptr<CBattleStatusMarkers> m_BattleMarkers;
    SUnitListLayout m_UnitListLayout;
    std::string m_AppliedSkin;
    bool m_MessageLogOpen = false;
    // The log's own place while PlaceMessageLog has moved it.
    std::int16_t m_MessageLogHomeX = 0;
    std::int16_t m_MessageLogHomeY = 0;
    bool m_MessageLogMoved = false;
    // Set by the full constructor: the first entry takes the game up.
    bool m_TakesUpGame = false;
    // The time log's reference: the engine time of the previous timing line.
    double m_PhaseStart = 0.0;

    // The frame.
    float m_FrameStamp = 0.0f;
    std::vector<const COrvDialog*> m_OpenDialogsAtFrameStart;
    float m_FrameTime = 0.0f;
    float m_ClockStamp = 0.0f;
    std::vector<SInputEvent> m_InputEvents;
    bool m_DeviceReady = true;
    bool m_DeviceWasReset = false;
    int m_RecoveryCountdown = 0;
    bool m_SavedCameraLock = false;
    bool m_CameraLockSaved = false;
    bool m_FirstAIStepDone = false;
    bool m_CloseLedgerRequest = false;
    bool m_QuitRequest = false;
    bool m_GameOverRequest = false;
    bool m_BackToMenuRequest = false;
    bool m_DefeatTestSuppressed = false;
    CWindow* m_EndGameWindow = nullptr;
    // The winners' icon the window shows; empty for a lost game.
    std::string m_EndGameWonIcon;
    CButtonObserverGlue<CInGameIdler> m_EndGameGlue{this};
    CPictureRequest m_Screenshot;
    CPictureRequest m_MapLook;
    CUnit* m_HoveredUnit = nullptr;
    mutable const CGuiObject* m_HoveredElement = nullptr;
    CSelectable* m_HoveredObject = nullptr;
    CProvince* m_HoveredProvince = nullptr;
    int m_LastRecalledGroup = -1;
    bool m_LogToggledThisFrame = false;
    bool m_MessageRowsAdded = false;

    // The pause.
    bool m_Paused = false;
    bool m_WasUnpaused = false;
    bool m_ForcedPause = false;
    std::string m_PauseRequester;
    double m_PauseTime = 0.0;
    int m_PauseHold = 0;

    // The selection.
    CSelection m_Selection;
    bool m_ClearingSelection = false;
    bool m_SelectingInBox = false;
    bool m_SelectionChanged = false;
    std::vector<CSelectable*> m_RememberedObjects;
    std::vector<CSelectable*> m_ObjectsToSelect;
    std::vector<const void*> m_Noticed;
    std::vector<CID> m_OpenBrigadeViews;
    bool m_AutosaveRequest = false;
    bool m_AutosaveNotice = false;

    bool m_VictoryOffered = false;
    // The set-pause of the game over went out and the game has not been
    // seen paused since.
    bool m_EndPausePosted = false;
    std::unique_ptr<CGameRoom> m_JoinedRoom;
    std::unique_ptr<IHotJoinLobby> m_HotJoinLobby;
    // The multi-channel chat of a multiplayer game, the faction channel it
    // last joined and when it last asked the host for its state.
    std::unique_ptr<CChannelChat> m_LobbyChat;
    // Declared after the chat it shows, so that it goes first.
    std::unique_ptr<CChatWindow> m_ChatWindow;
    int m_ChatFactionChannel = -1;
    double m_ChatSyncAsked = 0.0;
    // The chat users whose departure this host posted.
    std::set<int> m_ChatUsersRemoved;
    // The multiplayer handler, the chat list's observers and when it last
    // changed, and the chat window's recipient rows.
    std::unique_ptr<CMultiplayerHandler> m_MultiplayerHandler;
    std::unique_ptr<CInGameChatFeed> m_ChatFeed;
    double m_LastChatTime = 0.0;
    std::unique_ptr<CChatRecipientRows> m_ChatRecipients;

    // The rendering pass (in_game_render.cpp).
    void Render();
    void HoldForDeviceLoss();
    void DrawMap(CGraphicalMap& map);
    void DrawMapMarkers(CGraphicalMap& map);
    void DrawDragBox();
    void DrawDebugText();
    void DrawProfilingText();
    void DrawNotices();
    // Logs the notices of this frame that the last frame did not draw, and
    // the pause's notice once as it comes up.
    void LogNewNotices(const std::vector<std::string>& pause);
    // The overlay font, or null with one log line for the shell.
    CFont* FindOverlayFont();
    SFrameCounts CountFrameObjects() const;
    // The map point under the mouse.
    bool PickMousePoint(float& mapX, float& mapZ) const;

    CFrameTimings m_FrameTimings;
    std::array<float, TIMING_COUNT> m_FrameSeconds{};
    CFrameNotices m_FrameNotices;
    std::vector<std::string> m_ShownNotices;
    // The notices drawn in the last frame, and whether the pause notice
    // standing now was logged: each is logged when it comes up, not every
    // frame it stands.
    std::vector<std::string> m_LoggedNotices;
    bool m_PauseNoticeLogged = false;
    // Engine time at the end of the previous pass.
    double m_RenderEndStamp = 0.0;
    bool m_RenderStamped = false;
    bool m_ScreenshotNotice = false;
    bool m_MapSavedNotice = false;
    bool m_OverlayFontReported = false;
    bool m_DragInProgress = false;
    SVector3 m_DragAnchor{};
    std::unique_ptr<CLineDrawer> m_DragLine;

    // The selection's marker on the map (in_game_selection_marker.cpp): made
    // again whenever the first selected object, its place or its path
    // changes.
    void DrawSelectionMarker(const CMapCamera& camera);
    std::unique_ptr<CMapSelection> m_SelectionMarker;
    CID m_MarkedUnit;
    int m_MarkedProvince = 0;
    std::vector<int> m_MarkedPath;

    // The player's map marks: the fog and the convoy routes.
    std::unique_ptr<CPlayerFog> m_PlayerFog;
    std::unique_ptr<CConvoyArrows> m_ConvoyArrows;
    std::unique_ptr<CPlanMarks> m_PlanMarks;
    // The selected unit the plans' marks were last shown for (none when
    // they were shown for nothing).
    CID m_PlanMarksUnit;
    std::unique_ptr<CBattlePlanLayer> m_BattlePlanLayer;
    // Gone before the layer it tells what to draw.
    std::unique_ptr<CBattlePlanManager> m_BattlePlanManager;
    std::unique_ptr<COrderOfBattleShell> m_OrderOfBattle;

    // The country screens and side bars, in their numbers' order; a side-bar
    // slot is empty until its bar exists.
    std::vector<std::unique_ptr<CCountryView>> m_CountryViews;
    int m_CurrentCountryView = 0;
    bool m_CountryViewRefreshRequested = false;
    std::vector<std::unique_ptr<CSideMenu>> m_SideBars;
    bool m_SideBarRefreshRequested = false;
    CButtonObserverGlue<CInGameIdler> m_SideBarGlue{this};
    std::unique_ptr<ICombatPanel> m_CombatView;
    // The battle SetCombatView opens, while it does.
    CCombat* m_RequestedBattle = nullptr;
    SAirOrderSettings m_AirOrderSettings;
    // Declared late: deleted before the map modes it may give back.
    std::unique_ptr<COrdersView> m_OrdersView;
    int m_LedgerPage = 0;
};
