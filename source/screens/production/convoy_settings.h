#pragma once
// CConvoySettings: the panel beside the production screen where the player
// switches the country's automatic supply, resource and maintenance convoys
// on or off (each a toggle command) and opens the convoy creation window
// for a supply or a resource convoy, which it owns and drives. A create
// button is enabled only while a convoy of its kind could be made and its
// automation is off; supply convoys are not made by hand in arcade play.

#include "gui/observers.h"
#include "screens/production/side_panel.h"
#include "gui/tooltip.h"

#include <array>
#include <memory>
#include <string>

class CCheckBox;
class CConvoyCreationWindow;
class CCountry;
class CInGameIdler;
class CWindow;

class CConvoySettings : public CSidePanel
{
public:
    static constexpr const char* WINDOW_TYPE = "convoy_settings";

    CConvoySettings(CInGameIdler& shell, std::string windowType);
    ~CConvoySettings() override;
    CConvoySettings(const CConvoySettings&) = delete;
    CConvoySettings& operator=(const CConvoySettings&) = delete;

    void Show();
    void Hide() override;
    void Update();
    STooltip GetTooltip(const CGuiObject*) const { return {}; }

    void OnToggleAutoSupply(CCheckBox*);
    void OnToggleAutoResource(CCheckBox*);
    void OnToggleAutoMaintain(CCheckBox*);
    void OnCreateSupply();
    void OnCreateResource();
    void HideCreationWindow();

    CConvoyCreationWindow* GetCreationWindow() const { return m_CreationWindow.get(); }

    struct SPossible
    {
        bool m_Resource = false;
        bool m_Supply = false;
    };
    // Which kinds of convoy the country's ports allow, before its automation.
    static SPossible FindPossibleConvoys(const CCountry& country);

private:
    // Every window of the panel comes with a creation window of its own.
    void BeforeCreate() override;
    void BindElements(bool attach) override;

    std::unique_ptr<CConvoyCreationWindow> m_CreationWindow;
    std::array<CButtonObserverGlue<CConvoySettings>, 3> m_ButtonGlues;
    std::array<CCheckBoxObserverGlue<CConvoySettings>, 3> m_BoxGlues;
};
