// The in-game console: its line handling, its window and its history.

#include "console/console.h"

#include "commands/console_cheat_line.h"
#include "console/console_cheats.h"
#include "console/console_shell_state.h"
#include "console/console_switches.h"
#include "core/string_helpers.h"
#include "gamestate/session_door.h"
#include "gui/edit_box.h"
#include "gui/gui.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/text_layout.h"
#include "gui/text_object.h"
#include "gui/window.h"

#include <algorithm>

namespace console_window
{
// TakeReply is a static function with no object of its own, so this pointer tells it which console
// to use. The constructor sets it, a later console replaces it, and the destructor clears it if it
// still points to the console being destroyed.
CConsole* g_ReplyConsole = nullptr;

// Each hex escape stops after A7 because W, R and ! are not hex digits. A code letter from A to F
// would be read as part of the escape.
constexpr const char* SUCCESS_COLOUR = "\xA7W";
constexpr const char* FAILURE_COLOUR = "\xA7R";
constexpr const char* FONT_COLOUR = "\xA7!";

// One output row: a window of the row type whose text shows the line.
class CConsoleMemberOption : public CStandardlistboxItem
{
public:
    CConsoleMemberOption(CGui& gui, C3dObjectGroup* parent, const std::string& text)
        : CStandardlistboxItem(&gui, parent, CConsole::ROW_TYPE)
    {
        if (CInstantTextBox* shown = FindText())
            shown->SetText(text);
    }

    // The text in the lines the row's text box shows whole: the box cuts what
    // reaches its edge. Each line after the first starts in the colour the
    // line before it ended in.
    std::vector<std::string> BreakToRowWidth(const std::string& text) const
    {
        const CInstantTextBox* shown = FindText();
        const C2dTextObject* drawn = shown != nullptr ? shown->GetTextObject() : nullptr;
        if (drawn == nullptr || drawn->GetFont() == nullptr)
            return {text};
        // The border comes off both sides: a box 200 wide with a border of 4 leaves 192 for the
        // text.
        const int width = drawn->GetBoxWidth() - 2 * drawn->GetBorderWidth();
        std::vector<std::string> lines = BreakToWidth(*drawn->GetFont(), text, width);
        // Going in order matters: lines[i - 1] already carries its own prefix, so a colour set in
        // the first row reaches the third through the second, even when neither has a code of its
        // own.
        for (std::size_t i = 1; i < lines.size(); ++i)
            lines[i] = LastColourCode(lines[i - 1]) + lines[i];
        return lines;
    }

    void SetText(const std::string& text)
    {
        if (CInstantTextBox* shown = FindText())
            shown->SetText(text);
    }

private:
    CInstantTextBox* FindText() const
    {
        return m_Window != nullptr ? m_Window->FindInstantTextBox(CConsole::ROW_TEXT) : nullptr;
    }

    static std::string LastColourCode(const std::string& line)
    {
        // The search starts at the second byte from the end, so a section sign in the last place,
        // with no letter after it, is not taken for a code. The size test keeps the unsigned
        // subtraction from wrapping.
        const std::size_t code =
            line.size() >= 2 ? line.rfind(CConsole::SECTION_SIGN, line.size() - 2) : std::string::npos;
        return code != std::string::npos ? line.substr(code, 2) : std::string();
    }
};
} // namespace console_window

CConsole::CConsole() : m_Commands(BuildConsoleCommandList())
{
    console_window::g_ReplyConsole = this;
    SetConsoleReplySink(&CConsole::TakeReply);
}

CConsole::CConsole(CGui& gui, C3dObjectGroup* parent) : CConsole()
{
    // BuildWindow creates the window through these two members, so they are set before it runs.
    m_Gui = &gui;
    m_Parent = parent;
    BuildWindow();
    m_History.LoadFile();
}

CConsole::~CConsole()
{
    // The list and the edit box were found inside the window, so both are dealt with before it is
    // killed. Removing the observer keeps the box from holding a pointer to m_EnterGlue, which
    // ends with this object.
    if (m_OutputList != nullptr)
        m_OutputList->DeleteAllRows();
    if (m_EditBox != nullptr)
        m_EditBox->RemoveObserver(&m_EnterGlue);
    if (m_Window != nullptr)
        m_Window->Kill();
    // If console A is made, then B, destroying A changes nothing here and B goes on receiving
    // replies. A sink other than TakeReply is also left in place.
    if (console_window::g_ReplyConsole == this)
    {
        console_window::g_ReplyConsole = nullptr;
        if (GetConsoleReplySink() == &CConsole::TakeReply)
            SetConsoleReplySink(nullptr);
    }
}

void CConsole::BuildWindow()
{
    m_Window = m_Gui->CreateWindowIn(WINDOW_TYPE, m_Parent);
    if (m_Window == nullptr)
        return;
    m_EditBox = m_Window->FindEditBox(EDIT_BOX);
    m_OutputList = m_Window->FindListBox(OUTPUT_LIST);
    if (m_EditBox != nullptr)
    {
        m_EnterGlue.m_OnEnter = &CConsole::Execute;
        m_EditBox->AddObserver(&m_EnterGlue);
        m_EditBox->AddForbiddenCharacter(GRAVE_ACCENT);
        m_EditBox->AddForbiddenCharacter(SECTION_SIGN);
        // The type's text is a label's key; the line starts empty.
        PutInEditBox(std::string());
    }
    m_Window->Hide();
    m_Open = false;
}

