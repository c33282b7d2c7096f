#pragma once
// The game's idler base: the front end, the in-game view and the other modes
// of the game derive from it. Commands reach the current view through it and
// ask it for what belongs to the screen (pause, speed, the start of a game,
// the lobby); a view that does not offer an operation ignores the call.

#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "input/mouse.h"
#include "map/province_tooltip.h"
#include "persistence/country_tag.h"
#include "platform/idler.h"

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

class CBookmark;
class CClock;
class CDiplomacyDialog;
class CEvent;
class CEventScope;
class CGui;
class CGuiObject;
class CHumanPlayer;
class CMessage;
class COOBBrowser;
class CProvince;
class CScenario;
class CSelectable;
class CSession;
class CSubUnit;
class CUnit;
class CWindow;
class CUpdateable;
class CIcon;

// One entry of the idler's list of updateables.
struct SUpdateableNode
{
    CUpdateable* m_Updateable = nullptr;
    bool m_RemovalPending = false;
};

// The part of the screen the game view draws into, in pixels.
struct SGameViewport
{
    int m_Left = 0;
    int m_Top = 0;
    int m_Width = 0;
    int m_Height = 0;
};

// What the mouse tooltip shows: the text box's text, place and visibility.
struct STooltipBox
{
    std::string m_Text;
    bool m_Shown = false;
    int m_X = 0;
    int m_Y = 0;
};

// The laid-out size of a tooltip text, in pixels.
struct STooltipSize
{
    int m_Width = 0;
    int m_Height = 0;
};

class COrvIdler : public CIdler, public CPlayerScreen, public ISessionHolder
{
public:
    static constexpr int MAX_QUEUED_REFRESHES = 110;
    // The action of the queued mouse event that a button or the wheel was used.
    static constexpr int MOUSE_ACTIVITY_ACTION = 2;
    // Laid between the tooltip's texts once the mouse has rested.
    static constexpr const char* TOOLTIP_SEPARATOR = "\n--------------";
    // The interface type of the tooltip box.
    static constexpr const char* TOOLTIP_TYPE = "ToolTip";
    // How long, in seconds, the mouse must rest before the tooltip shows its
    // second and third texts.
    static constexpr double TOOLTIP_REST_SECONDS = 1.0;

    // Gives the simulation's doors the look-up of the application's current
    // view, which they answer when nothing is installed.
    COrvIdler();
    COrvIdler(const COrvIdler&) = delete;
    COrvIdler& operator=(const COrvIdler&) = delete;
    // Deletes the updateables still held.
    ~COrvIdler() override;

    // The installed view when there is one; otherwise the application's
    // current idler when it is a game view; otherwise a view that ignores
    // every call and has no session.
    static COrvIdler& GetCurrent();
    // Installs the view that GetCurrent answers (null removes it); not owned.
    // It is the player's screen and the holder of the session that the
    // simulation's doors answer, too.
    static void SetCurrent(COrvIdler* view);
    static COrvIdler* GetInstalled();

    // The session the view's commands are posted to; null when it has none.
    CSession* GetSession() const override { return m_Session; }
    void SetSession(CSession* session) { m_Session = session; }

    bool IsPaused() const override { return false; }
    // True only for the front end.
    virtual bool IsFrontEnd() const { return false; }
    // A game of several machines; the connection to the host was lost. Both
    // answer from the view's session (false without one).
    bool IsMultiplayer() const override;
    bool IsHostLost() const override;
    // A machine falls too far behind: pause the game, or lower the speed.
    void RequestLagPause() override;
    void RequestLowerSpeed() override;
    void StartGame() override;
    void LobbyStartGame() override;
    void SelectScenario(const CScenario& scenario) override;
    // The host chose the start bookmark; the game setup screen shows it.
    void SelectBookmark(const CBookmark& bookmark) override;
    void ClearBookmark() override;
    void ReopenLobby() override;
    // An autosave starts (true) or has ended.
    void Autosave(bool start) override;
    // The top panel shows the player's country again at its next frame.
    void RefreshTopPanel() override;

    // The game clock's hooks, called by the hourly tick after the hour's
    // updates: the hour, and a new day, month or year.
    void OnHourPassed() override;
    void OnDayPassed() override;
    void OnMonthPassed() override;
    void OnYearPassed() override;
    // Opens an information dialog of the interface type with the localised
    // title and description of the two text keys, kept and updated by the
    // view until it closes.
    void ShowInfoDialog(const std::string& interfaceType, const std::string& titleKey,
                                const std::string& descriptionKey) override;
    // An answer dialog of a proposal to the local player; the base has no
    // strip to park it in and deletes it unanswered.
    virtual void AddDiplomaticProposal(CDiplomacyDialog* dialog, int stripType, const CCountryTag& actor);
    // The interface the view's dialogs are built from; the base has none and
    // shows no dialog.
    virtual CGui* GetGui() const { return nullptr; }

