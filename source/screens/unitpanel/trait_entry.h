#pragma once
// A leader's trait as a small icon row in a leader's trait box, and the trait
// filter window of the leader choice with one check box row per trait.

#include "gui/listbox_item.h"
#include "gui/observers.h"

#include <string>

class CCheckBox;
class CGuiObject;
class CInGameIdler;
class CLeaderAssignmentPanel;
class CListBox;
class CTrait;
class CWindow;

// The row window and all its elements carry the trait's key as their tooltip
// scope, by which the tooltips find the trait again.
class CTraitEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "trait_entry";
    static constexpr const char* ICON_PREFIX = "icon_";

    CTraitEntry(CInGameIdler& shell, const CTrait& trait);

    const CTrait& GetTrait() const { return m_Trait; }
    // The trait an element's tooltip scope names; the null trait when it
    // names none.
    static const CTrait& FindTrait(const CGuiObject& element);

private:
    const CTrait& m_Trait;
};

// One trait of the filter (or the null trait: leaders without traits); its
// check box turns the trait on or off, and its further event leaves it alone
// on.
class CTraitFilterEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "leader_trait_filter_entry";

    CTraitFilterEntry(CInGameIdler& shell, const CTrait& trait, CLeaderAssignmentPanel& panel);
    ~CTraitFilterEntry() override;

    // The check box shows the trait's state in the panel's filter.
    void ShowState(bool on);
    const CTrait& GetTrait() const { return m_Trait; }
    bool IsChecked() const;

private:
    void OnChecked();
    void OnUnchecked();
    void OnSolo(CCheckBox* box);

    const CTrait& m_Trait;
    CLeaderAssignmentPanel& m_Panel;
    CCheckBoxObserverGlue<CTraitFilterEntry> m_BoxGlue;
};

// The window of the filter rows, one per trait the leader kind may have
// (every trait for a unit of no kind), in the trait table's order.
class CTraitFilterWindow
{
public:
    static constexpr const char* WINDOW_TYPE = "leader_trait_filters";

    CTraitFilterWindow(CInGameIdler& shell, CLeaderAssignmentPanel& panel, int leaderKind);
    ~CTraitFilterWindow();
    CTraitFilterWindow(const CTraitFilterWindow&) = delete;
    CTraitFilterWindow& operator=(const CTraitFilterWindow&) = delete;

    void Show();
    void Hide();
    bool IsVisible() const;
    bool Contains(const CGuiObject* element) const;
    // Every row shows its trait's state.
    void ShowStates();
    // The row that holds the element; null for none.
    CTraitFilterEntry* FindRow(const CGuiObject* element) const;
    CTraitFilterEntry* FindRow(const CTrait& trait) const;
    CListBox* GetList() const;
    CWindow* GetWindow() const { return m_Window; }

private:
    CWindow* m_Window = nullptr;
    CLeaderAssignmentPanel& m_Panel;
};
