// A tutorial page: reading its block, opening its windows and actions,
// its frame and its close.

#include "tutorial/tutorial_page.h"

#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "tutorial/tutorial_shell.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace
{
// The panels that become the shell's action of the same name, and those
// that become a tab of the province view.
constexpr std::string_view NAMED_PANELS[] = {
    "close_all", "overview",   "economy",      "policies", "court",     "military",           "leader",
    "diplomacy", "industry",   "div_designer", "technology", "politics", "intel", "div_designer_armor",
    "peace",     "message_log", "outliner",    "ledger",
};
// Reads a tutorial page, shows it through the shell and reports when it is done. A plain page
// opens a text window, screen actions and up to ten extra windows, and ends on its trigger or the
// next button. An interactive page uses the first three window slots as task, hint and completion
// windows, and its trigger only reveals the third, so the player's click ends it. The chapter
// calls Open, then IsRunning repeatedly, then Close. Window pointers are kept between calls and
// tested with IsHeld before use.
constexpr std::string_view PROVINCE_TAB_PANELS[] = {"build_army", "build_navy", "build_buildings", "cot",
                                                    "send_spies"};

std::int16_t ClampTo16Bits(long value)
{
    // Clamping comes before the cast, so 40000 becomes 32767 instead of wrapping to a negative
    // number.
    return static_cast<std::int16_t>(std::clamp<long>(value, std::numeric_limits<std::int16_t>::min(),
                                                      std::numeric_limits<std::int16_t>::max()));
}

// The usual decimal conversion: text that is no number reads as 0.
long ToNumber(std::string_view text)
{
    return std::strtol(std::string(text).c_str(), nullptr, 10);
}

// A whole number; another text, or a block, is reported and gives 0.
int ReadPageNumber(CReader& reader)
{
    int value = 0;
    reader.ReadInt(value);
    return value;
}

// The plain tokens of the current member's block up to its "}", which is
// taken; "=" tokens are left out.
std::vector<std::string> ReadBlockTokens(CReader& reader)
{
    std::vector<std::string> tokens;
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        return tokens;
    }
    for (;;)
    {
        // Peeking leaves the closing brace in place for the single Take after the loop. End of
        // input also ends the loop, so a block that is cut off cannot spin forever.
        const int next = reader.Peek();
        if (next == TOKEN_CLOSE_BRACE || next == TOKEN_END_OF_INPUT)
            break;
        reader.Take();
        if (reader.GetLexer().GetTokenType() == TOKEN_OPEN_BRACE)
        {
            reader.ReportMalformed();
            continue;
        }
        // With the equals signs dropped, "{ a = b c = d }" gives a, b, c, d, which ReadArguments
        // can pair up.
        if (reader.GetLexer().GetTokenType() != TOKEN_EQUALS)
            tokens.emplace_back(reader.GetLexer().GetTokenText());
    }
    reader.Take();
    return tokens;
}

// Two numbers of a block, clamped to 16 bits; missing ones are 0.
void ReadPair(CReader& reader, std::int16_t& first, std::int16_t& second)
{
    const std::vector<std::string> tokens = ReadBlockTokens(reader);
    // A block with the one number 100 gives 100 and 0.
    first = ClampTo16Bits(tokens.size() > 0 ? ToNumber(tokens[0]) : 0);
    second = ClampTo16Bits(tokens.size() > 1 ? ToNumber(tokens[1]) : 0);
}

bool IsYes(CReader& reader)
{
    return reader.ReadString() == "yes";
}
} // namespace

// The page starts from the chapter's defaults, which its own keys may then replace. Both glues
// hold this page's address, so the object must stay where it is; the chapter keeps it behind a
// unique_ptr, which leaves it in place when the page list grows.
CTutorialPage::CTutorialPage(CTutorialShell* shell, int chapterNumber, int index, const SDefaults& defaults)
    : m_Shell(shell), m_ChapterNumber(chapterNumber), m_Index(index), m_Script(defaults.m_Country),
      m_TutorialWindowType(defaults.m_Window), m_Interactive(defaults.m_Interactive),
      m_Exclusive(defaults.m_Exclusive), m_NextGlue(this), m_HintGlue(this)
{
    m_NextGlue.m_OnClick = &CTutorialPage::OnNext;
    m_HintGlue.m_OnClick = &CTutorialPage::OnHint;
}

