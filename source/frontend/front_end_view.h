#pragma once
// A page of the front end (main menu, settings, game setup, multiplayer
// menu, lobby, tutorial, credits, quick start). A screen owns no window: it
// drives windows the front end made. The front end makes one screen current
// and hands it the frame, the map clicks and the game setup's selections.

#include "map/province_tooltip.h"

#include <string>

class CBookmark;
class CProvince;
class CScenario;

class CFrontEndView
{
public:
    virtual ~CFrontEndView() = default;

    virtual void Enter() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Once a frame, while the screen is current.
    virtual void Update() = 0;
    // A click on a province that has an owner.
    virtual void OnProvinceClicked(CProvince&) {}
    virtual STooltip GetTooltip() const { return STooltip(); }
    virtual void SelectBookmark(const CBookmark&) {}
    virtual void SelectScenario(const CScenario&) {}
    virtual std::string GetTitle() const { return {}; }
    // The game setup's hooks; the fourth prepares a new setup before a
    // single-player, hosted or joined game.
    virtual void SetupHookOne() {}
    virtual void SetupHookTwo(int) {}
    virtual void SetupHookThree() {}
    virtual void PrepareNewSetup() {}
};
