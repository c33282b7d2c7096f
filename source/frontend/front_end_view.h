#pragma once
// A page of the front end (main menu, settings, game setup, multiplayer
// menu, lobby, tutorial, credits, quick start). A screen owns no window: it
// drives windows the front end made. The front end makes one screen current
// and hands it the frame, the map clicks and the game setup's selections.

#include "map/province_tooltip.h"

#include <string>

class CBookmark;
class CGuiObject;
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
    // The tooltip of an element of the screen's windows (null: none).
    virtual STooltip GetTooltip(const CGuiObject*) const { return STooltip(); }
    virtual void SelectBookmark(const CBookmark&) {}
    virtual void SelectScenario(const CScenario&) {}
    // The name of the chosen start.
    virtual std::string GetStartName() const { return {}; }
    // The chosen start is cleared.
    virtual void ClearStart() {}
    // Two hooks of the game setup that no screen uses.
    virtual void SetupHookTwo(int) {}
    virtual void SetupHookThree() {}
    // Readies a new setup before a single-player, hosted or joined game.
    virtual void Reset() {}
    // The launch asked for goes ahead once this answers true; the screen
    // readies the game for it then, once.
    virtual bool PrepareLaunch() { return true; }
};
