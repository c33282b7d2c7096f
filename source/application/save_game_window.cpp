/*
 * Runs the save page of the in-game menu: it lists the saved games, proposes a name, and saves
 * under the name in the box. A clicked row reports through the row glue and copies its name into
 * the box, while the box reports Enter and cut text through the other glue. Saving checks the name
 * first, then either shows a notice, asks before overwriting, or saves at once. Widgets are looked
 * up in the menu's window at each use, so every step copes with their absence.
 */
#include "application/save_game_window.h"

#include "application/confirmations.h"
#include "application/in_game_idler.h"
#include "application/in_game_menu.h"
#include "application/save_game_names.h"
#include "gamestate/current_game_state.h"
#include "gui/element_texts.h"
#include "gui/edit_box.h"
#include "gui/gui.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

namespace
{
// One saved game: its name on the row's button, which tells the window when
// it is clicked.
class CSaveGameRow : public CStandardlistboxItem
{
public:
    // The observer is held by reference, so it must outlive the row. Without a window or the named
    // button the row still keeps its name but cannot be clicked.
    CSaveGameRow(CGui& gui, const std::string& name, CButtonObserver& clicks)
        : CStandardlistboxItem(&gui, gui.GetRootGroup(), CSaveGameWindow::ROW_TYPE), m_Name(name), m_Clicks(clicks)
    {
        if (m_Window == nullptr)
            return;
        m_Button = dynamic_cast<CButton*>(m_Window->FindButton(CSaveGameWindow::ROW_BUTTON));
        SetButtonLabel(m_Button, name);
        if (m_Button != nullptr)
            m_Button->AddObserver(&m_Clicks);
    }
    ~CSaveGameRow() override { LetGoOfButton(); }

    // The observer is taken off while the button still exists, because the window is destroyed
    // right after.
    void DestroyWindow() override
    {
        LetGoOfButton();
        CStandardlistboxItem::DestroyWindow();
    }

    const std::string& GetName() const { return m_Name; }
    CButton* GetButton() const { return m_Button; }

private:
    // Clearing the pointer lets this run twice, first from DestroyWindow and again from the
    // destructor, without touching a button that is gone.
    void LetGoOfButton()
    {
        if (m_Button != nullptr)
            m_Button->RemoveObserver(&m_Clicks);
        m_Button = nullptr;
    }

    std::string m_Name;
    CButtonObserver& m_Clicks;
    CButton* m_Button = nullptr;
};

const char* GetNoticeKey(const SSaveNameCheck& check)
{
    // Only the problems with a notice of their own are listed; a name that is no plain file name
    // falls to the general refusal.
    switch (check.m_Problem)
    {
    case ESaveNameProblem::EMPTY: return CSaveNotice::NAME_EMPTY;
    case ESaveNameProblem::TOO_LONG: return CSaveNotice::NAME_TOO_LONG;
    case ESaveNameProblem::FORBIDDEN_CHARACTER:
        if (check.m_Character == '?')
            return CSaveNotice::NAME_UNKNOWN_CHARACTER;
        // A control byte cannot be shown in the title.
        return static_cast<unsigned char>(check.m_Character) < 32 ? CSaveNotice::NAME_REFUSED
                                                                  : CSaveNotice::NAME_CHARACTER;
    default: return CSaveNotice::NAME_REFUSED;
    }
}
} // namespace

CSaveGameWindow::CSaveGameWindow(CInGameIdler& shell, CGui& gui, CInGameMenu& menu)
    : m_Shell(shell), m_Gui(gui), m_Menu(menu), m_RowGlue(this), m_EnterGlue(this)
{
    m_RowGlue.m_OnButtonClicked = &CSaveGameWindow::OnRowClicked;
    m_EnterGlue.m_OnEnter = &CSaveGameWindow::OnSave;
    m_EnterGlue.m_OnTextCut = &CSaveGameWindow::OnNameCut;
    if (CEditBox* box = GetNameBox())
    {
        // The same limit that CheckSaveName applies, so the box stops the player before the check
        // has to.
        box->SetMaxLength(static_cast<int>(MAX_SAVE_NAME_LENGTH));
        box->AddObserver(&m_EnterGlue);
    }
}

// The rows' buttons and the name box point at glue objects that are members here. Both are
// detached now, before those members are destroyed.
CSaveGameWindow::~CSaveGameWindow()
{
    if (CEditBox* box = GetNameBox())
        box->RemoveObserver(&m_EnterGlue);
    if (CListBox* list = GetList())
        list->DeleteAllRows();
}

// The list is read from the folder again at each opening, so games saved since the last one
// appear. Without a valid player tag the proposed name has no country part and consists of the
// date, after "mp_" in a multiplayer game.
void CSaveGameWindow::Open()
{
    if (GetWindow() == nullptr)
        return;
    FillList();
    const CCountryTag player = m_Shell.GetPlayerTag();
    SetTypedName(ProposeSaveName(player.IsValid() ? player.GetName() : std::string(),
                                 CCurrentGameState::Get().GetDate(), m_Shell.IsMultiplayerGame()));
    if (CEditBox* box = GetNameBox())
    {
        box->SetValue(1.0f);
        box->RequestFocus();
    }
    m_Menu.ShowOnly(CInGameMenu::SAVE_WINDOW);
    if (CWindow* menu = m_Menu.GetWindow())
        menu->BringToFront();
}

