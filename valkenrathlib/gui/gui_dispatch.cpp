// The GUI manager's frame: deleting killed widgets, offering the frame's
// events, the widgets' updates, the keyboard focus and Tab, modal mode and
// clearing.

#include "gui/gui.h"

#include "graphics/graphics.h"
#include "gui/gui_object.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "platform/idler.h"

#include <algorithm>

// Runs one frame in a fixed order: delete killed widgets, find what lies under the mouse, offer
// each event, treat what is left over, update the widgets and compact the event list. Clear can
// interrupt this from inside a widget's handler: it sets m_Abort, which stops the walks, and
// leaves its widgets to DestroyDoomed at the end, so a running handler keeps its object. The lists
// and flags are members shared by all these steps, so a dispatch must not be started inside
// another.
void CGui::DispatchInput(CMouse* mouse, CKeyboard* keyboard, std::vector<SInputEvent>& events)
{
    m_Dispatching = true;
    m_Keyboard = keyboard;
    // A killed focus goes without being told.
    if (m_Focus != nullptr && m_Focus->IsKilled())
        m_Focus = nullptr;
    // Comes before the hit test and the target lists, so the pointers collected for this frame do
    // not refer to widgets deleted here.
    DeleteKilled();
    m_UnderMouse = nullptr;
    HitTest(mouse);
    m_KeyboardTargets.clear();
    m_TargetsFilled = false;
    m_Removed.assign(events.size(), 0);

    for (std::size_t i = 0; i < events.size(); ++i)
    {
        // Widgets work on a copy. What a handler changes without consuming the event reaches
        // neither the unclaimed step nor the caller; consumption is recorded in m_Removed, by
        // index.
        SInputEvent copy = events[i];
        copy.m_SecondFlag = m_FromFocus;
        if (copy.m_Keyboard == 1)
            OfferKey(copy, mouse, i);
        else
            OfferMouse(copy, mouse, i);
    }
    // The rest of the frame sees what lies under the pointer now.
    if (!m_Abort)
        HitTest(mouse);
    // Starts after every event has been offered. With Tab and then a letter in one frame, the
    // letter still goes to the old focus, and Tab moves the focus afterwards.
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        if (m_Removed[i])
            continue;
        events[i].m_SecondFlag = m_FromFocus;
        HandleUnclaimedEvent(events[i]);
        if (events[i].m_Handled)
            m_Removed[i] = 1;
    }
    if (!m_Abort && !m_SkipUpdate)
        UpdateElements(mouse);
    // Reset here and not at the start, so a Clear or KillAll between frames still acts on the next
    // dispatch.
    m_Abort = false;
    m_SkipUpdate = false;

    std::size_t kept = 0;
    // With three events and the middle one consumed, the third moves to index 1 and the list
    // shrinks to 2.
    for (std::size_t i = 0; i < events.size(); ++i)
        if (!m_Removed[i])
            events[kept++] = events[i];
    events.resize(kept);
    m_Dispatching = false;
    DestroyDoomed();
}

void CGui::DispatchKey(CMouse* mouse, CKeyboard* keyboard, int key, int message)
{
    m_OwnEvents.clear();
    SInputEvent event;
    event.m_Key = key;
    event.m_Message = message;
    event.m_Keyboard = 1;
    m_OwnEvents.push_back(event);
    // A full dispatch, not just a key offer: killed widgets are deleted and updates run here too.
    DispatchInput(mouse, keyboard, m_OwnEvents);
}

void CGui::DeleteKilled()
{
    // One compaction pass: the survivors keep their order.
    std::size_t kept = 0;
    // kept never passes i, so no unread entry is overwritten: of A, killed B and C, C moves to
    // index 1. If a destructor kills another widget, a later one goes in this pass, an earlier one
    // in the next dispatch.
    for (std::size_t i = 0; i < m_Elements.size(); ++i)
    {
        CGuiObject* element = m_Elements[i];
        if (element->IsKilled())
            delete element;
        else
            m_Elements[kept++] = element;
    }
    m_Elements.resize(kept);
}

void CGui::OfferObjectUnderMouse(CGuiObject* element, int place)
{
    // Offers at places 5, 3 and 1 leave the first widget recorded. If the next offer is at place
    // 4, it is not below 1, so a new pass has begun and its widget takes over.
    if (m_UnderMouse == nullptr || place >= m_LastOfferedPlace)
        m_UnderMouse = element;
    m_LastOfferedPlace = place;
}

