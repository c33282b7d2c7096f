#pragma once
// CTheatreView: the theatre screen, country screen 5. It lists the player's
// own theatres and those of the allies; for the chosen one it shows the
// headquarters' name and flag, its land, air and naval stances, the
// sub-units the headquarters still wants (less what is in production for
// it), the sub-units serving in the theatre, the objective, the invasion
// plans of this machine's AI that concern it and a row per front. "build"
// orders the needs as far as the manpower goes; "goto_button" selects the
// headquarters on the map and closes the screen.
//
// The screen keeps the theatre's identity, never a pointer to it; the
// panel is rebuilt whenever the theatre's fronts change, since the rows
// stand for fronts the game may have replaced. It changes the game only by
// the construction orders of its build buttons.

#include "gui/observers.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "screens/country_view.h"
#include "screens/theatres/force_build_step.h"

#include <cstdint>
#include <string>
#include <vector>

class CCountry;
class CIcon;
class CListBox;
class CTheatre;
class CUnit;

class CTheatreView : public CCountryView
{
public:
    static constexpr const char* WINDOW_TYPE = "country_theatres";
    static constexpr const char* BACKGROUND_TYPE = "topcolor_theatres";
    // Shared with the espionage screen.
    static constexpr int AUTOMATION_INDEX = 4;
    static constexpr const char* OWN_LIST = "my_theatres";
    static constexpr const char* ALLIED_LIST = "allied_theatres";
    static constexpr const char* PANEL = "selected_theatre";
    static constexpr const char* AREA_LIST = "areas";
    static constexpr const char* BUILD_BUTTON = "build";
    static constexpr const char* GOTO_BUTTON = "goto_button";
    static constexpr const char* NO_NEEDS_KEY = "NO_NEEDS_FOR_BUILDS";

    explicit CTheatreView(CInGameIdler& shell);
    ~CTheatreView() override;

    bool Reload() override;
    void Show() override;
    void Update() override;

    void OnBuild();
    void OnGoto();
    // A theatre row's click: the panel follows at the next update.
    void SelectTheatre(const CID& theatre);

    const CID& GetSelectedTheatre() const { return m_Selected; }
    const std::vector<int>& GetForceNeeds() const { return m_Needs; }
    // The build step's draws; a machine-local generator per step by default.
    void SetDrawSource(CForceBuildStep::TDrawSource draws) { m_Draws = std::move(draws); }
    const CForceBuildStep::TDrawSource& GetDrawSource() const { return m_Draws; }

    CWindow* GetPanel() const;
    CListBox* FindList(const char* name) const;

private:
    void BindButtons();
    void UnbindButtons();
    void FillTheatreLists();
    void AddTheatreRows(const char* list, const CCountry& country, const CUnit* selectedOnMap, bool ownList);
    const CTheatre* FindShownTheatre() const;
    void RebuildPanel(const CTheatre& theatre, const CUnit& headquarters);
    void ShowStances(const CUnit& headquarters) const;
    void ShowNeeds(const CUnit& headquarters);
    void ShowForces(const CTheatre& theatre, const CUnit& headquarters) const;
    void ShowObjective(const CUnit& headquarters) const;
    void ShowOperations(const CUnit& headquarters) const;
    void FillFronts(const CTheatre& theatre);
    void RefreshFrontRows() const;
    // What the rows were made from: each front's province ids and other side.
    static std::vector<std::vector<int>> DescribeFronts(const CTheatre& theatre);
    void SetPanelText(const char* name, const std::string& text) const;
    void EnableBuild(bool enabled) const;

    CID m_Selected;
    bool m_Refresh = false;
    std::vector<int> m_Needs;
    std::int64_t m_Budget = 0;
    std::vector<std::vector<int>> m_ShownFronts;
    CID m_ShownTheatre;
    CForceBuildStep::TDrawSource m_Draws;
    CButtonObserverGlue<CTheatreView> m_BuildGlue;
    CButtonObserverGlue<CTheatreView> m_GotoGlue;
    CButton* m_BuildButton = nullptr;
    CButton* m_GotoButton = nullptr;
};
