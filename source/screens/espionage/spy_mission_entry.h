#pragma once
// A row of the intelligence screen's mission lists: one mission's title and
// the player's priority for it among the spies in one country. A left
// click raises the priority, a right click lowers it; the row shows the
// new priority at once and posts CChangeSpyMission, and every update shows
// the game's priority again.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/country_tag.h"

class CIcon;
class CInGameIdler;

class CSpyMissionEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "spy_mission_entry";
    static constexpr const char* TITLE = "title";
    static constexpr const char* PRIORITY = "priority";

    // country: the country whose spies the row steers.
    CSpyMissionEntry(CInGameIdler& shell, int mission, const CCountryTag& country);
    ~CSpyMissionEntry() override;
    CSpyMissionEntry(const CSpyMissionEntry&) = delete;
    CSpyMissionEntry& operator=(const CSpyMissionEntry&) = delete;
    void DestroyWindow() override;

    // The player's priority of the mission in the row's country.
    void Update() override;
    void OnRaisePriority();
    void OnLowerPriority(CButton* button);

    int GetMission() const { return m_Mission; }
    const CCountryTag& GetCountry() const { return m_Country; }
    CIcon* GetPriorityButton() const { return m_Priority; }

private:
    void Step(bool raise);
    void Detach();

    CInGameIdler& m_Shell;
    int m_Mission;
    CCountryTag m_Country;
    CIcon* m_Priority = nullptr;
    CButtonObserverGlue<CSpyMissionEntry> m_Glue;
};
