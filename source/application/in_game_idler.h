#pragma once
// The in-game shell: the view of a game being played. The messages to the
// local player reach the screen through it (the message log, texts on the
// map, centring the map, the unit selection). The shell's windows are not
// built yet: until they are, each operation ignores the call.

#include "application/orv_idler.h"

#include <memory>
#include <string>

class CCountryTag;
class CFaction;
class CMessage;
class CProvince;
class CUnit;

class CInGameIdler : public COrvIdler
{
public:
    // The message log takes the message over.
    virtual void AddMessageToLog(std::unique_ptr<CMessage> message);
    // A message's text on the map at the province ("MessageMapText"), where
    // the map keeps on-map texts for it.
    virtual void ShowMapText(CProvince& province, const std::string& text);
    virtual void CenterMapOn(CProvince& province);
    virtual void ClearSelection();
    virtual void SelectUnit(CUnit& unit);
    // Takes the unit out of the selection (its panel goes with it).
    virtual void DeselectUnit(CUnit& unit);
    // The country's diplomatic state may have changed: the diplomacy screen
    // refreshes when it shows that country or the player's.
    virtual void RefreshDiplomacyView(const CCountryTag& country);
    // The world changed at large (a peace): every open view refreshes. The
    // views come with the shell's screens.
    virtual void RefreshAllViews() {}
    // A sound effect of the interface by its name ("diplomaticsuccess").
    virtual void PlayInterfaceSound(const std::string& name);
    // The province is drawn again on the map: the display-state refresh
    // bit is raised and the province joins the refresh queue while it has
    // room (RequestProvinceRefresh).
    virtual void RefreshProvinceOnMap(CProvince& province);
    // The province's name label on the map takes its new name and is laid
    // out again where the map holds it.
    virtual void RelabelProvince(CProvince& province);
    // The province's underground marker shows its action (seen by the local
    // player) or hides.
    virtual void RefreshUndergroundMarker(CProvince& province);
    // The open country screen is hidden and shown again; with nothing open
    // nothing happens.
    virtual void RefreshCountryView(bool keepScroll);

    // A faction won: on part of the map the end-of-game screen shows at
    // once, otherwise the victory dialog is offered, once per game. Until
    // those windows exist a log line names the faction.
    virtual void AnnounceVictory(const CFaction& faction, bool partOfMap);
    bool HasOfferedVictory() const { return m_VictoryOffered; }

    // A message callback: closes the open views and the selection, then
    // opens what the message is about. True in every case.
    virtual bool GoToMessageSubject(CMessage& message);
    // A message callback: centres the map on the message's province; true.
    virtual bool GoToMessageProvince(CMessage& message);

    // The country screens by number.
    static constexpr int TECHNOLOGY_SCREEN = 2;
    // Opens the country screen, or closes it when it is open.
    virtual void ToggleCountryScreen(int screen);
    // A message callback: toggles the technology screen; true.
    bool ToggleTechnologyScreen(CMessage& message);

private:
    bool m_VictoryOffered = false;
};
