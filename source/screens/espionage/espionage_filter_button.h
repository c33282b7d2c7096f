#pragma once
// A filter button of the intelligence screen made at run time: a faction
// box's button, which lists the faction's members, or a continent's button,
// which lists the countries whose capital lies on it.

#include "gui/observers.h"

class CButton;
class CContinent;
class CEspionageView;
class CFaction;

class CEspionageFilterButton
{
public:
    CEspionageFilterButton(CEspionageView& view, CButton* button, const CFaction* faction);
    CEspionageFilterButton(CEspionageView& view, CButton* button, const CContinent* continent);
    ~CEspionageFilterButton();
    CEspionageFilterButton(const CEspionageFilterButton&) = delete;
    CEspionageFilterButton& operator=(const CEspionageFilterButton&) = delete;

    void OnClick();

    CButton* GetButton() const { return m_Button; }
    const CFaction* GetFaction() const { return m_Faction; }
    const CContinent* GetContinent() const { return m_Continent; }

private:
    CEspionageView& m_View;
    CButton* m_Button;
    const CFaction* m_Faction = nullptr;
    const CContinent* m_Continent = nullptr;
    CButtonObserverGlue<CEspionageFilterButton> m_Glue;
};
