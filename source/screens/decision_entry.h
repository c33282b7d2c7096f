#pragma once
// CDecisionEntry: one row of the diplomacy screen's decision list: the
// decision's title, the button that takes it for the player's country and
// the tooltips of what it says, does and requires. The row reads the
// decision's conditions in its own scope and takes the decision only by
// posting a command; its texts draw from the scope's own random state, which
// each tooltip starts again from the scope's seed, never from the game's.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "script/event_scope.h"

#include <string>

class CButton;
class CDecision;
class CGui;
class CGuiObject;
class CListBox;
struct STooltip;

class CDecisionEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "diplomatic_decision_entry";
    static constexpr const char* NAME_TEXT = "name";
    static constexpr const char* SELECT_BUTTON = "select_button";
    static constexpr const char* INFO_ICON = "info_icon";

    // The row's window of the type in the parent, its title set and its
    // button disabled while the decision is not allowed in the scope.
    CDecisionEntry(CGui* gui, C3dObjectGroup* parent, CListBox* list, const CDecision& decision,
                   const std::string& windowType, const CEventScope& scope);
    ~CDecisionEntry() override;
    CDecisionEntry(const CDecisionEntry&) = delete;
    CDecisionEntry& operator=(const CDecisionEntry&) = delete;
    void DestroyWindow() override;

    // Posts the decision for the scope's country.
    void Activate();
    // The button enabled while the decision is both potential and allowed.
    void Update() override;
    bool OwnsElement(const CGuiObject* element) const;
    // The description for the title, the effects for the button, the allow
    // condition for the icon; empty for any other element.
    STooltip GetTooltip(const CGuiObject* element) const;

    const CDecision& GetDecision() const { return m_Decision; }
    CListBox* GetList() const { return m_List; }
    CButton* GetButton() const;

private:
    void DetachButton();

    CButtonObserverGlue<CDecisionEntry> m_Glue;
    const CDecision& m_Decision;
    CListBox* m_List;
    CEventScope m_Scope;
};
