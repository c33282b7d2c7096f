// The go-to box and its province rows.

#include "screens/goto_box.h"

#include "application/in_game_idler.h"
#include "core/string_helpers.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/province.h"

#include <utility>

namespace
{
// Names the map gives provinces it has no name for.
bool IsPlaceholderName(const std::string& name)
{
    // The name must be longer than the prefix and match its case: "PROV12" is a placeholder, while
    // "PROV" alone and "Provence" are real names.
    return name.size() > 4 && name.compare(0, 4, "PROV") == 0;
}

// A start longer than the text gives false, because compare stops at the end of the text; an empty
// start matches every text.
bool BeginsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}
} // namespace

// Typed text and province names must both pass through here before they are compared, since
// BeginsWith and the equality test in RefreshList compare character by character.
std::string FoldProvinceText(const std::string& text)
{
    std::string folded = text;
    AnsiLowerCase(folded);
    FoldAccents(folded);
    return folded;
}

// The row keeps only a reference to the click observer, so the observer must outlive the row.
// Without a window the button stays null and the row can never be picked.
CGotoProvinceItem::CGotoProvinceItem(CGui* gui, C3dObjectGroup* parent, int provinceId, const std::string& name,
                                     CButtonObserver& clicks)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_ProvinceId(provinceId), m_Name(name), m_Clicks(clicks)
{
    if (m_Window == nullptr)
        return;
    m_Button = dynamic_cast<CButton*>(m_Window->FindButton(BUTTON));
    SetButtonLabel(m_Button, name);
    if (m_Button != nullptr)
        m_Button->AddObserver(&m_Clicks);
}

CGotoProvinceItem::~CGotoProvinceItem()
{
    LetGoOfButton();
}

void CGotoProvinceItem::DestroyWindow()
{
    // The observer is taken off while the button still exists; the base call after it destroys the
    // window the button was found in.
    LetGoOfButton();
    CStandardlistboxItem::DestroyWindow();
}

// Runs from both DestroyWindow and the destructor. Setting the pointer to null makes the second
// call do nothing.
void CGotoProvinceItem::LetGoOfButton()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Clicks);
    m_Button = nullptr;
}

// When the window type or the window cannot be had, m_Window stays null; the accessors then return
// null and the other methods fall through their checks.
CGotoBox::CGotoBox(CInGameIdler& shell)
    : m_Shell(shell), m_GoGlue(this), m_CancelGlue(this), m_EditGlue(this), m_RowGlue(this)
{
    m_GoGlue.m_OnClick = &CGotoBox::Go;
    m_CancelGlue.m_OnClick = &CGotoBox::Cancel;
    m_EditGlue.m_OnTextChanged = &CGotoBox::RefreshList;
    m_EditGlue.m_OnTextEvent = &CGotoBox::RefreshList;
    m_EditGlue.m_OnEnter = &CGotoBox::Go;
    m_RowGlue.m_OnButtonClicked = &CGotoBox::OnProvincePicked;
    CGui* gui = shell.GetGui();
    if (gui == nullptr || gui->FindType(WINDOW_TYPE) == nullptr)
        return;
    m_Window = gui->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    m_Window->Hide();
    // The box starts empty, whatever text its type shows.
    if (CEditBox* edit = GetEdit())
        edit->SetText(std::string());
    // The observers come last, so emptying the edit box above does not reach RefreshList.
    AttachGlue(true);
}

CGotoBox::~CGotoBox()
{
    if (m_Window == nullptr)
        return;
    // The rows go first, while the window with their list and the row glue they refer to are both
    // still there.
    ClearList();
    AttachGlue(false);
    m_Window->Hide();
    m_Window->Destroy();
}

// One table serves both directions, so every observer added at construction is removed again at
// destruction. The caller must have checked m_Window.
void CGotoBox::AttachGlue(bool attach)
{
    const std::pair<const char*, CButtonObserver*> buttons[] = {{"goto", &m_GoGlue}, {"cancel", &m_CancelGlue}};
    for (const auto& [name, glue] : buttons)
        if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(name)))
        {
            if (attach)
                button->AddObserver(glue);
            else
                button->RemoveObserver(glue);
        }
    if (CEditBox* edit = GetEdit())
    {
        if (attach)
            edit->AddObserver(&m_EditGlue);
        else
            edit->RemoveObserver(&m_EditGlue);
    }
}

bool CGotoBox::Update()
{
    if (m_PendingPick != NO_PROVINCE)
    {
        // The pending pick is reset before it is acted on, so one click is taken once.
        const int province = std::exchange(m_PendingPick, NO_PROVINCE);
        TakePick(province, std::exchange(m_PendingName, std::string()));
    }
    return true;
}

void CGotoBox::Open()
{
    if (m_Window == nullptr)
        return;
    m_Window->BringToFront();
    m_Window->Show();
    if (CEditBox* edit = GetEdit())
        edit->RequestFocus();
}

void CGotoBox::Cancel()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CGotoBox::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

CListBox* CGotoBox::GetList() const
{
    return m_Window != nullptr ? m_Window->FindListBox("provinces") : nullptr;
}

CEditBox* CGotoBox::GetEdit() const
{
    return m_Window != nullptr ? m_Window->FindEditBox("goto_edit") : nullptr;
}

CButton* CGotoBox::GetGoButton() const
{
    return m_Window != nullptr ? dynamic_cast<CButton*>(m_Window->FindButton("goto")) : nullptr;
}