CTutorialPage::~CTutorialPage()
{
    // The glues are members and die with the page, so they must be taken off the buttons first.
    // After an earlier Close the pointers are null and this does nothing.
    Close();
}

bool CTutorialPage::ReadMember(CReader& reader, int token)
{
    // The script gets the first look at a key, then the window slots; only a key that both decline
    // reaches the page's own cases.
    if (m_Script.ReadMember(reader, token) || ReadWindowMember(reader, token))
        return true;
    if (token >= TOKEN_text1 && token <= TOKEN_text10)
    {
        // The index relies on the tokens text1 to text10 being consecutive: text3 lands in entry
        // 2.
        m_Texts[static_cast<std::size_t>(token - TOKEN_text1)] = reader.ReadString();
        return true;
    }
    switch (token)
    {
    case TOKEN_tutorial_window: m_TutorialWindowType = reader.ReadString(); break;
    case TOKEN_tutorial_window_position: ReadPair(reader, m_X, m_Y); break;
    case TOKEN_tutorial_window_size: ReadPair(reader, m_Width, m_Height); break;
    case TOKEN_exclusive: m_Exclusive = IsYes(reader); break;
    case TOKEN_interactive: m_Interactive = IsYes(reader); break;
    case TOKEN_close_window: m_WindowsToClose.push_back(reader.ReadString()); break;
    case TOKEN_panel:
    case TOKEN_domestic_panel:
    case TOKEN_province_panel: m_Panels.push_back(reader.ReadString()); break;
    case TOKEN_select_province: m_SelectProvince = ReadPageNumber(reader); break;
    case TOKEN_goto: m_GotoProvince = ReadPageNumber(reader); break;
    case TOKEN_mapmode: m_MapMode = reader.ReadString(); break;
    case TOKEN_zoom: m_Zoom = ReadPageNumber(reader); break;
    case TOKEN_select_units: m_SelectUnits = ReadPageNumber(reader); break;
    case TOKEN_args: ReadArguments(reader); break;
    default: reader.ReportUnexpected(); break;
    }
    return true;
}

// window declares the next slot; text, window_position and window_size
// write into the last one declared.
bool CTutorialPage::ReadWindowMember(CReader& reader, int token)
{
    if (token == TOKEN_window)
    {
        // The slots are a fixed array, so a window past the last slot is logged and its value
        // skipped. Text, position and size keys that follow it still go to the last accepted slot.
        if (m_WindowCount >= SLOT_COUNT)
        {
            LogIgnored(reader, "an eleventh window");
            reader.SkipValue();
            return true;
        }
        m_Windows[static_cast<std::size_t>(m_WindowCount++)].m_Type = reader.ReadString();
        return true;
    }
    if (token != TOKEN_text && token != TOKEN_window_position && token != TOKEN_window_size)
        return false;
    // With no window declared, the index below would be -1, so the value is skipped instead.
    if (m_WindowCount == 0)
    {
        LogIgnored(reader, "a window's value before the first window");
        reader.SkipValue();
        return true;
    }
    SWindowSlot& slot = m_Windows[static_cast<std::size_t>(m_WindowCount - 1)];
    if (token == TOKEN_text)
        slot.m_Text = reader.ReadString();
    else if (token == TOKEN_window_position)
        ReadPair(reader, slot.m_X, slot.m_Y);
    else
        ReadPair(reader, slot.m_Width, slot.m_Height);
    return true;
}