    // The event windows of the local player: whether one is open for the
    // event, and opening one for the event in the scope. The base opens none
    // (the answer is false): the player's events are then answered by the
    // options' AI chances.
    bool IsEventWindowOpen(const CEvent& event) const override;
    bool OpenEventWindow(const CEvent& event, const CEventScope& scope) override;

    // The frame pass: updates the updateables, deletes the finished ones and
    // opens the answer dialogs of the proposals waiting for the local player.
    void Update(bool frame) override;
    // Keeps the two devices (not owned).
    void Init(CMouse* mouse, CKeyboard* keyboard) override;
    // Hides the mouse tooltip.
    void Enter() override;
    // Hides the mouse tooltip and deletes every updateable.
    void Leave() override;

    // The updateables. The idler takes the object over; adding one it already
    // holds answers that object's node.
    SUpdateableNode* AddUpdateable(CUpdateable* updateable);
    const std::list<SUpdateableNode>& GetUpdateables() const { return m_Updateables; }
    // The tooltip of the first updateable that owns the element; an empty
    // record when none does.
    STooltip GetUpdateableTooltip(const CGuiObject* element) const;

    // Raises the bits in the refresh flags and queues the province: a
    // positive id while the queue holds fewer than MAX_QUEUED_REFRESHES ids,
    // REFRESH_ALL at the front. Other ids change only the flags.
    void RequestProvinceRefresh(int provinceId, std::uint32_t bits) override;
    std::uint32_t GetRefreshFlags() const { return m_RefreshFlags; }
    const std::deque<int>& GetRefreshQueue() const { return m_RefreshQueue; }
    // Empties the queue and clears the flags, once the refresh is done.
    void ClearProvinceRefreshes();

    // The per-frame step of the mouse tooltip: follows the mouse, shows the
    // second and third texts once it has rested, hides a blank tooltip and
    // keeps the box inside the viewport on the right and at the bottom.
    void UpdateTooltip();
    const STooltipBox& GetTooltipBox() const { return m_TooltipBox; }
    // The clock the tooltip measures rest with (not owned; null: time stands
    // at 0 and the extra texts never show).
    void SetTimer(const CClock* timer) { m_Timer = timer; }
    virtual const CClock* GetTimer() const { return m_Timer; }

    // What lies under the mouse; the base has nothing there.
    virtual STooltip GetTooltip() const { return STooltip(); }
    // The view the game is drawn into; an empty one leaves the tooltip where
    // the mouse puts it.
    virtual SGameViewport GetViewport() const { return SGameViewport(); }
    // Whether the current game is played by several machines: kept in the
    // game state (made when there is none) and by the idler.
    void SetMultiplayer(bool multiplayer);
    bool IsMultiplayerGame() const { return m_MultiplayerGame; }
    // The local player's country: the game state's local tag.
    virtual CCountryTag GetPlayerTag() const;

