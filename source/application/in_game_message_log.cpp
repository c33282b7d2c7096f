// The messages' side of the game screen: the message log filled as messages
// arrive and refilled when its category boxes change, the message dialogs'
// action and place buttons, and the tooltips of the election popup.

#include "application/in_game_idler.h"

#include "application/in_game_screen.h"
#include "application/message_log.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/pie_chart.h"
#include "gui/window.h"
#include "input/mouse.h"
#include "institutions/ideology.h"
#include "map/province.h"
#include "messagehandler/message.h"
#include "messagehandler/message_type.h"
#include "screens/minister_item.h"

#include <array>

namespace
{
// The position in this array is the category's index in m_CategoryFilter, so a changed order would
// make a box filter another category. A missing name would compile and leave a null pointer at the
// end.
constexpr std::array<const char*, CMessageLog::CATEGORY_COUNT> LOG_CATEGORY_BOXES = {
    "messagecat_combat", "messagecat_diplomacy", "messagecat_units",
    "messagecat_provinces", "messagecat_events", "messagecat_others"};
// The two screen numbers are arguments for ToggleCountryView; CHART_STYLE is compared with a
// message type's popup style.
constexpr int DIPLOMACY_SCREEN = 0;
constexpr int TECHNOLOGY_SCREEN = 2;
constexpr int CHART_STYLE = 3;

CListBox* LogList(const CInGameScreen* screen)
{
    const CWindow* window = screen != nullptr ? screen->GetMessageLogWindow() : nullptr;
    return window != nullptr ? window->FindListBox("messagelog") : nullptr;
}

CProvince* ActingCapitalOf(const CCountryTag& tag)
{
    // Index 0 counts as no country, so the lookup is skipped and the result is null.
    const CCountry* country = tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
    return country != nullptr ? country->GetActingCapitalLocation() : nullptr;
}

// The message's province, else the acting capital of its first country,
// else of its second.
CProvince* MessagePlace(const CMessage& message)
{
    if (message.GetProvince() != nullptr)
        return message.GetProvince();
    // Only an unset first country leads on to the second. If the first is set but has no acting
    // capital, the result is null.
    if (message.GetCountry().GetIndex() != 0)
        return ActingCapitalOf(message.GetCountry());
    return ActingCapitalOf(message.GetSecondCountry());
}
} // namespace

// Without the menu bar the message is not kept.
void CInGameIdler::AddMessageToLog(std::unique_ptr<CMessage> message)
{
    if (m_Screen == nullptr || m_Screen->GetMenuBar() == nullptr || message == nullptr)
        return;
    if (m_MessageLog == nullptr)
        m_MessageLog = std::make_unique<CMessageLog>(*this);
    CListBox* list = LogList(m_Screen.get());
    if (list == nullptr)
    {
        // The message is still handed to the log without a list; only the rows, the window and the
        // button are left out.
        m_MessageLog->Add(std::move(message), nullptr, m_CategoryFilter);
        return;
    }
    // The rows' additions and the trim keep the list's view as one step.
    m_MessageLog->Add(std::move(message), list, m_CategoryFilter);
    CWindow* log = m_Screen->GetMessageLogWindow();
    CButton* open = m_Screen->GetOpenLogButton();
    // The log keeps the state it had, and the open button is set to the opposite, the same pairing
    // that ToggleMessageLog keeps. A new message therefore doesn't open a closed log.
    if (log != nullptr && log->IsVisible())
    {
        if (open != nullptr)
            open->Hide();
        log->Show();
    }
    else
    {
        if (log != nullptr)
            log->Hide();
        if (open != nullptr)
            open->Show();
    }
}

void CInGameIdler::RefillMessageLog()
{
    CListBox* list = LogList(m_Screen.get());
    if (list == nullptr)
        return;
    // A box can change before the first message has arrived, so the log may have to be made here.
    if (m_MessageLog == nullptr)
        m_MessageLog = std::make_unique<CMessageLog>(*this);
    m_MessageLog->Refill(*list, m_CategoryFilter);
}