void CGui::HitTest(CMouse* mouse)
{
    HitTestAt(mouse != nullptr ? mouse->GetPosition() : SMousePoint{});
}

void CGui::HitTestAt(const SMousePoint& point)
{
    if (m_Graphics == nullptr)
        return;
    // The pass also lets every widget under the mouse record itself as the
    // object under the mouse.
    m_Graphics->ProcessMouse(static_cast<float>(point.m_X), static_cast<float>(point.m_Y));
}

void CGui::FillKeyboardTargets()
{
    // Set even without graphics, so the collection is tried at most once per dispatch. Widgets
    // added later in the dispatch are not in this list.
    m_TargetsFilled = true;
    if (m_Graphics == nullptr)
        return;
    m_ListenerScratch.clear();
    m_Graphics->CollectListeners(m_ListenerScratch);
    for (CMouseListener* listener : m_ListenerScratch)
        if (auto* element = dynamic_cast<CGuiObject*>(listener))
            m_KeyboardTargets.push_back(element);
}

void CGui::OfferKey(SInputEvent& copy, CMouse* mouse, std::size_t index)
{
    // The focus comes before the modal check, so a focused widget gets its keys in modal mode even
    // when it is not modal itself.
    if (m_Focus != nullptr && m_Focus->IsVisible() && !copy.m_Handled)
    {
        m_Focus->HandleInput(copy, mouse);
        if (copy.m_Handled)
        {
            m_Removed[index] = 1;
            return;
        }
    }
    if (!m_TargetsFilled)
        FillKeyboardTargets();
    if (copy.m_Handled)
        return;
    for (std::size_t i = 0; i < m_KeyboardTargets.size() && !m_Abort; ++i)
    {
        CGuiObject* target = m_KeyboardTargets[i];
        if (!target->IsVisible() || (m_Modal && !target->IsModal()))
            continue;
        target->HandleInput(copy, mouse);
        if (copy.m_Handled)
        {
            m_Removed[index] = 1;
            return;
        }
    }
}

void CGui::OfferMouse(SInputEvent& copy, CMouse* mouse, std::size_t index)
{
    if (m_Abort)
        return;
    // Each event is tested where it happened: a press that came with the
    // pointer's arrival lands on what was under it then.
    if (copy.m_HasPosition)
        HitTestAt(SMousePoint{copy.m_X, copy.m_Y});
    else
        HitTest(mouse);
    if (m_Graphics == nullptr)
        return;
    // Index by index: a widget's input may not add hits, and Clear stops the
    // walk before a destroyed widget is reached.
    const std::vector<CMouseListener*>& hits = m_Graphics->GetHitList();
    for (std::size_t i = 0; i < hits.size() && !m_Abort && !copy.m_Handled; ++i)
    {
        auto* element = dynamic_cast<CGuiObject*>(hits[i]);
        // Skipped widgets do not block the event: it goes on to the hits behind them, and if none
        // takes it, it stays unclaimed.
        if (element == nullptr || !element->IsVisible() || (m_Modal && !element->IsModal()))
            continue;
        element->HandleInput(copy, mouse);
        if (copy.m_Handled)
            m_Removed[index] = 1;
    }
}

void CGui::UpdateElements(CMouse* mouse)
{
    CGuiObject* candidate = nullptr;
    // By index: an update may add widgets, which are then updated too.
    for (std::size_t i = 0; i < m_Elements.size() && !m_Abort; ++i)
    {
        CGuiObject* element = m_Elements[i];
        if (element->IsVisible())
            element->Update(mouse);
        // Asked of hidden widgets too. It is valid even when Update called Clear, since the widget
        // is then doomed but not yet deleted. If two widgets ask for the focus, the later in the
        // list gets it.
        if (element->EndFrame())
            candidate = element;
    }
    // A Clear during the updates destroyed the candidate.
    if (candidate != nullptr && !m_Abort && !candidate->IsKilled())
        MoveFocusTo(candidate);
}

void CGui::MoveFocusTo(CGuiObject* candidate)
{
    if (m_Focus != nullptr && m_Focus->KeepsFocus())
        return;
    if (m_Focus != nullptr)
        m_Focus->OnFocusLost();
    // m_Focus still names the old widget during this call and is overwritten after it, so a focus
    // set inside the handler does not last. SetFocus assigns first, so there it does.
    candidate->OnFocusGained();
    m_Focus = candidate;
}

void CGui::SetFocus(CGuiObject* element)
{
    if (m_Focus != nullptr)
        m_Focus->OnFocusLost();
    m_Focus = element;
    if (element != nullptr)
        element->OnFocusGained();
}

