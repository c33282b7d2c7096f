// The diplomacy screens' member, drift and war-goal rows.

#include "screens/diplomacy/diplomacy_rows.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "maths/fixed_point.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "screens/diplomacy/diplomacy_view.h"

namespace
{
// The drift of the faction of the country towards which the other drifts:
// its modifier, when the other carries it.
const CStaticModifier* CarriedFactionModifier(const CCountry& factionSide, const CCountry& carrier)
{
    // Null has two causes the callers need not tell apart: the faction has no modifier, or the
    // carrier does not have it at present.
    const CStaticModifier* modifier = factionSide.GetFaction().GetModifier();
    return modifier != nullptr && carrier.HasTimedModifier(modifier) ? modifier : nullptr;
}
} // namespace

// Unlike the other pressable rows here, this one owns no glue: it registers an observer passed in
// by the caller, which therefore has to outlive the row. A window without the flag leaves m_Flag
// null, and Detach then has nothing to remove.
CFactionMemberRow::CFactionMemberRow(CInGameIdler& shell, const CCountryTag& member, CButtonObserver& observer,
                                     bool leaving)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Member(member),
      m_Observer(observer)
{
    if (m_Window == nullptr)
        return;
    m_Flag = m_Window->FindIcon(FLAG);
    if (m_Flag != nullptr)
    {
        // The flag must carry the country's index, because the shared observer is told only which
        // flag was pressed and reads the country from it.
        m_Flag->SetCountryIndex(member.GetIndex());
        m_Flag->AddObserver(&m_Observer);
    }
    // Hidden for good unless the country leaves its faction, so that showing
    // the row does not show it.
    if (CIcon* leave = m_Window->FindIcon(LEAVE_ICON))
    {
        leave->SetShowBlocked(!leaving);
        if (leaving)
            leave->Show();
        else
            leave->Hide();
    }
}

CFactionMemberRow::~CFactionMemberRow()
{
    Detach();
}

void CFactionMemberRow::DestroyWindow()
{
    // The flag belongs to the window, so the observer is removed while the flag still exists.
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CFactionMemberRow::Detach()
{
    if (m_Flag != nullptr)
        m_Flag->RemoveObserver(&m_Observer);
    // Forgetting the flag makes Detach repeatable: the destructor calls it again after
    // DestroyWindow.
    m_Flag = nullptr;
}

// The flag decides whose faction is read and who must carry its modifier. With towards set, the
// selected country's faction is checked against the other country, and the text is the size of the
// drift; otherwise the roles swap and the text is the name of the other country's faction. Both
// cases give "--" when a tag resolves to no country or the modifier is not carried.
std::string DescribeDrift(const CCountryTag& selected, const CCountryTag& other, bool towards)
{
    const CCountry* first = (towards ? selected : other).GetCountry();
    const CCountry* second = (towards ? other : selected).GetCountry();
    if (first == nullptr || second == nullptr)
        return "--";
    const CStaticModifier* modifier = CarriedFactionModifier(*first, *second);
    if (modifier == nullptr)
        return "--";
    if (!towards)
        return first->GetFaction().GetName();
    // The value is in thousandths, so a raw 50 reads +0.05 after the \xA7G prefix. The G can
    // follow the escape directly because it is not a hexadecimal digit; a letter from A to F would
    // be taken into it.
    return "\xA7G+" + ThousandthsToString(modifier->GetValue(MODIFIER_ALIGN_TOWARDS).GetRaw(), 2);
}

CDriftItem::CDriftItem(CInGameIdler& shell, bool towards, CDiplomacyView& view, const CCountryTag& selected,
                       const CCountryTag& other)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Other(other), m_View(view),
      m_Glue(this)
{
    // Set before the glue is attached below, so the first press already has its target.
    m_Glue.m_OnClick = &CDriftItem::OnPressed;
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, "name", "@" + other.ToString() + " " + other.GetName());
    SetElementText(*m_Window, "influence", DescribeDrift(selected, other, towards));
    m_Button = dynamic_cast<CButton*>(m_Window->FindButton("bg_button"));
    if (m_Button != nullptr)
        m_Button->AddObserver(&m_Glue);
}

CDriftItem::~CDriftItem()
{
    Detach();
}

void CDriftItem::DestroyWindow()
{
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CDriftItem::Detach()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    // Without this the destructor would use a button that DestroyWindow has already given up.
    m_Button = nullptr;
}

// The selection clears the drift list, which deletes this row: the view
// takes a copy of the country and selects it after the press returned.
void CDriftItem::OnPressed()
{
    m_View.RequestSelection(m_Other);
}

// The goal and the tag are copied, so the row does not depend on the caller's objects staying
// alive. It observes no widget and so needs neither a Detach nor its own DestroyWindow.
CGoalOverviewEntry::CGoalOverviewEntry(const CWarGoal& goal, CInGameIdler& shell, const CCountryTag& shown)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Goal(goal), m_Shown(shown)
{
    if (m_Window == nullptr)
        return;
    // The type is read only for a valid goal; otherwise the icon keeps the look its layout gave
    // it.
    if (CIcon* icon = m_Window->FindIcon("wargoal_icon"); icon != nullptr && m_Goal.IsValid())
        icon->SetObjectParameter(m_Goal.GetType().GetSpriteIndex());
    if (CIcon* flag = m_Window->FindIcon("wargoal_flag"))
        flag->SetCountryIndex(shown.GetIndex());
}

STooltip CGoalOverviewEntry::GetTooltip() const
{
    STooltip tooltip;
    tooltip.m_Texts[0] = m_Goal.GetType().GetLocalisedName();
    tooltip.m_Texts[1] = m_Goal.GetSetupText();
    return tooltip;
}

// A press of the button goes to Select, the same method the list calls for its own choice, so both
// ways reach the dialog. The type and the dialog are kept by reference and must outlive the row.
CGoalEntry::CGoalEntry(const CCountryTag& target, CInGameIdler& shell, const CCasusBelliType& type,
                       IWarGoalChooser& dialog)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Target(target), m_Type(type),
      m_Dialog(dialog), m_Glue(this)
{
    m_Glue.m_OnClick = &CGoalEntry::Select;
    if (m_Window == nullptr)
        return;
    m_Button = dynamic_cast<CButton*>(m_Window->FindButton(SELECT_BUTTON));
    if (m_Button != nullptr)
    {
        m_Button->AddObserver(&m_Glue);
        SetButtonLabel(m_Button, type.GetLocalisedName());
    }
    if (CIcon* icon = m_Window->FindIcon("wargoal_icon"))
        icon->SetObjectParameter(type.GetSpriteIndex());
}

CGoalEntry::~CGoalEntry()
{
    Detach();
}

void CGoalEntry::DestroyWindow()
{
    // The button has to be released before the base call takes the window away.
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CGoalEntry::Detach()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    m_Button = nullptr;
}

void CGoalEntry::Select()
{
    // The base call comes first, so the row's own selection is done before the dialog reacts to
    // the type.
    CStandardlistboxItem::Select();
    m_Dialog.SelectCasusBelliType(m_Type);
}
