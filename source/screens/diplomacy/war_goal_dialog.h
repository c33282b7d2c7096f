#pragma once
// The dialog in which the player picks the war goal of a declaration of war
// or of an added goal: the casus belli types usable against the recipient,
// then, as the type asks, a third country and a state. The goal is the one
// of the dialog's copy of the action and stays empty until a type is picked;
// agree posts the copy while it would pass.
//
// CWarGoalChoiceItem is one row of the country or the state list: a button
// labelled with the choice that hands it to the dialog.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "screens/diplomacy/diplomacy_rows.h"
#include "screens/diplomacy/diplomatic_request_dialog.h"

#include <functional>
#include <vector>
#include <string>

class CButton;
class CCasusBelliType;
class CListBox;
class CRegion;
class CWarGoal;
class CWarGoalBaseAction;

class CWarGoalChoiceItem : public CStandardlistboxItem
{
public:
    static constexpr const char* STATE_WINDOW_TYPE = "wargoal_state_item";
    static constexpr const char* STATE_BUTTON = "select_state";
    static constexpr const char* COUNTRY_WINDOW_TYPE = "wargoal_country_item";
    static constexpr const char* COUNTRY_BUTTON = "select_country";

    CWarGoalChoiceItem(CInGameIdler& shell, const char* windowType, const char* buttonName, const std::string& label,
                       std::function<void()> choose);
    ~CWarGoalChoiceItem() override;
    CWarGoalChoiceItem(const CWarGoalChoiceItem&) = delete;
    CWarGoalChoiceItem& operator=(const CWarGoalChoiceItem&) = delete;
    void DestroyWindow() override;

    void Select() override;
    CButton* GetButton() const { return m_Button; }

private:
    void Detach();

    std::function<void()> m_Choose;
    CButton* m_Button = nullptr;
    CButtonObserverGlue<CWarGoalChoiceItem> m_Glue;
};

class CWarGoalDialog : public CDiplomaticRequestDialog, public IWarGoalChooser
{
public:
    static constexpr const char* WINDOW_TYPE = "DeclareWarDialog";
    static constexpr const char* SETUP_WINDOW = "wargoal_setup";
    static constexpr const char* GOAL_LIST = "wargoal_list";
    static constexpr const char* STATE_WINDOW = "wargoal_state_select";
    static constexpr const char* STATE_LIST = "state_list";
    static constexpr const char* COUNTRY_WINDOW = "wargoal_country_select";
    static constexpr const char* COUNTRY_LIST = "country_list";
    static constexpr const char* CANCEL_BUTTON = "cancel_select";
    static constexpr const char* TUTORIAL_EVENT_PREFIX = "wargoal_selected_";

    CWarGoalDialog(CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view);
    ~CWarGoalDialog() override;

    // The goal's setup text and the agree button follow the goal.
    bool Update() override;
    void Agree() override;
    void Decline() override;
    bool IsStillValid() const override;

    void SelectCasusBelliType(const CCasusBelliType& type) override;
    void SelectCountry(const CCountryTag& country);
    void SelectRegion(const CRegion& region);
    // Back to the list of types with an empty goal.
    void CancelSelection();

    const CWarGoal& GetWarGoal() const;
    CListBox* FindList(const char* window, const char* list) const;
    CWindow* FindSubWindow(const char* name) const;

private:
    const CWarGoalBaseAction& GetGoalAction() const;
    CWarGoalBaseAction& GetMutableGoalAction();
    void SetWarGoal(const CWarGoal& goal);
    void FillWarGoalList();
    void OpenCountryList();
    void OpenStateList();
    void ShowOnly(const char* window) const;
    void Detach();

    CButtonObserverGlue<CWarGoalDialog> m_CancelGlue;
    std::vector<CButton*> m_CancelButtons;
};