    // The screen's operations; the base does nothing and answers as a view
    // without that screen.
    virtual void ShowProvinceById(int provinceId);
    virtual void ShowProvince(CProvince& province);
    virtual void CloseProvinceView();
    virtual void RefreshProvinceView();
    virtual void IncreaseSpeed();
    virtual void DecreaseSpeed();
    virtual void TogglePause();
    // Starts the next music track and answers its name; empty for none.
    virtual std::string PlayNextSong();
    // True when the message has been taken care of.
    virtual bool AddMessage(CMessage& message);
    virtual void AddToSelection(CSelectable& selectable);
    virtual bool CanAddToSelection(const CSelectable& selectable) const;
    virtual void RemoveFromSelection(CSelectable& selectable);
    virtual bool HasSelectedKindZero() const { return false; }
    virtual CProvince* GetSelectedProvince() const { return nullptr; }
    virtual CSelectable* GetSelectedObject() const { return nullptr; }
    // -1: the view has no selection.
    virtual int GetSelectionCount() const { return -1; }
    virtual void OpenReorganiseWindow();
    virtual void CloseReorganiseWindow();
    // A unit joined the selection and gets its row in the unit panels; a
    // unit left it and its rows go. Screens without unit panels ignore both.
    virtual void OpenUnitView(CUnit& unit);
    virtual void RemoveUnitView(CUnit& unit);
    // The production screen's builders show the model the sub-unit will
    // have in their picture window: the country's own picture of the
    // nearest historical model, else the generic one, else the type's
    // default picture. Without a picture file the window keeps what it
    // showed.
    virtual void ShowShipModel(CIcon* picture, const char* tagLetters, int countryIndex, const CSubUnit& subUnit);
    // The unit under the mouse in this frame; null for none.
    virtual CUnit* GetHoveredUnit() const { return nullptr; }
    // Opens the view of the combat of that id.
    virtual void OpenPanel(int combatId);
    virtual void RefreshLedger();
    virtual void CentreOnProvinceById(int provinceId);
    virtual void CentreOnProvince(CProvince& province);
    virtual void RefreshProvinceDisplays();
    // The map's marks of the plans (objectives, their labels, fronts and
    // axes): every mark goes, then, for a unit of the player under a plan,
    // those of all the player's planned units show, the unit's own set
    // apart; null leaves none.
    virtual void ShowMapObjectives(CUnit* unit);
    void ShowUnitObjectives(CUnit* unit) { ShowMapObjectives(unit); }
    bool IsGameRunning() const override { return true; }
    virtual bool IsSessionLive() const { return false; }
    virtual void StartMultiplayerHandler();
    // A pause request of the named player (forced: the keeper of time's),
    // from a pause command executed on every machine.
    void PauseWithText(bool forced, const std::string& requester) override;
    virtual void Unpause();
    virtual bool WasUnpaused() const { return false; }
    virtual void RequestQuit();
    virtual void RequestEndOfGameScreen();
    virtual void OfferResignAtEndDate();
    virtual void EndGame();
    virtual bool HandleMessageCommand(CMessage& message);
    virtual bool HandleMessagePopup(CMessage& message);
    virtual void ToggleAlert(const std::string& name);
    virtual void HandleNamedCommand(const std::string& name, const std::string& text, int first, int second);
    // A message popup's question for its element's tooltip; none here.
    virtual STooltip GetMessageTooltip(const CGuiObject* element, const CMessage& message, const CWindow& window) const;
    virtual int GetMapMode() const { return 1; }
    virtual void PushMapMode();
    virtual void PopMapMode();
    virtual void SetMapModeFifteen();
    virtual void SetMapModeForSelection(bool on);
    virtual void StartTutorial(bool start, int chapter);
    virtual bool IsTutorialRunning() const { return false; }
    virtual void SetAutosaveRequest(bool on);
    virtual void ToggleCurrentCountryView();
    virtual void RefreshTechnologyView();
    virtual void OpenProductionTab(int tab);
    virtual void ToggleOrderOfBattleBrowser();
    // The order-of-battle browser of the running game; none outside one.
    virtual COOBBrowser* GetOrderOfBattleBrowser() const { return nullptr; }
    virtual void UpdateHotJoinLobby();
    // The message settings menu's rows show the types' settings again (the
    // in-game shell's menu; other modes have none).
    virtual void RebuildMessageSettingsMenu() {}
    // Where the mouse is; the origin without a mouse.
    virtual SMousePoint GetMousePosition() const;

protected:
    CMouse* GetMouse() const { return m_Mouse; }
    // The frame's poll appended to the queued input (the mouse's move and
    // activity events, then the keyboard's turn) and the queue taken whole:
    // dispatching it may end the mode that holds it.
    std::vector<SInputEvent> TakeFrameInput(std::vector<SInputEvent>& queued) const;
    CKeyboard* GetKeyboard() const { return m_Keyboard; }
    // The size the tooltip box takes for the text once laid out. The base has
    // no text box to lay it out in: 0 by 0.
    virtual STooltipSize MeasureTooltip(const std::string& text) const;
    // The local player's settings that the proposal pass reads: the first
    // status word (the pass stops while it is 1) and whether trade proposals
    // are held back. The player record keeps neither yet: 0 and false.
    virtual int GetPlayerStatusWord(const CHumanPlayer& player) const;
    virtual bool HoldsTradeProposals(const CHumanPlayer& player) const;

private:
    void UpdateUpdateables();
    void DeleteFinished(const std::vector<CUpdateable*>& finished);
    void DeleteAllUpdateables();
    void OpenPendingProposals();
    void HideTooltip();
    std::string ComposeTooltipText(const STooltip& tooltip, bool rested) const;
    double GetClockSeconds() const;

    CSession* m_Session = nullptr;
    CMouse* m_Mouse = nullptr;
    CKeyboard* m_Keyboard = nullptr;
    const CClock* m_Timer = nullptr;
    bool m_MultiplayerGame = false;
    std::list<SUpdateableNode> m_Updateables;
    std::uint32_t m_RefreshFlags = 0;
    std::deque<int> m_RefreshQueue;
    STooltipBox m_TooltipBox;
    STooltipSize m_TooltipSize;
    int m_LastMouseX = 0;
    int m_LastMouseY = 0;
    double m_LastMovementSeconds = 0.0;
};