void CSaveGameWindow::FillList()
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    // Rows carry the name without its extension: "a.kvnr" is listed as "a". Clicking it and saving
    // turns "a" back into "a.kvnr", which finds the existing file and leads to the confirmation.
    for (const SSavedGameFile& file : ListSavedGames(CInGameIdler::GetSaveFolder()))
        list->AddRow(new CSaveGameRow(m_Gui, GetSaveDisplayName(file.m_Name), m_RowGlue), false);
    list->Relayout();
}

// The clicked row gives its name to the box, and the other rows' buttons are set back to idle so
// that no earlier choice stays marked.
void CSaveGameWindow::OnRowClicked(CButton* button)
{
    CListBox* list = GetList();
    if (list == nullptr || button == nullptr)
        return;
    for (CStandardlistboxItem* item : list->GetOptions())
    {
        auto* row = dynamic_cast<CSaveGameRow*>(item);
        if (row == nullptr || row->GetButton() == nullptr)
            continue;
        if (row->GetButton() == button)
            SetTypedName(row->GetName());
        else
        {
            row->GetButton()->SetState(CButton::STATE_IDLE);
            row->GetButton()->ApplyState(nullptr);
        }
    }
}

void CSaveGameWindow::OnSave()
{
    const std::string typed = GetTypedName();
    std::string fileName;
    if (!MakeSaveFileName(typed, fileName))
    {
        // MakeSaveFileName answers only yes or no, so the check is run again to learn which
        // problem to report. An empty name gets its notice but no log entry.
        const SSaveNameCheck check = CheckSaveName(typed);
        if (check.m_Problem != ESaveNameProblem::EMPTY)
            LOG(LOG_CATEGORY_ERROR) << "A game cannot be saved under the name \"" << typed << "\"" << std::endl;
        // The last argument is a string of one character when the check names one, and empty
        // otherwise.
        ShowNotice(GetNoticeKey(check), typed, std::string(check.m_Character != '\0' ? 1 : 0, check.m_Character));
        return;
    }
    const std::string path = CInGameIdler::GetSaveFolder() + fileName;
    // A length of 0 counts as an existing file, so even an empty one is not overwritten without
    // asking. The confirmation receives the bare file name, the direct save the whole path.
    if (CVirtualFileSystem::GetFileLength(path) >= 0)
        m_Shell.AddUpdateable(new CConfirmSave(m_Shell, m_Gui, fileName));
    else
        m_Shell.SaveGameTo(path);
}

// One notice while it stands: a key held down at the end of the box tells once.
void CSaveGameWindow::OnNameCut()
{
    // SetTypedName raises this flag around SetText, so a proposed or clicked name that gets cut
    // brings up no notice.
    if (m_SettingName)
        return;
    for (const SUpdateableNode& node : m_Shell.GetUpdateables())
    {
        const auto* notice = dynamic_cast<const CSaveNotice*>(node.m_Updateable);
        // A notice that is closed or waiting for removal no longer counts, so the next cut can
        // show a new one.
        if (notice != nullptr && !node.m_RemovalPending && !notice->IsClosed())
            return;
    }
    ShowNotice(CSaveNotice::NAME_TOO_LONG, GetTypedName(), std::string());
}

void CSaveGameWindow::ShowNotice(const char* key, const std::string& name, const std::string& character)
{
    m_Shell.AddUpdateable(new CSaveNotice(&m_Shell, m_Gui, key, name, character));
}

// The names come in the list's order, and items that are not saved-game rows are passed over.
// Without a list the result is empty.
std::vector<std::string> CSaveGameWindow::GetRowNames() const
{
    std::vector<std::string> names;
    if (const CListBox* list = GetList())
        for (const CStandardlistboxItem* item : list->GetOptions())
            if (const auto* row = dynamic_cast<const CSaveGameRow*>(item))
                names.push_back(row->GetName());
    return names;
}

std::string CSaveGameWindow::GetTypedName() const
{
    const CEditBox* box = GetNameBox();
    return box != nullptr ? box->GetText() : std::string();
}

void CSaveGameWindow::SetTypedName(const std::string& name)
{
    if (CEditBox* box = GetNameBox())
    {
        // A name put in that the box cannot hold whole is not the player's typing.
        m_SettingName = true;
        box->SetText(name);
        m_SettingName = false;
        box->UpdateDisplayedText();
    }
}

// The list and the name box are both found through this window, so a missing menu window makes all
// three lookups null.
CWindow* CSaveGameWindow::GetWindow() const
{
    CWindow* menu = m_Menu.GetWindow();
    return menu != nullptr ? menu->FindWindow(CInGameMenu::SAVE_WINDOW) : nullptr;
}

CListBox* CSaveGameWindow::GetList() const
{
    const CWindow* window = GetWindow();
    return window != nullptr ? window->FindListBox("games") : nullptr;
}

CEditBox* CSaveGameWindow::GetNameBox() const
{
    const CWindow* window = GetWindow();
    return window != nullptr ? window->FindEditBox("game_name") : nullptr;
}