void CTutorialPage::ReadArguments(CReader& reader)
{
    // Path and line are taken before the block is read, since reading moves the reader on and the
    // message should point at the start of args.
    const std::string path = reader.GetPath();
    const int line = reader.GetLine();
    const std::vector<std::string> tokens = ReadBlockTokens(reader);
    // Tokens are taken in pairs of name and text key, and a last token without a partner is
    // dropped. Pairs from several args blocks add up until the slots are full.
    for (std::size_t at = 0; at + 1 < tokens.size(); at += 2)
    {
        if (m_ArgumentCount >= SLOT_COUNT)
        {
            LOG(LOG_CATEGORY_ERROR) << "Tutorial page " << path << " line " << line
                                    << ": an eleventh args pair is ignored" << std::endl;
            return;
        }
        m_Arguments[static_cast<std::size_t>(m_ArgumentCount++)] = {tokens[at], tokens[at + 1]};
    }
}

void CTutorialPage::LogIgnored(const CReader& reader, const char* what) const
{
    LOG(LOG_CATEGORY_ERROR) << "Tutorial page " << reader.GetPath() << " line " << reader.GetLine() << ": " << what
                            << " is ignored" << std::endl;
}

std::string CTutorialPage::RenderWithArguments(const std::string& key) const
{
    CLocalisedText text(key);
    for (int slot = 0; slot < m_ArgumentCount; ++slot)
    {
        const SArgument& argument = m_Arguments[static_cast<std::size_t>(slot)];
        // The argument's value is itself a text key, so it is localised before it replaces the
        // parameter.
        if (!argument.m_Name.empty())
            text.SetParameter(argument.m_Name, GetLocalisedText(argument.m_Key));
    }
    return text.Format(GetCurrentTextFormat());
}

void CTutorialPage::Open()
{
    // The effect is only posted, identified by chapter number and page index, and is not carried
    // out here.
    if (m_Script.HasEffect() && m_Shell != nullptr)
        m_Shell->PostTutorialEffect(m_ChapterNumber, m_Index);
    for (const std::string& name : m_WindowsToClose)
        if (name == "all")
            Action("close_all");
    if (m_GotoProvince >= 0 && m_Shell != nullptr)
        m_Shell->GotoProvince(m_GotoProvince);
    // An interactive page stops after its task windows: the text window, the screen actions and
    // the extra slots belong to plain pages.
    if (m_Interactive)
    {
        OpenTaskWindows();
        return;
    }
    OpenTextWindow();
    TakeScreenActions();
    OpenSlotWindows();
}

void CTutorialPage::OpenTaskWindows()
{
    CGui* gui = m_Shell != nullptr ? m_Shell->GetTutorialGui() : nullptr;
    if (gui == nullptr)
        return;
    for (int task = 0; task < TASK_WINDOWS; ++task)
    {
        const SWindowSlot& slot = m_Windows[static_cast<std::size_t>(task)];
        // An empty type leaves a null handle, so a page may leave out the hint or completion
        // window.
        CWindow* window = slot.m_Type.empty() ? nullptr : gui->CreateWindowIn(slot.m_Type, m_Shell->GetTutorialRoot());
        m_Handles[static_cast<std::size_t>(task)] = window;
        if (window == nullptr)
            continue;
        // A size of 0 by 0 counts as not given and leaves the window's size alone.
        if (slot.m_Width != 0 || slot.m_Height != 0)
            window->SetSize({slot.m_Width, slot.m_Height});
        if (!slot.m_Text.empty())
            SetElementText(*window, "Text1", RenderWithArguments(slot.m_Text));
        // Every task window starts hidden; only the first is shown below. The hint waits for
        // OnHint and the third for the trigger in IsRunning.
        window->Hide();
    }
    if (m_Handles[0] != nullptr)
        m_Handles[0]->Show();
    // The hint window's close button shares the hint glue, so closing the hint also lifts the
    // pressed hint button. The next button of either the first or the third window ends the page.
    Attach(m_Handles[0], "NextButton", m_NextGlue);
    Attach(m_Handles[0], "HintButton", m_HintGlue);
    Attach(m_Handles[1], "CloseButton", m_HintGlue);
    Attach(m_Handles[2], "NextButton", m_NextGlue);
}