void CConsole::TakeReply(const SConsoleResult& reply)
{
    if (console_window::g_ReplyConsole != nullptr)
        console_window::g_ReplyConsole->ShowReply(reply);
}

CConsoleWords CConsole::SplitLine(const std::string& line)
{
    return SplitConsoleLine(line);
}

SConsoleResult CConsole::RunLine(const std::string& line)
{
    // The selection is read again for each line because GetLocalCheatContext takes the selected
    // unit from this shell state. Without a hook the state keeps its earlier values.
    if (const auto read = GetConsoleShellHooks().m_ReadSelection)
    {
        SConsoleShellState& shell = GetConsoleShellState();
        read(shell.m_SelectedProvinces, shell.m_SelectedUnit);
    }
    SConsoleResult reply;
    // A refusal takes the place of the dispatch, so the line is neither split nor looked up, but
    // the refusal is shown like any other reply.
    if (std::optional<SConsoleResult> refusal = RefuseConsoleOnClient(GetGameSession()))
        reply = *refusal;
    else
        reply = ExecuteConsoleCommand(m_Commands, SplitLine(line));
    ShowReply(reply);
    return reply;
}

void CConsole::ShowReply(const SConsoleResult& reply)
{
    if (reply.m_Text.empty())
        return;
    const char* colour = reply.m_Success ? console_window::SUCCESS_COLOUR : console_window::FAILURE_COLOUR;
    for (const std::string& piece : SplitString(reply.m_Text, '\n'))
    {
        // Kept without colour codes, as one entry per reply line. The output list may need several
        // rows for the same line, so the two can reach OUTPUT_LIMIT at different times.
        m_Lines.push_back({piece, !reply.m_Success});
        if (static_cast<int>(m_Lines.size()) > OUTPUT_LIMIT)
            m_Lines.erase(m_Lines.begin());
        AddLine(colour + piece + console_window::FONT_COLOUR);
    }
    ++m_Revision;
}

void CConsole::AddLine(const std::string& text)
{
    if (m_OutputList == nullptr)
        return;
    // Measuring needs the text box and font of an existing row, so the first row is made with the
    // whole text and then cut to the first piece. m_Gui is set whenever m_OutputList is.
    auto* first = new console_window::CConsoleMemberOption(*m_Gui, m_Parent, text);
    const std::vector<std::string> lines = first->BreakToRowWidth(text);
    first->SetText(lines.front());
    AddRow(first);
    for (std::size_t i = 1; i < lines.size(); ++i)
        AddRow(new console_window::CConsoleMemberOption(*m_Gui, m_Parent, lines[i]));
    m_OutputList->ScrollToEnd();
    m_OutputList->RefreshRows();
    if (m_Open && m_Window != nullptr)
    {
        m_Window->Show();
        m_Window->BringToFront();
    }
}

void CConsole::AddRow(CStandardlistboxItem* row)
{
    m_OutputList->AddRow(row, true);
    if (m_OutputList->GetRowCount() > OUTPUT_LIMIT)
    {
        // One row comes in per call, so dropping one restores the limit. The row leaves the list
        // before it is deleted, so the list does not keep a dead pointer.
        CStandardlistboxItem* oldest = m_OutputList->GetOptions().front();
        m_OutputList->RemoveRow(oldest, true);
        delete oldest;
    }
}

void CConsole::Execute()
{
    if (m_EditBox == nullptr)
        return;
    const std::string line = TrimWhiteSpace(m_EditBox->GetText());
    // The line is already copied, so the box can be emptied before the command runs. History is
    // written before the run as well, so refused and unknown lines are recorded too.
    m_EditBox->SetText(std::string());
    m_EditBox->UpdateDisplayedText();
    m_History.Add(line);
    CConsoleHistory::AppendToFile(line);
    RunLine(line);
}

void CConsole::PutInEditBox(const std::string& text)
{
    if (m_EditBox == nullptr)
        return;
    m_EditBox->SetText(text);
    m_EditBox->MoveToTextEnd();
    m_EditBox->UpdateDisplayedText();
}

void CConsole::ShowOlder()
{
    std::string shown;
    if (m_History.ShowOlder(shown))
        PutInEditBox(shown);
}

void CConsole::ShowNewer()
{
    std::string shown;
    if (m_History.ShowNewer(shown))
        PutInEditBox(shown);
}

void CConsole::Toggle()
{
    if (m_Window == nullptr)
        return;
    // Reached only with a window, so a console without one keeps reporting itself closed.
    m_Open = !m_Open;
    if (!m_Open)
    {
        m_Window->Hide();
        return;
    }
    m_Window->Show();
    if (m_EditBox != nullptr && m_Gui != nullptr)
        m_Gui->SetFocus(m_EditBox);
    m_Window->BringToFront();
}

std::string CConsole::GetText() const
{
    std::string text;
    for (const SLine& line : m_Lines)
    {
        if (!text.empty())
            text += "\n";
        text += line.m_Text;
    }
    return text;
}