// A box in state 1 hides its category; one refill for any number of changes.
void CInGameIdler::UpdateMessageCategories()
{
    const CWindow* log = m_Screen != nullptr ? m_Screen->GetMessageLogWindow() : nullptr;
    if (log == nullptr)
        return;
    // New entries start at 1, shown, which matches an unchecked box; entries already there keep
    // their value.
    if (m_CategoryFilter.size() < LOG_CATEGORY_BOXES.size())
        m_CategoryFilter.resize(LOG_CATEGORY_BOXES.size(), 1);
    bool changed = false;
    for (std::size_t category = 0; category < LOG_CATEGORY_BOXES.size(); ++category)
    {
        const CCheckBox* box = log->FindCheckBox(LOG_CATEGORY_BOXES[category]);
        if (box == nullptr)
            continue;
        // The box and the filter have opposite senses: checked goes with 0, unchecked with 1.
        // Checking "messagecat_units" turns entry 2 from 1 to 0 and causes a refill; on the next
        // call the box is still checked but the entry is already 0, so nothing is refilled. A box
        // the window lacks leaves its entry alone.
        const bool hides = box->IsChecked();
        if (hides && m_CategoryFilter[category] == 1)
        {
            m_CategoryFilter[category] = 0;
            changed = true;
        }
        else if (!hides && m_CategoryFilter[category] == 0)
        {
            m_CategoryFilter[category] = 1;
            changed = true;
        }
    }
    if (changed)
        RefillMessageLog();
}

bool CInGameIdler::GoToMessageSubject(CMessage& message)
{
    return HandleMessageCommand(message);
}

bool CInGameIdler::GoToMessageProvince(CMessage& message)
{
    return HandleMessagePopup(message);
}

bool CInGameIdler::HandleMessageCommand(CMessage& message)
{
    CloseSideBars();
    CloseOrdersView();
    ClearSelection();
    // A message without a type gets an empty name, which matches none of the type branches below.
    const std::string typeName = message.GetType() != nullptr ? message.GetType()->GetName() : std::string();
    // The diplomacy screen opens on the country of the message's place: the
    // place is selected (its window stays closed) and the screen takes the
    // selected province's owner.
    if (message.GetTextKey() == "open_diplomacy")
    {
        ClearSelection();
        // Without a place nothing is selected, yet the diplomacy screen is still toggled.
        if (CProvince* place = message.FindLocation())
        {
            AddToSelection(*place);
            CloseProvinceView();
        }
        ToggleCountryView(DIPLOMACY_SCREEN);
    }
    else if (typeName == "TECH_ONCE" || typeName == "TECH_REPEAT")
        ToggleCountryView(TECHNOLOGY_SCREEN);
    else if (typeName == "BUILDING_DONE")
    {
        if (CProvince* place = MessagePlace(message))
            CenterMapOn(*place);
    }
    // True even if no branch matched or no place was found, whereas HandleMessagePopup returns
    // false without a place.
    return true;
}

bool CInGameIdler::HandleMessagePopup(CMessage& message)
{
    CProvince* place = MessagePlace(message);
    if (place == nullptr)
        return false;
    CenterMapOn(*place);
    return true;
}

STooltip CInGameIdler::GetMessageTooltip(const CGuiObject* element, const CMessage& message,
                                         const CWindow& window) const
{
    // Tooltips exist only for popups of the chart style, for two kinds of element: the result
    // chart and the rows of the two minister lists.
    if (element == nullptr || message.GetType() == nullptr || message.GetType()->GetPopupStyle() != CHART_STYLE)
        return STooltip();
    if (element->GetName() == "result_chart")
    {
        const CIcon* icon = window.FindIcon("result_chart");
        // The chart is the icon's drawing object; the cast gives null if something else is drawn
        // there, and the tooltip stays empty.
        const auto* chart = icon != nullptr ? dynamic_cast<const CPieChart*>(icon->GetDrawingObject()) : nullptr;
        const SMousePoint mouse = GetMousePosition();
        int slice = 0;
        int value = 0;
        if (chart == nullptr ||
            !chart->PickEntry(static_cast<float>(mouse.m_X), static_cast<float>(mouse.m_Y), slice, value))
            return STooltip();
        // Slice k is the ideology at k + 1; one past the database names none.
        const CIdeology* ideology = CIdeologyDataBase::GetInstance().GetIdeology(slice + 1);
        if (ideology == nullptr)
            return STooltip();
        STooltip tooltip;
        // For slice 0 with value 35 this is the name of ideology 1, then " - " and "35%" between
        // the two markers. Y and W can follow the escape directly because they are no hex digits;
        // a letter from A to F would be read as part of it.
        tooltip.m_Texts[0] = ideology->GetName() + " - \xA7Y" + std::to_string(value) + "%\xA7W";
        return tooltip;
    }
    for (const char* name : {"minister_list1", "minister_list2"})
        if (const CListBox* list = window.FindListBox(name))
            for (const CStandardlistboxItem* row : list->GetOptions())
                if (const auto* minister = dynamic_cast<const CMinisterItem*>(row);
                    minister != nullptr && minister->ContainsObject(element))
                    return minister->GetTooltip(element);
    return STooltip();
}
