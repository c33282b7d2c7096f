#pragma once
// What every request dialog of the diplomacy screen shares: its own copy of
// the requested action, the screen that opened it and the handle by which
// that screen knows its newest request, the shields, title and button
// labels, and the posting of the dated copy.

#include "application/orv_dialog.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CButton;
class CButtonObserver;
class CDiplomacyView;
class CDiplomaticAction;
class CInGameIdler;
class CRequestDialogHandle;

// The acceptance chance of an offer as its recipient weighs it, in words;
// empty for an action that asks no answer.
std::string GetDiplomaticChanceText(const CDiplomaticAction& action);
// The key of that line for a score in per cent.
const char* GetDiplomaticChanceKey(int score);

class CDiplomaticRequestDialog : public COrvDialog
{
public:
    static constexpr const char* CHANCE_TEXT = "chance_string";
    static constexpr const char* CHANCE_BACKGROUND = "diplo_popup_chance_bg";

    // Forgets itself in the screen's handle.
    ~CDiplomaticRequestDialog() override;

    const CDiplomaticAction& GetRequest() const { return *m_Request; }

protected:
    // The window of the type over a copy of the action, with both shields,
    // the action's title, the ACCEPT and DECLINE labels, not moveable.
    CDiplomaticRequestDialog(CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view,
                             std::string_view windowType);

    CDiplomaticAction& GetMutableRequest() { return *m_Request; }
    CInGameIdler& GetShell() const { return m_Shell; }
    CDiplomacyView& GetView() const { return m_View; }
    // While the screen is open and this is its newest request dialog.
    bool IsNewestRequest() const;
    // The screen's action list rebuilt while it still shows the recipient.
    void RebuildShownActions() const;
    // The copy dated today and posted, when its command would pass now.
    void PostDated();
    // The copy posted as it stands, when its command would pass now.
    void Post();
    // Whether the copy's command would pass now.
    bool IsPossible() const;
    void SetChanceText(const std::string& text) const;
    void HideChance() const;
    // The agree button enabled exactly while the condition holds.
    void EnableAgree(bool enabled) const;
    // The actor's status towards the recipient lets it run debts, and it is at war.
    bool HasDebtAgreementAtWar() const;
    // The observer added to each button of the window by those names; the
    // buttons found.
    std::vector<CButton*> HookButtons(std::initializer_list<const char*> names, CButtonObserver& observer) const;
    static void UnhookButtons(std::vector<CButton*>& buttons, CButtonObserver& observer);
    // Whether the button is the window's button of that name.
    bool IsButton(const CButton* button, const char* name) const;
    // The element of the window by that name, or null.
    CGuiObject* FindElement(const char* name) const;

private:
    CInGameIdler& m_Shell;
    CDiplomacyView& m_View;
    std::unique_ptr<CDiplomaticAction> m_Request;
    std::weak_ptr<CRequestDialogHandle> m_Handle;
};

// The dialog of every request without parameters of its own: both shields,
// title, description and chance, shown once as the dialog opens. It ends
// once the request is no longer possible.
class CStandadDiplomacyDialogue : public CDiplomaticRequestDialog
{
public:
    static constexpr const char* WINDOW_TYPE = "DefaultDiplomacyDialog";

    CStandadDiplomacyDialogue(CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view);

    // Posts the dated copy; the action list follows when it shows the recipient.
    void Agree() override;
    void Decline() override;
    bool IsStillValid() const override;
};
