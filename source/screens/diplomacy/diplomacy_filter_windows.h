#pragma once
// The diplomacy screen's windows and buttons made at run time for the
// world's factions and continents: a faction box or a faction sort window,
// whose symbol lists the faction's members, and a continent button, which
// lists the countries whose capital lies on the continent.

#include "gui/observers.h"

class CButton;
class CContinent;
class CDiplomacyView;
class CFaction;
class CWindow;

class CDiplomacyFactionWindow
{
public:
    // The symbol is the window's "faction_symbol_button", else its
    // "faction_symbol_big_button".
    CDiplomacyFactionWindow(CWindow* window, CDiplomacyView& owner, const CFaction* faction);
    ~CDiplomacyFactionWindow();
    CDiplomacyFactionWindow(const CDiplomacyFactionWindow&) = delete;
    CDiplomacyFactionWindow& operator=(const CDiplomacyFactionWindow&) = delete;

    void OnSymbolPressed();

    const CFaction* GetFaction() const { return m_Faction; }
    CWindow* GetWindow() const { return m_Window; }
    CButton* GetSymbol() const { return m_Symbol; }

private:
    const CFaction* m_Faction;
    CWindow* m_Window;
    CDiplomacyView& m_Owner;
    CButton* m_Symbol = nullptr;
    CButtonObserverGlue<CDiplomacyFactionWindow> m_Glue;
};

class CDiplomacyContinentButton
{
public:
    CDiplomacyContinentButton(CButton* button, CDiplomacyView& owner, const CContinent* continent);
    ~CDiplomacyContinentButton();
    CDiplomacyContinentButton(const CDiplomacyContinentButton&) = delete;
    CDiplomacyContinentButton& operator=(const CDiplomacyContinentButton&) = delete;

    void OnPressed();

    const CContinent* GetContinent() const { return m_Continent; }
    CButton* GetButton() const { return m_Button; }

private:
    const CContinent* m_Continent;
    CButton* m_Button;
    CDiplomacyView& m_Owner;
    CButtonObserverGlue<CDiplomacyContinentButton> m_Glue;
};
