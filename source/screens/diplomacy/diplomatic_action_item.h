#pragma once
// CDiplomaticActionItem: one row of the diplomacy screen's action list, a
// button titled with an action the player's country may propose to the
// selected country. The row keeps its own copy of the action; its button is
// enabled only while the command carrying the copy would pass on every
// machine, and its press opens the action's request dialog.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "gui/tooltip.h"

#include <memory>

class CButton;
class CDiplomacyView;
class CDiplomaticAction;
class CInGameIdler;

// Whether the player's screen may offer the action now: the action valid,
// its standing rules kept, selectable by its actor, and no diplomat of the
// actor still travelling to the recipient when it needs one. The same test
// the action's command makes of a human sender. Sharing research, whose
// field is picked in its dialog, is possible when some field would pass.
bool CanProposeNow(const CDiplomaticAction& action);
// Whether a row showing the first action shows the second as well: the same
// type and form (offer and value), actor and recipient.
bool ShowsSameProposal(const CDiplomaticAction& shown, const CDiplomaticAction& possible);

class CDiplomaticActionItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "diploactionentry";
    static constexpr const char* BUTTON = "button_diploaction";

    CDiplomaticActionItem(CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view);
    ~CDiplomaticActionItem() override;
    CDiplomaticActionItem(const CDiplomaticActionItem&) = delete;
    CDiplomaticActionItem& operator=(const CDiplomaticActionItem&) = delete;
    void DestroyWindow() override;

    // The press or the list's choice: the action's request dialog opens.
    void Select() override;
    // The button enabled exactly while the action can be proposed now.
    void Update() override;
    bool OwnsElement(const CGuiObject* element) const;
    // Why the action cannot be done now, or what it offers.
    STooltip GetTooltip() const;

    // Whether the row shows the same proposal: type, form, actor and recipient.
    bool Shows(const CDiplomaticAction& action) const;
    const CDiplomaticAction& GetAction() const { return *m_Action; }
    CButton* GetButton() const { return m_Button; }

private:
    void Detach();
    void OnPressed() { Select(); }

    std::unique_ptr<CDiplomaticAction> m_Action;
    CDiplomacyView& m_View;
    CButton* m_Button = nullptr;
    CButtonObserverGlue<CDiplomaticActionItem> m_Glue;
};
