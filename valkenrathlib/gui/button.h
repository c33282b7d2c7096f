#pragma once
// CButton: the engine's clickable widget. It follows the mouse and its
// shortcut key through one state, tells its button observers about presses,
// clicks, releases, double and right clicks, and can be disabled. How a state
// looks is its subclasses' (ApplyState).

#include "gui/gui_object.h"
#include "gui/observers.h"

class CGraphicalObject;

class CButton : public CGuiObject, public CButtonObservable
{
public:
    enum EState : int
    {
        STATE_IDLE = 0,
        STATE_PRESSED = 1,
        STATE_HOVER = 2,
        STATE_DISABLED = 3,
        // Sprite buttons: the left button went down over it and is still down.
        STATE_HELD = 4,
    };

    CButton(const CGuiType* type, CGui* gui);

    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    void Update(CMouse* mouse) override;
    void SetEnabled(bool enabled) override { m_Enabled = enabled; }
    int GetObjectParameter() const override { return -1; }
    int GetUserValue() const override { return m_UserValue; }
    void SetUserValue(int value) override { m_UserValue = value; }

    virtual int GetState() const { return m_State; }
    // Stores the state without telling anyone.
    virtual void SetState(int state) { m_State = state; }
    // A disabled button becomes idle, whatever it was before.
    virtual void Enable();
    virtual void Disable();
    virtual bool IsDisabled() const { return m_State == STATE_DISABLED; }
    virtual void ClearShortcut();
    // A key name of a data file (CKeyboard::ParseKeyName).
    virtual void SetShortcut(const std::string& keyName);
    virtual void HideAndFlag();
    virtual void ClearHiddenFlag() { m_HiddenFlag = false; }
    // The button against the mouse's state, for owners that drive it
    // themselves; the manager's dispatch does not call it.
    virtual void HandleMouse(CMouse* mouse);
    // After a completed click and after a double click.
    virtual void OnClickedHook() {}
    // Shows the current state; the mouse may be null.
    virtual void ApplyState(CMouse* mouse) = 0;

    bool IsButtonEnabled() const { return m_Enabled; }
    bool IsRightPressed() const { return m_RightPressed; }
    void SetStayDown(bool stayDown) { m_StayDown = stayDown; }
    bool IsStayDown() const { return m_StayDown; }
    void SetAbsorbsWhenDisabled(bool absorbs) { m_AbsorbsWhenDisabled = absorbs; }
    bool GetHiddenFlag() const { return m_HiddenFlag; }
    int GetShortcutKey() const { return m_ShortcutKey; }
    int GetShortcutMessage() const { return m_ShortcutMessage; }

protected:
    void NotifyClick();
    void NotifyPress();
    void NotifyRelease();
    void NotifyDoubleClick();
    void NotifyRightClick();
    // A left, right or double click over an enabled button; the event is
    // consumed where the button reacts.
    void HandleMouseEvent(SInputEvent& event);
    void HandleShortcut(SInputEvent& event);

    bool m_HiddenFlag = false;
    bool m_AbsorbsWhenDisabled = false;
    int m_State = STATE_IDLE;
    int m_ShownState = 0;
    bool m_StayDown = false;
    bool m_RightPressed = false;
    int m_ShortcutKey = 0;
    int m_ShortcutMessage = 0;
    int m_UserValue = 0;
    bool m_Enabled = true;
};
