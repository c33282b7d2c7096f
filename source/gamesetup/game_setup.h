#pragma once
// CGameSetup: the front end's last screen before a game starts. On it the
// player chooses a start (a bookmark, a staged-setup bookmark, a scenario or
// a saved game) and a nation, alone or with the other players of a network
// session, reads and writes the setup chat and presses play. Every choice is
// posted as a command and takes effect when the command executes on every
// machine, in single player too; the screen shows what the commands did.
//
// The screen drives the front end's "lobby" window. Its start lists are in
// game_setup_lists.cpp, the nation shields and panel in
// game_setup_nation.cpp, the players, chat and network notices in
// game_setup_players.cpp.

#include "commands/chat_buffer.h"
#include "commands/lobby_interface.h"
#include "frontend/front_end_view.h"
#include "gamesetup/option_record.h"
#include "gamesetup/save_holders.h"
#include "gamestate/human_player.h"
#include "gui/observers.h"
#include "gui/reloadable.h"
#include "net/session.h"
#include "persistence/country_tag.h"
#include "rules/date.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CButton;
class CByteBuffer;
class CChatMessage;
class CCheckBox;
class CClock;
class CFrontEnd;
class CGui;
class CGuiObject;
class CHumanItem;
class CIcon;
class CLargefileHandler;
class CLargefileHandlerInterface;
class CListBox;
class CMetaserverInterface;
class CProvince;
class CScenario;
class CSelectVictoryConditionsView;
class CWindow;
struct SPlayerStanding;

