#pragma once
// A row of the intelligence screen's country list: the country's flag and
// name, the player's spy level and covert points there, the threat the
// player feels from it, and the player's spy priority for it. A click on
// the row or the flag makes the country the screen's target; a left click
// on the priority raises it, a right click lowers it, shown at once and
// posted as CChangeSpyPriority. The refresh shows the game's values again.

#include "gui/observers.h"
#include "screens/country_list_row.h"

class CEspionageView;
class CIcon;
class CInGameIdler;

class CEspionageCountryItem : public CCountryListRow
{
public:
    static constexpr const char* WINDOW_TYPE = "espionage_country_entry";
    static constexpr const char* FLAG = "country_icon";
    static constexpr const char* NAME = "name";
    static constexpr const char* COVERT = "covert";
    static constexpr const char* SPY_LEVEL = "spy_level";
    static constexpr const char* THREAT = "threat";
    static constexpr const char* PRIORITY = "priority";

    CEspionageCountryItem(CInGameIdler& shell, const CCountryTag& country, CEspionageView& view);
    ~CEspionageCountryItem() override;
    CEspionageCountryItem(const CEspionageCountryItem&) = delete;
    CEspionageCountryItem& operator=(const CEspionageCountryItem&) = delete;
    void DestroyWindow() override;

    void OnSelect();
    void OnRaisePriority();
    void OnLowerPriority(CButton* button);
    // The figures of a shown row (the spy level with its decimals), and
    // the game's priority.
    void Refresh() override;

    CIcon* GetPriorityButton() const { return m_Priority; }

private:
    void OnBoxChanged(CCheckBox* box);
    void Step(bool raise);
    void ShowFigures(bool exactLevel) const;
    void Detach();

    CInGameIdler& m_Shell;
    CEspionageView& m_View;
    CIcon* m_Flag = nullptr;
    CIcon* m_Priority = nullptr;
    CCheckBoxObserverGlue<CEspionageCountryItem> m_BoxGlue;
    CButtonObserverGlue<CEspionageCountryItem> m_FlagGlue;
    CButtonObserverGlue<CEspionageCountryItem> m_PriorityGlue;
};