// The size of the province list, which is one more than the highest usable id: the loops here run
// from 1 to below this count.
int CGotoBox::ProvinceCount()
{
    return static_cast<int>(CCurrentGameState::Get().GetProvinces().size());
}

// The text's leading number when it names a province; 0 otherwise, also for
// a number beyond the map's provinces.
int CGotoBox::TypedProvince(const std::string& folded)
{
    const int number = StringToInt(folded);
    // With a count of 100, "99" gives 99, while "100" and "0" both give 0, which callers read as
    // no number typed.
    return number > 0 && number < ProvinceCount() ? number : 0;
}

void CGotoBox::AddRow(int provinceId, const std::string& name)
{
    if (CListBox* list = GetList())
        list->AddRow(new CGotoProvinceItem(m_Shell.GetGui(), m_Shell.GetRootWindow(), provinceId, name, m_RowGlue),
                     false);
}

void CGotoBox::ClearList()
{
    if (CListBox* list = GetList())
        list->DeleteAllRows();
}

// The list is emptied and the button disabled before any early return, so neither can outlast the
// text it was made for.
void CGotoBox::RefreshList()
{
    ClearList();
    CButton* go = GetGoButton();
    if (go != nullptr)
        go->Disable();
    CEditBox* edit = GetEdit();
    CListBox* list = GetList();
    if (edit == nullptr || list == nullptr)
        return;
    const std::string text = FoldProvinceText(edit->GetText());
    // A single character lists nothing and leaves the button disabled. JumpToProvince has no such
    // minimum, so Enter on "7" still goes to province 7.
    if (text.size() < 2)
    {
        list->Relayout();
        return;
    }
    bool exact = false;
    CCurrentGameState& state = CCurrentGameState::Get();
    if (const int number = TypedProvince(text); number != 0)
    {
        if (const CProvince* province = state.GetProvince(number))
            AddRow(number, province->GetName());
        exact = true;
    }
    // A picked province is set only while TakePick runs; a refresh in that time lists this one
    // province instead of searching the names.
    if (m_PickedProvince == NO_PROVINCE)
    {
        for (int id = 1; id < ProvinceCount(); ++id)
        {
            const CProvince* province = state.GetProvince(id);
            if (province == nullptr)
                continue;
            const std::string name = province->GetName();
            if (IsPlaceholderName(name))
                continue;
            const std::string folded = FoldProvinceText(name);
            // Typing "par" lists Paris but leaves the button disabled; "paris" equals the whole
            // folded name and enables it.
            if (BeginsWith(folded, text))
                AddRow(id, name);
            if (folded == text)
                exact = true;
        }
    }
    else if (const CProvince* province = state.GetProvince(m_PickedProvince))
        AddRow(m_PickedProvince, province->GetName());
    if (exact && go != nullptr)
        go->Enable();
    list->Relayout();
}

void CGotoBox::JumpToProvince()
{
    const CEditBox* edit = GetEdit();
    const std::string text = FoldProvinceText(edit != nullptr ? edit->GetText() : std::string());
    // A picked id wins over the text, so of two provinces with the same name the clicked one is
    // reached.
    int target = m_PickedProvince != NO_PROVINCE ? m_PickedProvince : TypedProvince(text);
    CCurrentGameState& state = CCurrentGameState::Get();
    // The test on target does two jobs: it skips the search when a pick or a number has settled
    // the target, and it ends the search at the first match, the lowest id.
    for (int id = 1; target <= 0 && id < ProvinceCount(); ++id)
        if (const CProvince* province = state.GetProvince(id))
            if (BeginsWith(FoldProvinceText(province->GetName()), text))
                target = id;
    if (target > 0)
        m_Shell.CentreOnProvinceById(target);
    if (CEditBox* box = GetEdit())
    {
        box->SetText(std::string());
        box->UpdateDisplayedText();
    }
    Cancel();
    // Cleared last, so rows that a refresh may have added while the text was being emptied do not
    // stay in the list.
    ClearList();
}

void CGotoBox::OnProvincePicked(CButton* button)
{
    const CListBox* list = GetList();
    if (list == nullptr || button == nullptr)
        return;
    // All rows share one glue, so the clicked row is recognised by its button's address.
    for (const CStandardlistboxItem* item : list->GetOptions())
        if (const auto* row = dynamic_cast<const CGotoProvinceItem*>(item); row != nullptr && row->GetButton() == button)
        {
            // Id and name are both copied out of the row, because the row may be deleted by a
            // refresh before Update takes the pick.
            m_PendingPick = row->GetProvinceId();
            m_PendingName = row->GetName();
            return;
        }
}

// The picked id must be set before the text changes and stay set through the jump. It is reset
// afterwards, so the next typed text is searched by name again.
void CGotoBox::TakePick(int provinceId, const std::string& name)
{
    m_PickedProvince = provinceId;
    if (CEditBox* edit = GetEdit())
        edit->SetText(name);
    JumpToProvince();
    m_PickedProvince = NO_PROVINCE;
}

std::vector<int> CGotoBox::GetListedProvinces() const
{
    std::vector<int> ids;
    if (const CListBox* list = GetList())
        for (const CStandardlistboxItem* item : list->GetOptions())
            if (const auto* row = dynamic_cast<const CGotoProvinceItem*>(item))
                ids.push_back(row->GetProvinceId());
    return ids;
}