void CTutorialPage::OpenTextWindow()
{
    CGui* gui = m_Shell != nullptr ? m_Shell->GetTutorialGui() : nullptr;
    if (gui == nullptr || m_TutorialWindowType.empty())
        return;
    m_TutorialWindow = gui->CreateWindowIn(m_TutorialWindowType, m_Shell->GetTutorialRoot());
    if (m_TutorialWindow == nullptr)
        return;
    // A position of 0, 0 counts as not given, so the window is then left where it was created.
    if (m_X != 0 || m_Y != 0)
        m_TutorialWindow->SetPosition({m_X, m_Y});
    if (m_Width != 0 || m_Height != 0)
        m_TutorialWindow->SetSize({m_Width, m_Height});
    for (int number = 1; number <= TEXT_COUNT; ++number)
    {
        const std::string& key = GetText(number);
        // An empty key is still written, as empty text, so that an unused text element does not
        // keep the text it was created with.
        SetElementText(*m_TutorialWindow, "Text" + std::to_string(number), key.empty() ? key : GetLocalisedText(key));
    }
    Attach(m_TutorialWindow, "NextButton", m_NextGlue);
    m_TutorialWindow->Show();
}

void CTutorialPage::TakeScreenActions()
{
    // Province 0 counts as a choice here, while zoom and select_units act only above 0.
    if (m_SelectProvince >= 0)
    {
        if (m_Shell != nullptr)
            m_Shell->GotoProvince(m_SelectProvince);
        Action("province", "open", {}, m_SelectProvince);
    }
    if (m_Zoom > 0)
        Action("zoom", {}, {}, m_Zoom);
    if (!m_MapMode.empty())
        Action("mapmode", m_MapMode);
    if (m_SelectUnits > 0)
        Action("units", {}, {}, m_SelectUnits);
    for (const std::string& panel : m_Panels)
    {
        // Panel names fall into two groups: "ledger" is sent as an action of its own, while "cot"
        // is sent as the province action with the tab to open. A name in neither list does
        // nothing.
        if (std::find(std::begin(NAMED_PANELS), std::end(NAMED_PANELS), panel) != std::end(NAMED_PANELS))
            Action(panel);
        else if (std::find(std::begin(PROVINCE_TAB_PANELS), std::end(PROVINCE_TAB_PANELS), panel) !=
                 std::end(PROVINCE_TAB_PANELS))
            Action("province", "tab", panel);
    }
}

void CTutorialPage::OpenSlotWindows()
{
    CGui* gui = m_Shell != nullptr ? m_Shell->GetTutorialGui() : nullptr;
    // Without a GUI the loop is skipped, but the exclusive action after it is still sent.
    for (int index = 0; gui != nullptr && index < SLOT_COUNT; ++index)
    {
        const SWindowSlot& slot = m_Windows[static_cast<std::size_t>(index)];
        if (slot.m_Type.empty())
            continue;
        CWindow* window = gui->CreateWindowIn(slot.m_Type, m_Shell->GetTutorialRoot());
        m_Handles[static_cast<std::size_t>(index)] = window;
        if (window == nullptr)
            continue;
        window->Show();
        if (slot.m_X != 0 || slot.m_Y != 0)
            window->SetPosition({slot.m_X, slot.m_Y});
        if (slot.m_Width != 0 || slot.m_Height != 0)
            window->SetSize({slot.m_Width, slot.m_Height});
    }
    // The slot windows were created after the text window, so it is raised again to stay above
    // them.
    if (m_TutorialWindow != nullptr)
        m_TutorialWindow->BringToFront();
    // Sent for "no" as well, so the setting of an earlier page does not carry over.
    Action("exclusive", m_Exclusive ? "yes" : "no");
}

bool CTutorialPage::IsRunning()
{
    // Raising is repeated on each call, which keeps the page's windows above ones opened since. An
    // exclusive page raises its text window; failing that, an interactive page raises its task
    // windows.
    if (m_Exclusive && IsHeld(m_TutorialWindow))
        m_TutorialWindow->BringToFront();
    else if (m_Interactive)
        for (int task = 0; task < TASK_WINDOWS; ++task)
            if (CWindow* window = m_Handles[static_cast<std::size_t>(task)]; IsHeld(window))
                window->BringToFront();
    if (m_Script.IsTriggered())
    {
        // A plain page is finished by its trigger. An interactive one swaps windows instead: the
        // task and hint are hidden, the completion window is shown, and the page runs on until
        // OnNext.
        if (!m_Interactive)
            m_Done = true;
        else
            for (int task = 0; task < TASK_WINDOWS; ++task)
                if (CWindow* window = m_Handles[static_cast<std::size_t>(task)]; IsHeld(window))
                {
                    if (task == 2)
                        window->Show();
                    else
                        window->Hide();
                }
    }
    return !m_Done;
}

