// The share-research dialog and its rows.

#include "screens/diplomacy/share_technology_dialog.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/share_technology_action.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "rules/defines.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/diplomacy/diplomatic_action_item.h"
#include "screens/diplomacy/request_dialogs.h"
#include "text/localised_text.h"
#include "text/text_format.h"

namespace
{
// Lets the player pick one field of theory and posts a share command for it. The constructor keeps
// a private clone of the action; FillCategories tries each category on a further clone and adds a
// row for those that pass. A click goes through the row to OnRowSelected or OnRowDeselected, which
// keep m_SelectedRow and refresh the text and the agree button. Agree builds a fresh share from
// that row, tests it again and posts it. Rows hold a reference to the dialog, so they must not
// outlive it.
std::unique_ptr<CShareTechnologyAction> CloneShare(const CDiplomaticAction& action)
{
    std::unique_ptr<CDiplomaticAction> copy = action.Clone();
    // The type is checked before release(): on a mismatch the copy still owns the object and
    // deletes it, and the caller gets null.
    if (dynamic_cast<CShareTechnologyAction*>(copy.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<CShareTechnologyAction>(static_cast<CShareTechnologyAction*>(copy.release()));
}

// The share of that field as the command would carry it.
std::unique_ptr<CShareTechnologyAction> ShareOf(const CShareTechnologyAction& action,
                                                const CTechnologyCategory& category)
{
    // The field is set on a clone, so trying one category after another leaves the dialog's own
    // action unchanged.
    std::unique_ptr<CShareTechnologyAction> share = CloneShare(action);
    share->SetTechnology(&category);
    return share;
}

std::string DefineText(EDiplomacyDefine define)
{
    return ThousandthsToString(CDefines::GetInstance().Get(define).GetRaw(), 1);
}
} // namespace

std::string AbilityText(const char* colour, int abilityRaw)
{
    // Integer division drops the fraction: 2750 shows as 2, and 999 as 0.
    return colour + std::to_string(abilityRaw / 1000);
}

CCategoryItem::CCategoryItem(CInGameIdler& shell, CShareTechnologyDialog& dialog, const CTechnologyCategory& category,
                             int ours, int theirs)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Dialog(dialog),
      m_Category(category), m_Glue(this)
{
    // Checking and unchecking reach separate handlers, but Select toggles as well, so a row
    // already picked is given up by either path.
    m_Glue.m_OnCheck = &CCategoryItem::Select;
    m_Glue.m_OnUncheck = &CCategoryItem::Deselect;
    if (m_Window == nullptr)
        return;
    m_CheckBox = m_Window->FindCheckBox(CHECK_BOX);
    if (m_CheckBox != nullptr)
        m_CheckBox->AddObserver(&m_Glue);
    SetElementText(*m_Window, "info", category.GetName());
    SetElementText(*m_Window, "our_ability", AbilityText("\xA7G", ours));
    SetElementText(*m_Window, "their_ability", AbilityText("\xA7R", theirs));
    const std::string sprite = "icon_" + category.GetKey();
    CGraphics* graphics = shell.GetGraphics();
    // The sprite is replaced only when its name is a known sprite type; otherwise the icon keeps
    // the one it had.
    if (CIcon* icon = m_Window->FindIcon("tech_icon");
        icon != nullptr && graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr)
        icon->ReplaceSprite(sprite);
}

CCategoryItem::~CCategoryItem()
{
    Detach();
}

void CCategoryItem::DestroyWindow()
{
    // The check box was found in the window, so the glue is taken off before the base class
    // destroys that window.
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CCategoryItem::Detach()
{
    // Clearing the pointer makes a second call do nothing, which matters because DestroyWindow and
    // the destructor both come here.
    if (m_CheckBox != nullptr)
        m_CheckBox->RemoveObserver(&m_Glue);
    m_CheckBox = nullptr;
}

void CCategoryItem::Select()
{
    if (m_Selected)
    {
        Deselect();
        return;
    }
    m_Selected = true;
    if (m_CheckBox != nullptr)
        m_CheckBox->SetCheckedSilently(true);
    // The row's own state is complete before the dialog hears of it, since OnRowSelected may go on
    // to deselect another row.
    m_Dialog.OnRowSelected(*this);
}

void CCategoryItem::Deselect()
{
    m_Selected = false;
    if (m_CheckBox != nullptr)
        m_CheckBox->SetCheckedSilently(false);
    m_Dialog.OnRowDeselected(*this);
}

CShareTechnologyDialog::CShareTechnologyDialog(const CDiplomaticAction& action, CInGameIdler& shell,
                                               CDiplomacyView& view)
    : CDiplomaticRequestDialog(shell, action, view, WINDOW_TYPE), m_Action(CloneShare(action))
{
    if (GetWindow() == nullptr)
        return;
    FillCategories();
    RefreshDescription();
}

CShareTechnologyDialog::~CShareTechnologyDialog()
{
    // The rows go first, while the dialog they refer to still exists; the base class part is
    // destroyed after this body.
    if (CListBox* list = GetList())
        list->DeleteAllRows();
}

CListBox* CShareTechnologyDialog::GetList() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(LIST) : nullptr;
}

// The fields the command would accept: theory in which the actor's own
// knowledge passes what the recipient holds, counting what it draws from
// another country.
void CShareTechnologyDialog::FillCategories()
{
    CListBox* list = GetList();
    const CCountry* actor = m_Action != nullptr ? m_Action->GetActor().GetCountry() : nullptr;
    const CCountry* recipient = m_Action != nullptr ? m_Action->GetRecipient().GetCountry() : nullptr;
    // A null m_Action leaves both countries null, so the test returns before it reaches
    // m_Action->GetValue().
    if (list == nullptr || actor == nullptr || recipient == nullptr || !m_Action->GetValue())
        return;
    const CTechnologyDataBase& technologies = CTechnologyDataBase::GetInstance();
    for (int index = 0; index < technologies.GetCategoryCount(); ++index)
    {
        const CTechnologyCategory* category = technologies.GetCategory(index);
        // Validity is asked of a temporary share carrying this category, so the list follows the
        // action's own rule and repeats none of it here.
        if (category == nullptr || !ShareOf(*m_Action, *category)->IsValid())
            continue;
        list->AddRow(new CCategoryItem(GetShell(), *this, *category, actor->GetOwnAbility(index).GetRaw(),
                                       recipient->GetAbility(*category).GetRaw()),
                     false);
    }
    list->Relayout();
}

void CShareTechnologyDialog::RefreshDescription()
{
    CButton* agree = GetWindow() != nullptr ? GetWindow()->GetAgreeButton() : nullptr;
    if (m_SelectedRow == nullptr)
    {
        SetDescription(GetLocalisedText("TS_NO_SELECTED"));
        if (agree != nullptr)
            agree->Disable();
        return;
    }
    CLocalisedText text("TS_SELECTED");
    text.SetParameter("TECH", m_SelectedRow->GetCategory().GetName());
    // m_Action needs no test here: a row can be picked only if FillCategories got past its own
    // test of it.
    text.SetParameter("COUNTRY", m_Action->GetRecipient().GetName());
    text.SetParameter("COST", DefineText(EDiplomacyDefine::SHARE_TECH_INFLUENCE_COST));
    text.SetParameter("LEADERSHIP", DefineText(EDiplomacyDefine::SHARE_TECH_LEADERSHIP_COST));
    SetDescription(text.Format(GetCurrentTextFormat()));
    if (agree != nullptr)
        agree->Enable();
}

void CShareTechnologyDialog::OnRowSelected(CCategoryItem& row)
{
    CCategoryItem* earlier = m_SelectedRow;
    m_SelectedRow = &row;
    // m_SelectedRow already names the new row when the earlier one is deselected. The call back
    // into OnRowDeselected therefore finds a different pick and leaves the new one in place.
    if (earlier != nullptr && earlier != &row)
        earlier->Deselect();
    RefreshDescription();
}

void CShareTechnologyDialog::OnRowDeselected(CCategoryItem& row)
{
    if (m_SelectedRow == &row)
        m_SelectedRow = nullptr;
    RefreshDescription();
}

// The abilities may have moved since the dialog opened: a share the command
// would refuse is not posted.
void CShareTechnologyDialog::Agree()
{
    if (m_SelectedRow != nullptr && m_Action != nullptr)
    {
        std::unique_ptr<CShareTechnologyAction> share = ShareOf(*m_Action, m_SelectedRow->GetCategory());
        // Game time may have passed since the action was cloned, so the share is dated now, before
        // it is tested and turned into a command.
        share->SetDate(CCurrentGameState::Get().GetDate());
        CSession* session = GetShell().GetSession();
        if (session != nullptr && CanProposeNow(*share))
            session->PostCommand(share->MakeCommand());
    }
    // The action list is enabled and the dialog closed even when nothing was posted.
    GetView().EnableActionList();
    Close();
}

void CShareTechnologyDialog::Decline()
{
    RebuildShownActions();
    Close();
}

bool CShareTechnologyDialog::IsStillValid() const
{
    return IsNewestRequest();
}