class CGameSetup : public CFrontEndView,
                   public CSessionInfoObserver,
                   public CLobbyInterface,
                   public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "lobby";
    static constexpr const char* OPTIONS_FILE = "interface/options.gui";
    static constexpr const char* LOG_SOURCE = "gamesetup";
    // The setup chat's identity on every machine.
    static constexpr CID CHAT_ID{28, 37};
    // Both the most lines the chat buffer keeps and the most rows of the log.
    static constexpr int CHAT_ROW_LIMIT = 100;
    static constexpr int CHAT_TEXT_MARGIN = 10;
    static constexpr int CHAT_LAYOUT_HEIGHT = 2000;
    static constexpr const char* CHAT_ROW_TYPE = "lobby_chat_text";
    static constexpr const char* CHAT_ROW_TEXT = "messagelogtext";
    // The section sign of Windows-1252, which opens a colour code.
    static constexpr char COLOUR_CODE = '\xA7';
    static constexpr int CURSOR_NORMAL = 0;
    static constexpr int CURSOR_BUSY = 1;
    // The map-rendering values of the screen (not saved).
    static constexpr int MAP_LAYER_MASK = 65434;
    static constexpr int MAP_LAYER_SELECTOR = 2;
    static constexpr int DISCONNECT_TIMEOUT_MS = 3000;
    static constexpr const char* PORTRAIT_FOLDER = "gfx/pictures/portraits/";
    static constexpr const char* EMPTY_PORTRAIT_SPRITE = "GFX_empty_position";
    static constexpr const char* SHIELD_TYPE = "shield";
    static constexpr const char* LAUNCH_SESSION_NAME = "Launch";

    // The window is the front end's "lobby" window, or null (no GUI).
    CGameSetup(CFrontEnd& frontEnd, CWindow* window);
    ~CGameSetup() override;
    CGameSetup(const CGameSetup&) = delete;
    CGameSetup& operator=(const CGameSetup&) = delete;

    // The screen protocol.
    void Reset() override;
    void Enter() override;
    void Show() override;
    void Hide() override;
    void Update() override;
    void OnProvinceClicked(CProvince& province) override { OnCountryClicked(province); }
    STooltip GetTooltip(const CGuiObject* element) const override;
    void SelectBookmark(const CBookmark& bookmark) override { OnBookmarkSelected(bookmark); }
    void SelectScenario(const CScenario& scenario) override { OnScenarioSelected(scenario); }
    std::string GetStartName() const override;
    void ClearStart() override { OnStartCleared(); }
    bool Reload() override;
    // While play may not start the screen keeps its frame and answers false;
    // then it launches.
    bool PrepareLaunch() override;

    // The setup commands' side, on every machine.
    void OnPlayerAdded(const std::string& name, int playerId) override;
    void OnPlayerRemoved(const std::string& name, int playerId) override;
    void OnPlayerChanged(const CHumanPlayer& player) override;
    void Reset(bool clear, const COrvDate& date) override { ResetGame(clear, date); }
    void OnOptionsChanged() override { RefreshOptions(); }
    void OnSaveLoaded(int playerId, bool loaded, std::int32_t checksum) override;
    void OnGameLaunched() override;
    // The network notices.
    void OnSessionChanged(int event) override;

    // The start.
    void SelectDefaultStart();
    void OnBookmarkSelected(const CBookmark& bookmark);
    void OnScenarioSelected(const CScenario& scenario);
    void OnStartCleared();
    // Whether play may start; the reason (rendered) when it may not and the
    // test knows why.
    bool CanStart(std::string* reason = nullptr) const;
    // The text of the play button's tooltip.
    std::string GetPlayTooltip() const;
    void JoinSession();

    // The nation.
    void OnCountryClicked(CProvince& province);
    void OnShieldClicked(CButton* shield);
    void UpdateWorldYear();
    void RefreshNationPanel();

    // The start lists.
    void OnNewGameTab();
    void OnCgmTab();
    void OnScenarioTab();
    void OnSavedGameTab();
    void OnSaveGameChecked(CCheckBox* box);
    void SendSelectedSave();
    void ResetGame(bool clear, const COrvDate& date);

    // The saved-game transfer (game_setup_transfer.cpp): the host's rows
    // hear how far their players are; a client is offered the host's save.
    static constexpr const char* RECEIVED_SAVE_NAME = "UNNAMED_SESSION";
    void OnTransferProgress(int playerId, float fraction, bool done);
    void OnTransferStarted(std::unique_ptr<CLargefileHandler> receiver);
    bool IsTransferDone() const { return m_TransferDone; }
    bool IsUsingLocalSave() const { return m_UseLocalSave; }
    const CLargefileHandler* GetSaveReceiver() const { return m_SaveReceiver.get(); }
    // Who holds the saved game chosen for the start.
    const CSaveHolders& GetSaveHolders() const { return m_SaveHolders; }

    // The options (game_setup_options.cpp).
    static constexpr const char* OPTION_WINDOW_TYPE = "option_window";
    static constexpr int OPTION_ENTRY_COUNT = 7;
    static constexpr int TECHNOLOGY_ENTRY = 2;
    static constexpr int MILITARY_AI_ENTRY = 5;
    void BindOptionButtons();
    void LoadOptions();
    void RefreshOptions();
    void ApplyOptions();
    void AnnounceOptionChange(const COptionRecord& record);
    CWindow* GetOptionWindow() const { return m_OptionWindow; }
    const COptionRecord& GetDifficultyRecord() const { return m_Difficulty; }
    const COptionRecord& GetArcadeRecord() const { return m_Arcade; }
    const COptionRecord& GetOptionRecord(int entry) const { return m_OptionEntries[static_cast<std::size_t>(entry)].m_Record; }
    // The military-AI level of entry 5's index, and back; -1 for none.
    static int MilitaryAiLevelOf(int index);
    static int MilitaryAiIndexOf(int level);

    // The players and the chat.
    void AddChatLine(const std::string& text);
    void AddChatMessage(const CChatMessage& message);
    void OnChatEntered();
    void OnKick(CButton* button);
    void OnBan(CButton* button);
    void Kick(const CHumanPlayer& player);
    void Ban(const CHumanPlayer& player);
    void OnBack();
    void OnOwnShield();
    void OnVictoryConditionsButton();
    static constexpr const char* VICTORY_WINDOW_TYPE = "victory_conditions_window";
    CSelectVictoryConditionsView* GetVictoryView() const { return m_VictoryView.get(); }
    // Play fixes the seed on every machine and posts the start; in a game of
    // the online lobby it asks the lobby server to launch the game first.
    void OnPlay();
    // The game state readied for the start and the session for the game.
    void Launch();

    // The online lobby (game_setup_lobby.cpp): its screen when this game was
    // set up through it, else null.
    static constexpr double LOBBY_KEEP_ALIVE_SECONDS = 10.0;
    CMetaserverInterface* GetLobbyClient() const { return m_LobbyClient; }
    // Tests set the clock the keep-alive reads.
    void SetKeepAliveClock(std::unique_ptr<CClock> clock);

    // What the rows and the tests read.
    CFrontEnd& GetFrontEnd() const { return m_FrontEnd; }
    CWindow* GetWindow() const { return m_Window; }
    bool IsStagedSetupStart() const { return m_StagedSetupStart; }
    bool IsSavedGameStart() const { return m_SavedGameStart; }
    const CScenario* GetSelectedScenario() const { return m_SelectedScenario; }
    const std::string& GetSelectedSaveName() const { return m_SelectedSaveName; }
    int GetExpectedSaveChecksum() const { return m_ExpectedSaveChecksum; }
    bool IsTransferPending() const { return m_TransferPending; }
    bool IsJoined() const { return m_Joined; }
    const CHumanPlayer& GetLocalPlayer() const { return m_LocalPlayer; }
    const COrvDate& GetShownDate() const { return m_ShownDate; }
    const std::vector<CIcon*>& GetShields() const { return m_Shields; }
    const std::vector<CCountryTag>& GetStartCountries() const { return m_StartCountries; }
    const std::vector<CCountryTag>& GetWars() const { return m_Wars; }
    const CCountryTag& GetSelectedNation() const { return m_SelectedNation; }
    CChatBuffer& GetChatBuffer() { return *m_ChatBuffer; }
    CCheckBoxObserver& GetSaveGameObserver() { return m_SaveGameGlue; }
    // The list box of a sub-window, or null.
    CListBox* FindList(const char* window, const char* list) const;
    CWindow* FindSubWindow(const char* name) const;