void CTutorialPage::Close()
{
    // The observer is removed while the button can still be found, before the window is killed, so
    // that no button is left with a pointer into this page.
    if (IsHeld(m_TutorialWindow))
    {
        if (CButton* next = FindButtonOf(m_TutorialWindow, "NextButton"))
            next->RemoveObserver(&m_NextGlue);
        m_TutorialWindow->Hide();
        m_TutorialWindow->Kill();
    }
    // Clearing the pointer even when the window was not held lets Close run a second time without
    // effect.
    m_TutorialWindow = nullptr;
    for (CWindow*& window : m_Handles)
    {
        if (IsHeld(window))
        {
            // Both glues are removed from each of the three names, so this loop need not repeat
            // which button Attach joined to which glue.
            for (const char* name : {"NextButton", "HintButton", "CloseButton"})
                if (CButton* button = FindButtonOf(window, name))
                {
                    button->RemoveObserver(&m_NextGlue);
                    button->RemoveObserver(&m_HintGlue);
                }
            window->Hide();
            window->Kill();
        }
        window = nullptr;
    }
}

void CTutorialPage::OnNext()
{
    // The page is not closed here: the flag makes the next IsRunning return false, and the chapter
    // then closes it.
    m_Done = true;
    // On an interactive page there is no text window, so the lookup gives null and nothing is
    // removed.
    if (CButton* next = FindButtonOf(m_TutorialWindow, "NextButton"))
        next->RemoveObserver(&m_NextGlue);
}

void CTutorialPage::OnHint()
{
    CWindow* hint = m_Handles[1];
    if (IsHeld(hint))
    {
        // The first click shows the hidden hint and leaves the hint button pressed; the next
        // click, there or on the hint's close button, hides it and releases the button.
        if (hint->IsVisible())
            hint->Hide();
        else
            hint->Show();
    }
    if (CButton* button = FindButtonOf(m_Handles[0], "HintButton"))
    {
        button->SetStayDown(!button->IsStayDown());
        button->SetState(button->IsStayDown() ? CButton::STATE_PRESSED : CButton::STATE_IDLE);
        button->ApplyState(nullptr);
    }
}

void CTutorialPage::Action(const std::string& name, const std::string& text, const std::string& extra, int number)
{
    if (m_Shell != nullptr)
        m_Shell->DoTutorialAction(name, text, extra, number);
}

CButton* CTutorialPage::FindButtonOf(const CWindow* window, const char* name) const
{
    // The cast gives null when the found element is not a CButton, so callers need just one test
    // for a missing window, a missing button and a wrong type.
    return IsHeld(window) ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

// Whether the GUI engine still holds the window: a window it destroyed
// (a reload of the interface clears every widget) is never touched again.
bool CTutorialPage::IsHeld(const CWindow* window) const
{
    // Without a shell or its GUI no window counts as held, so Close then only clears the pointers.
    if (window == nullptr || m_Shell == nullptr || m_Shell->GetTutorialGui() == nullptr)
        return false;
    const std::vector<CGuiObject*>& elements = m_Shell->GetTutorialGui()->GetElements();
    return !window->IsKilled() &&
           std::find(elements.begin(), elements.end(), static_cast<const CGuiObject*>(window)) != elements.end();
}

void CTutorialPage::Attach(CWindow* window, const char* button, CButtonObserverGlue<CTutorialPage>& glue)
{
    // A window without this button is left alone, so window types need not carry every button.
    if (CButton* found = FindButtonOf(window, button))
        found->AddObserver(&glue);
}
