#pragma once
// The door through which the simulation reaches the player's screen: what a
// rule asks of the screen, and nothing else. The game views of the window
// program implement it (the front end its setup calls, the in-game view the
// rest); this base is the null screen of a game without a window, which
// ignores every call and answers as a screen without that part.

#include "persistence/country_tag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CBookmark;
class CCombat;
class CEvent;
class CEventScope;
class CFaction;
class CMessage;
class CProvince;
class CScenario;
class CUnit;

class CPlayerScreen
{
public:
    // The refresh flags that RequestProvinceRefresh raises.
    static constexpr std::uint32_t REFRESH_OWNER = 1u << 1;
    static constexpr std::uint32_t REFRESH_DISPLAY_STATE = 1u << 2;
    // The provinces' pictures on the map, as a selection changes them.
    static constexpr std::uint32_t REFRESH_PICTURE = 1u << 9;
    // The id that asks for every province to be refreshed.
    static constexpr int REFRESH_ALL = -1;

    CPlayerScreen() = default;
    CPlayerScreen(const CPlayerScreen&) = delete;
    CPlayerScreen& operator=(const CPlayerScreen&) = delete;
    virtual ~CPlayerScreen();

    // The installed screen when there is one; otherwise the screen that the
    // look-up finds (the window program's current view); otherwise the null
    // screen.
    static CPlayerScreen& GetCurrent();
    // The look-up asked when no screen is installed (null: none).
    using FLookUp = CPlayerScreen* (*)();
    static void SetLookUp(FLookUp lookUp);
    // Installs the screen that GetCurrent answers (null removes it); not owned.
    static void SetCurrent(CPlayerScreen* screen);
    static CPlayerScreen* GetInstalledScreen();

    // The clock and the game's pace.
    virtual bool IsPaused() const { return false; }
    virtual bool IsGameRunning() const { return true; }
    // A game of several machines; the connection to the host was lost.
    virtual bool IsMultiplayer() const { return false; }
    virtual bool IsHostLost() const { return false; }
    // A machine falls too far behind: pause the game, or lower the speed.
    virtual void RequestLagPause() {}
    virtual void RequestLowerSpeed() {}
    // A pause request of the named player (forced: the keeper of time's).
    virtual void PauseWithText(bool, const std::string&) {}
    // The hooks of the hourly tick, after the hour's updates: the hour, and a
    // new day, month or year.
    virtual void OnHourPassed() {}
    virtual void OnDayPassed() {}
    virtual void OnMonthPassed() {}
    virtual void OnYearPassed() {}
    // An autosave starts (true) or has ended.
    virtual void Autosave(bool) {}

    // The setup of a game, which the front end shows.
    virtual void StartGame() {}
    virtual void LobbyStartGame() {}
    virtual void SelectScenario(const CScenario&) {}
    virtual void SelectBookmark(const CBookmark&) {}
    virtual void ClearBookmark() {}
    virtual void ReopenLobby() {}

    // Dialogs and the player's events. An information dialog of the interface
    // type with the localised title and description of the two text keys.
    virtual void ShowInfoDialog(const std::string&, const std::string&, const std::string&) {}
    // Whether an event window is open for the event; opening one. Without
    // one (false) the player's events are answered by the options' chances.
    virtual bool IsEventWindowOpen(const CEvent&) const { return false; }
    virtual bool OpenEventWindow(const CEvent&, const CEventScope&) { return false; }
    // A faction won; scenarioRuns tells whether a scenario is in play.
    virtual void AnnounceVictory(const CFaction&, bool) {}

    // The messages. The log takes the message over.
    virtual void AddMessageToLog(std::unique_ptr<CMessage> message);
    // A message's text on the map at the province.
    virtual void ShowMapText(CProvince&, const std::string&) {}
    // The message's popup in the window of the type, whose answering button
    // runs the callback (empty: the popup has none); the callback carries
    // its owner with it, so the screen never sees the owner's class. False
    // when the screen shows none (the game then neither pauses for it nor
    // hides it: the message goes to the log).
    virtual bool ShowMessagePopup(const CMessage&, const char*, std::function<bool(CMessage&)>) { return false; }
    // The message callbacks: go to the message's subject or province, toggle
    // the technology screen. True when the message was taken care of.
    virtual bool GoToMessageSubject(CMessage&) { return true; }
    virtual bool GoToMessageProvince(CMessage&) { return true; }
    virtual bool ToggleTechnologyScreen(CMessage&) { return true; }
    virtual void PlayInterfaceSound(const std::string&) {}

    // The map, the selection and the open views.
    virtual void CenterMapOn(CProvince&) {}
    virtual void ClearSelection() {}
    virtual void SelectUnit(CUnit&) {}
    // The battle becomes the selection (its window opens) and the map
    // centres on its province.
    virtual void ShowBattle(CCombat&) {}
    virtual void DeselectUnit(CUnit&) {}
    // Raises the refresh bits and queues the province (REFRESH_ALL: every one).
    virtual void RequestProvinceRefresh(int, std::uint32_t) {}
    virtual void RefreshProvinceOnMap(CProvince&) {}
    virtual void RelabelProvince(CProvince&) {}
    virtual void RefreshUndergroundMarker(CProvince&) {}
    // The province's allied-objective marker with the country's flag in the
    // mode (0 one ally's mark, 1 several allies', 2 the player's own, 3 the
    // player's own that allies asked for too), or hidden.
    virtual void ShowAlliedObjectiveMarker(CProvince&, int /*flagCountry*/, int /*mode*/) {}
    virtual void HideAlliedObjectiveMarker(CProvince&) {}
    virtual void RefreshDiplomacyView(const CCountryTag&) {}
    // As above; reset: the staged setup's stage was undone, and the staged
    // controls go back to their start.
    virtual void RefreshDiplomacyView(const CCountryTag&, bool /*reset*/) {}
    virtual void RefreshCountryView(bool) {}
    virtual void RefreshAllViews() {}
    // The display waits while the staged setup changes its stage (true), and
    // is rebuilt for what changed once it is released.
    virtual void HoldDisplay(bool) {}
    virtual void RefreshTopPanel() {}
    // A plan command changed the unit's plan: the plans' marks on the map
    // follow.
    virtual void RefreshPlanMarks(const CUnit&) {}
    // The outliner's rows are made anew at its next refresh (a country's
    // controller changed); nothing on a machine without one.
    virtual void RequestOutlinerRebuild() {}
    // The lend-lease setting's button: the production screen's lend-lease
    // panel opens when the screen is open.
    virtual void OpenLendLeaseWindow() {}
};
