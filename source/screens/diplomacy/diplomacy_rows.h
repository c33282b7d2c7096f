#pragma once
// The small rows of the diplomacy screens, each a window row that keeps
// tags and copies, never pointers into the game:
// - CFactionMemberRow: one member's flag in a faction box; its press goes to
//   the view's member observer, which reads the country from the flag.
// - CDriftItem: an influence or alignment relation of the selected country
//   with another; its press selects the other country.
// - CGoalOverviewEntry: one war goal held by or against the selected
//   country, with the casus belli symbol and the other side's flag.
// - CGoalEntry: one casus belli the war-goal dialog offers; its press tells
//   the dialog the choice.

#include "diplomacy/war_goal.h"
#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "gui/tooltip.h"
#include "persistence/country_tag.h"

#include <string>

class CButton;
class CCasusBelliType;
class CDiplomacyView;
class CIcon;
class CInGameIdler;

class CFactionMemberRow : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "faction_member_entry";
    static constexpr const char* FLAG = "faction_button";
    static constexpr const char* LEAVE_ICON = "cgm_faction_leave_icon";

    // observer: told of every press of the flag, with the flag.
    CFactionMemberRow(CInGameIdler& shell, const CCountryTag& member, CButtonObserver& observer, bool leaving);
    ~CFactionMemberRow() override;
    void DestroyWindow() override;

    const CCountryTag& GetMember() const { return m_Member; }
    CIcon* GetFlag() const { return m_Flag; }

private:
    void Detach();

    CCountryTag m_Member;
    CButtonObserver& m_Observer;
    CIcon* m_Flag = nullptr;
};

// The text an influence or alignment row shows for the pair.
// towards: the other country O stands in the selected country S's faction's
// drift (the relation is O's record of S); otherwise S stands in O's.
std::string DescribeDrift(const CCountryTag& selected, const CCountryTag& other, bool towards);

class CDriftItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "drift_entry";

    CDriftItem(CInGameIdler& shell, bool towards, CDiplomacyView& view, const CCountryTag& selected,
               const CCountryTag& other);
    ~CDriftItem() override;
    void DestroyWindow() override;

    void OnPressed();

    const CCountryTag& GetOther() const { return m_Other; }
    CButton* GetButton() const { return m_Button; }

private:
    void Detach();

    CCountryTag m_Other;
    CDiplomacyView& m_View;
    CButton* m_Button = nullptr;
    CButtonObserverGlue<CDriftItem> m_Glue;
};

class CGoalOverviewEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "goal_overview_entry";

    // shown: the country on the other side of the goal.
    CGoalOverviewEntry(const CWarGoal& goal, CInGameIdler& shell, const CCountryTag& shown);

    // The casus belli's name; the goal's own text below it.
    STooltip GetTooltip() const;

    const CWarGoal& GetGoal() const { return m_Goal; }
    const CCountryTag& GetShown() const { return m_Shown; }

private:
    CWarGoal m_Goal;
    CCountryTag m_Shown;
};

// What a row of the war-goal dialog tells the dialog.
class IWarGoalChooser
{
public:
    virtual ~IWarGoalChooser() = default;
    virtual void SelectCasusBelliType(const CCasusBelliType& type) = 0;
};

class CGoalEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "wargoal_item";
    static constexpr const char* SELECT_BUTTON = "select_goal";

    CGoalEntry(const CCountryTag& target, CInGameIdler& shell, const CCasusBelliType& type, IWarGoalChooser& dialog);
    ~CGoalEntry() override;
    void DestroyWindow() override;

    // The press or the list's own choice: the dialog hears the type.
    void Select() override;

    const CCountryTag& GetTarget() const { return m_Target; }
    const CCasusBelliType& GetType() const { return m_Type; }

private:
    void Detach();

    CCountryTag m_Target;
    const CCasusBelliType& m_Type;
    IWarGoalChooser& m_Dialog;
    CButton* m_Button = nullptr;
    CButtonObserverGlue<CGoalEntry> m_Glue;
};
