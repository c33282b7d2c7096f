// The front end's credits.

#include "frontend/credits_screen.h"

#include "frontend/front_end.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/window.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "rules/game_settings.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"

namespace
{
// Rolls the credits through a fixed ring of text slots, so that a long text needs no more than one
// box per slot. Enter reads and splits the text, fills the slots and opens the window; Update then
// turns the time since the last call into a distance and moves each slot by it. m_NextLine is
// shared by the slots: whichever leaves the top takes the next line through MakeBox. Clear undoes
// all of it, and runs both at the start of a visit and at destruction.
constexpr char BOLD_MARK = '\xA7';
// The height of the whole column, 35 x 20 = 700. When the top slot is at -90 the last one is at
// -90 + 34 x 20 = 590; moved down by 700 the top slot lands at 610, one step below it.
constexpr float REJOIN_STEP = CCreditsScreen::SLOT_COUNT * CCreditsScreen::LINE_STEP;
} // namespace

CCreditsScreen::CCreditsScreen(CFrontEnd& frontEnd, CGui& gui, C3dObjectGroup* parent, std::unique_ptr<CClock> clock)
    : m_FrontEnd(frontEnd), m_Gui(gui), m_Parent(parent), m_BackGlue(this), m_Clock(std::move(clock))
{
    m_BackGlue.m_OnClick = &CCreditsScreen::OnBack;
}

CCreditsScreen::~CCreditsScreen()
{
    Clear();
}

std::vector<CCreditsScreen::SLine> CCreditsScreen::SplitLines(const std::string& text)
{
    std::vector<SLine> lines;
    std::size_t start = 0;
    // An empty line in the middle is kept as an empty entry, but a line feed at the very end adds
    // none: "A\n\nB\n" gives A, an empty line and B.
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        const bool bold = !line.empty() && line.front() == BOLD_MARK;
        if (bold)
            line.erase(0, 1);
        lines.push_back({std::move(line), bold});
        start = end + 1;
    }
    return lines;
}

// The boxes go back to the manager, the window is destroyed.
void CCreditsScreen::Clear()
{
    for (SSlot& slot : m_Slots)
    {
        if (slot.m_Box != nullptr)
            slot.m_Box->Kill();
        slot = SSlot();
    }
    if (m_Window != nullptr)
    {
        // The window must let go of the glue, which is a member of this screen, before either of
        // them goes.
        if (CButton* back = dynamic_cast<CButton*>(m_Window->FindButton(BACK_BUTTON)))
            back->RemoveObserver(&m_BackGlue);
        m_Window->Kill();
        m_Window = nullptr;
    }
    m_Lines.clear();
    m_NextLine = 0;
}

bool CCreditsScreen::ReadFile()
{
    if (!CFile::Exists(FILE_NAME))
    {
        LOG(LOG_CATEGORY_ERROR) << "Failed to read " << FILE_NAME << " file" << std::endl;
        return false;
    }
    CByteBuffer bytes;
    {
        // The inner block closes the file as soon as its bytes are read.
        CFile file(CStream::TYPE_BINARY, FILE_NAME, false);
        file.ReadAll(bytes);
    }
    if (bytes.GetSize() == 0)
    {
        LOG(LOG_CATEGORY_ERROR) << "File " << FILE_NAME << " is empty!" << std::endl;
        return false;
    }
    // The size is passed along because the bytes need not end in a zero.
    m_Lines = SplitLines(std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()));
    m_NextLine = 0;
    return true;
}

void CCreditsScreen::Enter()
{
    Clear();
    if (m_Clock != nullptr)
    {
        m_Clock->Start();
        // Taking the time anew keeps the time spent on other screens out of the first step.
        m_LastTime = m_Clock->GetTime();
    }
    if (!ReadFile())
        return;
    if (!m_Lines.empty())
        FillSlots();
    if ((m_Window = m_Gui.CreateWindowIn(WINDOW_TYPE, m_Parent)) == nullptr)
        return;
    if (CButton* back = dynamic_cast<CButton*>(m_Window->FindButton(BACK_BUTTON)))
        back->AddObserver(&m_BackGlue);
    m_Window->Show();
    m_Window->BringToFront();
}

CGuiTextBox* CCreditsScreen::MakeBox()
{
    // Past the last line a slot still gets a box, with empty text, so a text shorter than the
    // column fills all slots.
    const bool remains = m_NextLine < m_Lines.size();
    const SLine line = remains ? m_Lines[m_NextLine] : SLine();
    if (remains)
        ++m_NextLine;
    CGuiTextBox* box = m_Gui.CreateTextBox(line.m_Bold ? BOLD_TEXT_TYPE : TEXT_TYPE);
    if (box != nullptr)
        box->SetText(line.m_Text);
    return box;
}

// The column starts 40 below the window's foot limit, 20 apart.
void CCreditsScreen::FillSlots()
{
    // The slots start at 260, 280 and so on to 940. At 20 units a second the first line needs
    // about two seconds to reach the limit at 220.
    float y = static_cast<float>(LOWER_LIMIT + 40);
    for (SSlot& slot : m_Slots)
    {
        slot.m_X = 0.0f;
        slot.m_Y = y;
        slot.m_Box = MakeBox();
        if (slot.m_Box != nullptr)
            slot.m_Box->SetPosition({0, static_cast<std::int16_t>(slot.m_Y)});
        y += LINE_STEP;
    }
}

void CCreditsScreen::StepSlot(SSlot& slot, float distance)
{
    slot.m_Y -= distance;
    if (slot.m_Box != nullptr)
    {
        slot.m_Box->SetPosition({static_cast<std::int16_t>(slot.m_X), static_cast<std::int16_t>(slot.m_Y)});
        if (slot.m_Y < static_cast<float>(UPPER_LIMIT))
            slot.m_Box->Hide();
        else if (slot.m_Y < static_cast<float>(LOWER_LIMIT))
            slot.m_Box->Show();
    }
    // While lines remain, a slot above -86 is sent to the foot with a new box, since the style is
    // chosen when a box is made. Afterwards it drifts on and is held at -186, which keeps its
    // position within the 16 bits that SetPosition is given.
    if (slot.m_Y < static_cast<float>(UPPER_LIMIT) && m_NextLine < m_Lines.size())
    {
        slot.m_Y += REJOIN_STEP;
        if (slot.m_Box != nullptr)
            slot.m_Box->Kill();
        slot.m_Box = MakeBox();
    }
    else if (slot.m_Y < static_cast<float>(PARKED))
        slot.m_Y = static_cast<float>(PARKED);
}

void CCreditsScreen::Update()
{
    if (m_Lines.empty())
        return;
    // Without a clock the time stands still, so the distance is 0 and the column does not move.
    const double now = m_Clock != nullptr ? m_Clock->GetTime() : m_LastTime;
    const float distance = static_cast<float>(now - m_LastTime) * SPEED;
    m_LastTime = now;
    for (SSlot& slot : m_Slots)
        StepSlot(slot, distance);
}

void CCreditsScreen::Hide()
{
    // The front end also hides the screen right after making it, before a first Enter has created
    // the window.
    if (m_Window != nullptr)
        if (CButton* back = dynamic_cast<CButton*>(m_Window->FindButton(BACK_BUTTON)))
            back->RemoveObserver(&m_BackGlue);
}

void CCreditsScreen::OnBack()
{
    if (m_Window != nullptr)
        m_Window->Hide();
    for (SSlot& slot : m_Slots)
        if (slot.m_Box != nullptr)
            slot.m_Box->Hide();
    CSettings::GetInstance().SetSimple(false);
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_MAIN_MENU);
}