private:
    // game_setup.cpp
    void AttachWindowObservers(bool attach);
    void BuildChat();
    void ClearStartState();
    void ClearListBoxes();
    void FillBookmarkLists();
    void ResetSaveState();
    void RefreshMapForNewState();
    void UpdatePlayButton();
    void UpdateVictoryButton();
    // The players as the can-start test sees them: once a saved game is the
    // start, the host needs every player to hold it, another machine itself.
    std::vector<SPlayerStanding> GetStandings() const;
    void ShowCurrentStartList();
    void SetTabsEnabled(bool enabled);
    void SetChatEditShown(bool shown);
    void ShowVersionText();
    void SetText(const char* element, const std::string& text) const;
    void SetText(CWindow* window, const char* element, const std::string& text) const;
    COrvDate ClampedStartDate(const COrvDate& date) const;
    void AddStartChatLines(const std::string& name, const std::string& description);
    int GetMode() const;
    CSession* GetSession() const;
    void Post(std::unique_ptr<CCommand> command) const;
    void PostSeedAndStart();
    void PostVictoryChoices() const;
    // game_setup_lobby.cpp
    CMetaserverInterface* FindLobbyClient() const;
    void TakeLobbyClient();
    void RestartKeepAliveClock();
    void EnterLobbyGame() const;
    void UpdateLobbyKeepAlive();
    // Whether the lobby server was asked to launch the game.
    bool RequestLobbyLaunch();
    // The host removes its game from the lobby, a client leaves it.
    void LeaveLobbyGame(bool host);
    // game_setup_nation.cpp
    void LayOutShields(const std::vector<CCountryTag>& countries);
    void DeleteShields();
    void ShowNation(const CCountryTag& tag);
    void ShowHeadOfState(const CCountryTag& tag);
    void MarkNation(const CCountryTag& tag, bool marked) const;
    void PostControllerCommand(const CCountryTag& tag) const;
    std::string GetShieldTooltip(const CGuiObject* element) const;
    // game_setup_lists.cpp
    void SetTabFrames(const char* current);
    void ShowOnly(const char* shown);
    void PostResetWhenLoaded();
    // game_setup_transfer.cpp
    void RegisterTransferListener();
    void StartSaveTransfer(CHumanItem& row);
    void ReportTransferError(CLargefileHandler& transfer);
    void AddLoadFailureLines();
    void CheckSaveArrival();
    void CheckHostArrival();
    void CheckClientArrival();
    bool LoadReceivedSave(CLargefileHandler& receiver, std::int32_t& checksum);
    bool LoadLocalSave(std::int32_t& checksum);
    void TakeUpLoadedSave();
    void ReportOwnLoad(bool loaded, std::int32_t checksum);
    void MarkUnreachable(int playerId);
    void NameFailedHolder(int playerId);
    void EndClientTransfer();
    void ReleaseSaveTransfers();
    // game_setup_options.cpp
    struct SOptionEntry
    {
        CButton* m_Next = nullptr;
        CButton* m_Previous = nullptr;
        COptionRecord m_Record;
    };
    void BuildOptions();
    void CreateOptionWindow();
    void DestroyOptionWindow();
    void ShowOptionWindow();
    void HideOptionWindow();
    void SetOptionBox(const char* box, const COptionRecord& record) const;
    void BindGameOptionButtons(bool bind);
    void ReadOptionEntries();
    void SetGameOptionButtonsEnabled(bool enabled) const;
    void StepOption(CButton* button, bool next);
    void OnDifficultyPrevious() { m_Difficulty.Previous(); ApplyOptions(); }
    void OnDifficultyNext() { m_Difficulty.Next(); ApplyOptions(); }
    void OnArcadePrevious() { m_Arcade.Previous(); ApplyOptions(); }
    void OnArcadeNext() { m_Arcade.Next(); ApplyOptions(); }
    void OnOptionNext(CButton* button) { StepOption(button, true); }
    void OnOptionPrevious(CButton* button) { StepOption(button, false); }
    // game_setup_players.cpp
    void SetPlayerCount(int rows);
    // The rows of the player list, in list order.
    std::vector<CHumanItem*> GetPlayerRows() const;
    void RemovePlayer(const CHumanPlayer& player, bool ban);
    void OnPlayersLost();
    void OnKickedFromSession();
    void ReplaceWithLocalSession();
    template <class TRow>
    TRow* FindRowOf(CListBox& list, CButton* button, const char* element) const;

    CFrontEnd& m_FrontEnd;
    CButtonObserverGlue<CGameSetup> m_KickGlue;
    CButtonObserverGlue<CGameSetup> m_BanGlue;
    CButtonObserverGlue<CGameSetup> m_OwnShieldGlue;
    bool m_Joined = false;
    CButtonObserverGlue<CGameSetup> m_BackGlue;
    CButtonObserverGlue<CGameSetup> m_PlayGlue;
    CButtonObserverGlue<CGameSetup> m_VictoryGlue;
    CButtonObserverGlue<CGameSetup> m_ShieldGlue;
    CWindow* m_Window;
    std::unique_ptr<CChatBuffer> m_ChatBuffer;
    CTextBufferObserverGlue<CGameSetup> m_ChatEditGlue;
    class CChatGlue : public CChatMessageObserver
    {
    public:
        explicit CChatGlue(CGameSetup& owner) : m_Owner(owner) {}
        void OnChatMessage(const CChatMessage& record) override { m_Owner.AddChatMessage(record); }

    private:
        CGameSetup& m_Owner;
    };
    CChatGlue m_ChatGlue;
    CHumanPlayer m_LocalPlayer;
    COrvDate m_ShownDate;
    COrvDate m_EarliestStart;
    COrvDate m_LatestStart;
    std::vector<CIcon*> m_Shields;
    std::vector<CCountryTag> m_StartCountries;
    std::vector<CCountryTag> m_Wars;
    CCountryTag m_SelectedNation;
    bool m_RefreshNationPanel = false;
    CButtonObserverGlue<CGameSetup> m_NewGameTabGlue;
    CButtonObserverGlue<CGameSetup> m_SavedGameTabGlue;
    CButtonObserverGlue<CGameSetup> m_ScenarioTabGlue;
    CButtonObserverGlue<CGameSetup> m_CgmTabGlue;
    CCheckBoxObserverGlue<CGameSetup> m_SaveGameGlue;
    std::string m_SelectedSaveName;
    int m_ExpectedSaveChecksum = -1;
    bool m_TransferPending = false;
    bool m_TransferDone = false;
    bool m_SavedGameStart = false;
    // The host's saved game as read and as sent; a client's offered save.
    std::unique_ptr<CByteBuffer> m_ReceivedSave;
    std::unique_ptr<CByteBuffer> m_CompressedSave;
    std::unique_ptr<CLargefileHandler> m_SaveReceiver;
    bool m_UseLocalSave = false;
    CSaveHolders m_SaveHolders;
    double m_TransferStart = 0.0;
    class CTransferListener;
    std::unique_ptr<CLargefileHandlerInterface> m_TransferListener;
    std::string m_StartName;
    bool m_StagedSetupStart = false;
    const CScenario* m_SelectedScenario = nullptr;
    CCountryTag m_QuickStartCountry;
    std::vector<std::string> m_MissingPortraits;
    CWindow* m_OptionWindow = nullptr;
    COptionRecord m_Difficulty;
    CButtonObserverGlue<CGameSetup> m_DifficultyPreviousGlue;
    CButtonObserverGlue<CGameSetup> m_DifficultyNextGlue;
    COptionRecord m_Arcade;
    CButtonObserverGlue<CGameSetup> m_ArcadePreviousGlue;
    CButtonObserverGlue<CGameSetup> m_ArcadeNextGlue;
    std::unique_ptr<CSelectVictoryConditionsView> m_VictoryView;
    std::vector<SOptionEntry> m_OptionEntries;
    CButtonObserverGlue<CGameSetup> m_OptionNextGlue;
    CButtonObserverGlue<CGameSetup> m_OptionPreviousGlue;
    CReloadDispatcher m_WindowReload;
    CReloadDispatcher m_OptionsReload;
    CMetaserverInterface* m_LobbyClient = nullptr;
    std::unique_ptr<CClock> m_KeepAliveClock;
    double m_LastKeepAlive = 0.0;
    // Entered in the lobby server's game and not left yet.
    bool m_InLobbyGame = false;
};
