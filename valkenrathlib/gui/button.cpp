// The engine's clickable widget.

#include "gui/button.h"

#include "gui/gui.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/idler.h"

// Turns input into button states and observer calls. HandleInput sorts events into mouse events,
// which need the mouse over the button, and shortcut keys, which do not. Update reconciles the
// state with the hover flag and the polled mouse buttons, then applies it. HandleMouse works from
// polling alone and finds a click by comparing the mouse with the last state. m_State carries a
// press from one call to the next, so a release counts as a click only after a press.
CButton::CButton(const CGuiType* type, CGui* gui) : CGuiObject(type, gui)
{
}

// Makes two passes: observers get OnClick first, and then OnButtonClicked with the button. One
// that overrides both hears of each click twice.
void CButton::NotifyClick()
{
    Notify([](CButtonObserver& observer) { observer.OnClick(); });
    Notify([this](CButtonObserver& observer) { observer.OnButtonClicked(this); });
}

void CButton::NotifyPress()
{
    Notify([](CButtonObserver& observer) { observer.OnPress(); });
}

void CButton::NotifyRelease()
{
    Notify([](CButtonObserver& observer) { observer.OnRelease(); });
}

void CButton::NotifyDoubleClick()
{
    Notify([](CButtonObserver& observer) { observer.OnDoubleClick(); });
    Notify([this](CButtonObserver& observer) { observer.OnDoubleClicked(this); });
}

void CButton::NotifyRightClick()
{
    Notify([this](CButtonObserver& observer) { observer.OnRightClicked(this); });
}

void CButton::HandleInput(SInputEvent& event, CMouse*)
{
    // Events handed on from the focus reach only modal buttons.
    if (m_Visible && event.m_SecondFlag && !IsModal())
        return;
    if (m_State == STATE_DISABLED)
    {
        // A hidden disabled button lets the event pass, even a modal one, since this returns
        // before the modal test at the end.
        if (!m_Visible)
            return;
        if (m_AbsorbsWhenDisabled)
            event.m_Handled = true;
    }
    else if (event.m_Keyboard != 1)
    {
        // m_Enabled is separate from STATE_DISABLED: clearing it blocks mouse events and shortcuts
        // while the state goes on following the mouse.
        if (m_MouseOver && m_Enabled)
            HandleMouseEvent(event);
    }
    else
        HandleShortcut(event);
    // A modal widget swallows whatever reaches it.
    if (m_Visible && IsModal() && !event.m_SecondFlag)
        event.m_Handled = true;
}

void CButton::HandleMouseEvent(SInputEvent& event)
{
    const bool left = event.m_Button == INPUT_BUTTON_LEFT;
    const bool right = event.m_Button == INPUT_BUTTON_RIGHT;
    switch (event.m_Action)
    {
    case INPUT_ACTION_PRESSED:
        if (left)
        {
            m_State = STATE_PRESSED;
            NotifyPress();
            event.m_Handled = true;
        }
        else if (right)
        {
            m_RightPressed = true;
            event.m_Handled = true;
        }
        break;
    case INPUT_ACTION_RELEASED:
        if (left)
        {
            // A release whose press began elsewhere clicks nothing, though the event is still
            // marked handled below.
            if (m_State == STATE_PRESSED)
            {
                // Set before the observers run, so that a Disable called from OnClick is not
                // overwritten.
                m_State = STATE_HOVER;
                NotifyClick();
                NotifyRelease();
                OnClickedHook();
            }
            event.m_Handled = true;
        }
        else if (right && m_RightPressed)
        {
            // The right button has its own flag, because m_State follows the left one.
            m_RightPressed = false;
            NotifyRightClick();
            event.m_Handled = true;
        }
        break;
    case INPUT_ACTION_DOUBLE_CLICK:
        // Leaving the pressed state keeps the release that follows a double click from counting as
        // another click.
        m_State = STATE_IDLE;
        NotifyDoubleClick();
        OnClickedHook();
        event.m_Handled = true;
        break;
    default:
        break;
    }
}

void CButton::HandleShortcut(SInputEvent& event)
{
    const bool hasShortcut = m_ShortcutKey != 0 || m_ShortcutMessage != 0;
    // Without these checks, a button with no shortcut would match an event with no key, 0 against
    // 0.
    const bool carriesKey = event.m_Key != 0 || event.m_Message != 0;
    if (!hasShortcut || !carriesKey || m_Gui == nullptr || !m_Gui->AreShortcutKeysOn() || !m_Enabled)
        return;
    if (event.m_Key == m_ShortcutKey && event.m_Message == m_ShortcutMessage)
    {
        // A shortcut gives the click alone: no press or release is reported and m_State stays as
        // it was.
        NotifyClick();
        event.m_Handled = true;
    }
}

void CButton::Update(CMouse* mouse)
{
    if (m_State != STATE_DISABLED)
    {
        const bool leftDown = mouse != nullptr && mouse->IsLeftDown();
        const bool rightDown = mouse != nullptr && mouse->IsRightDown();
        if (m_MouseOver)
        {
            // A pressed button is not turned back to hover, because the release event has to find
            // STATE_PRESSED to make a click. m_StayDown freezes the state in both branches.
            if (m_State != STATE_PRESSED && !m_StayDown)
                m_State = STATE_HOVER;
        }
        else if (!m_StayDown)
        {
            // A press survives leaving the button while the left button stays down, so coming back
            // and releasing there still clicks. Letting go outside drops it to idle.
            if (m_State == STATE_HOVER || (m_State == STATE_PRESSED && !leftDown))
                m_State = STATE_IDLE;
            if (!rightDown)
                m_RightPressed = false;
        }
        // A button held down over it presses again every frame.
        if (m_State == STATE_PRESSED && m_MouseOver)
            NotifyPress();
    }
    ApplyState(mouse);
}

void CButton::Enable()
{
    // Leaves a hovered or pressed button alone, so a repeated Enable does not break off a press.
    if (m_State == STATE_DISABLED)
        m_State = STATE_IDLE;
}

void CButton::Disable()
{
    m_State = STATE_DISABLED;
    // Applies the new state at once instead of waiting for the next Update.
    ApplyState(nullptr);
}

void CButton::ClearShortcut()
{
    m_ShortcutKey = 0;
    m_ShortcutMessage = 0;
}

void CButton::SetShortcut(const std::string& keyName)
{
    const SKeyShortcut shortcut = CKeyboard::ParseKeyName(keyName);
    m_ShortcutKey = shortcut.m_Key;
    m_ShortcutMessage = shortcut.m_Message;
}

void CButton::HideAndFlag()
{
    Hide();
    m_HiddenFlag = true;
}

void CButton::HandleMouse(CMouse* mouse)
{
    if (m_State != STATE_DISABLED && mouse != nullptr)
    {
        if (m_MouseOver)
        {
            // Pressed at the last call and up now means a click: down in one call sets
            // STATE_PRESSED, up in the next notifies and goes to hover.
            if (m_State == STATE_PRESSED && !mouse->IsLeftDown())
            {
                m_State = STATE_HOVER;
                NotifyClick();
            }
            // Asks for the button being down, not for a fresh press, so OnPress repeats at each
            // call and a mouse dragged in with the button held also presses.
            if (mouse->IsLeftDown())
            {
                m_State = STATE_PRESSED;
                NotifyPress();
            }
            else if (!mouse->IsRightDown() && !mouse->IsMiddleDown())
                m_State = STATE_HOVER;
        }
        else
        {
            NotifyRelease();
            m_State = STATE_IDLE;
        }
    }
    ApplyState(mouse);
}
