#pragma once
// The theatre screen's rows. A CTheatreEntry is one theatre of the own or
// allied list: the headquarters' name and flag and the odds of its plan as
// a three-step icon; a click chooses it. A CAreaEntry is one front of the
// chosen theatre: the picture of its region, a title naming it by one of
// its provinces and the country across, a stance button that steps through
// the land stances it shows, the sub-units still needed there with a build
// button, the odds in words and as an icon, and a button that centres the
// map on the front.
//
// A front row copies the front's province ids and the country across when
// it is made, so it never reads a front the game has rebuilt since; with
// its theatre or headquarters gone it keeps what it shows.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaBorder;
class CInGameIdler;
class CProvince;
class CTheatre;
class CTheatreView;
class CUnit;
class CWindow;

class CTheatreEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "theatre_entry";

    CTheatreEntry(CInGameIdler& shell, CTheatreView& view, const CTheatre& theatre);
    ~CTheatreEntry() override;
    CTheatreEntry(const CTheatreEntry&) = delete;
    CTheatreEntry& operator=(const CTheatreEntry&) = delete;
    void DestroyWindow() override;

    // The odds icon of the headquarters' plan.
    void Refresh() override;
    void OnClick();

    const CID& GetTheatre() const { return m_Theatre; }

private:
    void Fill();
    void Detach();

    CInGameIdler& m_Shell;
    CButtonObserverGlue<CTheatreEntry> m_Glue;
    CButton* m_Button = nullptr;
    CID m_Theatre;
    CTheatreView& m_View;
};

class CAreaEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "area_entry";
    static constexpr int STANCE_COUNT = 5;

    CAreaEntry(CInGameIdler& shell, CTheatreView& view, const CTheatre& theatre, const CAreaBorder& front);
    ~CAreaEntry() override;
    CAreaEntry(const CAreaEntry&) = delete;
    CAreaEntry& operator=(const CAreaEntry&) = delete;
    void DestroyWindow() override;

    // The stance text, the needs and the odds, while the row's refresh flag
    // is set.
    void Refresh() override;
    void OnGoto();
    void OnBuild();
    void OnStance();

    // The id of the province that stands for the front; 0 for none.
    int GetChosenProvince() const { return m_Province; }
    int GetStance() const { return m_Stance; }
    const std::vector<int>& GetFrontProvinces() const { return m_FrontProvinces; }
    const std::vector<int>& GetForceNeeds() const { return m_Needs; }

private:
    void ChooseProvince();
    void Fill(const CUnit& headquarters);
    void ShowNeeds(const CUnit& headquarters);
    void ShowPicture(const CProvince& province) const;
    void Attach(const char* name, CButtonObserverGlue<CAreaEntry>& glue);
    void Detach();
    std::vector<CProvince*> GetProvinces() const;
    const CUnit* FindHeadquarters() const;

    CInGameIdler& m_Shell;
    CButtonObserverGlue<CAreaEntry> m_GotoGlue;
    CButtonObserverGlue<CAreaEntry> m_BuildGlue;
    CButtonObserverGlue<CAreaEntry> m_StanceGlue;
    std::vector<std::pair<CButton*, CButtonObserverGlue<CAreaEntry>*>> m_Attached;
    CID m_Theatre;
    CTheatreView& m_View;
    std::vector<int> m_FrontProvinces;
    CCountryTag m_OtherSide;
    int m_Province = 0;  // the chosen province's id, 0 for none
    std::vector<int> m_Needs;
    int m_Stance = 0;
    bool m_Refresh = true;
};