bool CGui::HasVisibleFocus() const { return m_Focus != nullptr && m_Focus->IsVisible(); }

void CGui::ReleaseFocusOnHide(const CGuiObject* hidden)
{
    if (m_Focus == nullptr || hidden == nullptr)
        return;
    if (m_Focus == hidden || hidden->IsSame(m_Focus))
        SetFocus(nullptr);
}

void CGui::HandleUnclaimedEvent(SInputEvent& event)
{
    if (event.m_Keyboard == 1)
    {
        if (event.m_Key == VK_TAB && MoveFocusToNextTabStop())
            event.m_Handled = true;
        // Tab without another tab stop stays unhandled and is left for the caller, as is the mouse
        // event that drops the focus below.
        return;
    }
    CMouse* mouse = event.m_Mouse;
    if (m_Focus != nullptr && mouse != nullptr && (mouse->IsLeftDown() || mouse->IsRightDown() || mouse->IsMiddleDown()))
    {
        m_Focus->OnFocusLost();
        m_Focus = nullptr;
    }
}

// Tab walks the tab stops from the focus towards the oldest widget, then
// wraps to the newest.
bool CGui::MoveFocusToNextTabStop()
{
    if (m_Abort)
        return false;
    const auto takes = [this](const CGuiObject* element) {
        return element != m_Focus && element->IsVisible() && element->IsTabStop();
    };
    CGuiObject* found = nullptr;
    if (m_Focus != nullptr)
    {
        // With A, B, C and D all tab stops and the focus on C, Tab goes to B, then A, then wraps
        // to D. A focus not in the list gives end, so the walk starts at the newest widget.
        const auto at = std::find(m_Elements.begin(), m_Elements.end(), m_Focus);
        for (auto it = at; it != m_Elements.begin() && found == nullptr;)
        {
            --it;
            if (takes(*it))
                found = *it;
        }
    }
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend() && found == nullptr; ++it)
        if (takes(*it))
            found = *it;
    if (found == nullptr)
        return false;
    SetFocus(found);
    return true;
}

void CGui::MakeModal(const std::string& typeName)
{
    for (CGuiObject* element : m_Elements)
    {
        if (element->GetTypeName() == typeName)
        {
            element->SetModal(true);
            m_Modal = true;
            return;
        }
        // Children are tried before the next widget, so a match inside an older window wins over a
        // newer widget of that name.
        if (element->SetModalChild(typeName))
        {
            m_Modal = true;
            return;
        }
    }
}

void CGui::Clear()
{
    if (m_Graphics != nullptr)
    {
        m_Graphics->ClearPickables();
        m_Graphics->ClearMouseListeners();
    }
    m_Abort = true;
    m_Focus = nullptr;
    m_UnderMouse = nullptr;
    std::vector<CGuiObject*> elements;
    // The list is empty before any widget is hidden or deleted, so widgets added meanwhile go into
    // the new one and survive.
    elements.swap(m_Elements);
    m_Elements.reserve(elements.capacity());
    for (CGuiObject* element : elements)
    {
        if (m_Dispatching)
        {
            element->Hide();
            m_Doomed.push_back(element);
        }
        else
            delete element;
    }
}

void CGui::DestroyDoomed()
{
    std::vector<CGuiObject*> doomed;
    doomed.swap(m_Doomed);
    for (CGuiObject* element : doomed)
        delete element;
}

void CGui::KillAll()
{
    m_SkipUpdate = true;
    for (CGuiObject* element : m_Elements)
        element->Kill();
}

void CGui::AddElement(CGuiObject* element)
{
    // Keeping null out lets the other loops use the entries unchecked. Each widget may be added
    // just once, or it would be deleted twice.
    if (element != nullptr)
        m_Elements.push_back(element);
}

float CGui::GetMaxValue() const
{
    float greatest = -1.0f;
    // Killed widgets count until the next dispatch deletes them.
    for (const CGuiObject* element : m_Elements)
        greatest = std::max(greatest, element->GetValue());
    return greatest;
}

void CGui::Forget(const CGuiObject* element)
{
    // The entry in m_Elements stays; whoever deletes the widget takes it out. The focus goes
    // without OnFocusLost, as the widget is already being destroyed.
    if (m_UnderMouse == element)
        m_UnderMouse = nullptr;
    if (m_Focus == element)
        m_Focus = nullptr;
}

void CGui::ResetInputState()
{
    for (CGuiObject* element : m_Elements)
        if (element != nullptr)
            element->ForgetMouse();
}
