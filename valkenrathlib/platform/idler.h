#pragma once
// The modes of the application: every screen of the game (front end, in-game
// shell, end of game) is an idler. The application runs the current idler's
// frame once per frame, hands it the input events of the window, and switches
// idlers only between two frames.

class CMouse;
class CKeyboard;

// One input event for the current idler, copied by value.
// Keyboard events: key (virtual-key or character code), message (256 key down,
// 258 character, 260 system key down), keyboard 1, no mouse, action and button 0.
// Mouse events: key, message and keyboard 0, the application's mouse, action
// (INPUT_ACTION_*) and button (INPUT_BUTTON_*). A wheel event is pressed with the
// wheel button; its direction and size are read from the mouse.
struct SInputEvent
{
    int m_Key = 0;
    int m_Message = 0;
    int m_Keyboard = 0;
    CMouse* m_Mouse = nullptr;
    int m_Action = 0;
    int m_Button = 0;
    // Where the pointer was when a mouse event happened; several events of
    // one frame each have their own place.
    int m_X = 0;
    int m_Y = 0;
    bool m_HasPosition = false;
    // Set by the receiver that consumes the event.
    bool m_Handled = false;
    // Set by the GUI from its own state when it dispatches the event.
    bool m_SecondFlag = false;

    bool operator==(const SInputEvent&) const = default;
};

enum : int
{
    INPUT_ACTION_PRESSED = 3,
    INPUT_ACTION_RELEASED = 4,
    INPUT_ACTION_DOUBLE_CLICK = 5,
};

enum : int
{
    INPUT_BUTTON_LEFT = 1,
    INPUT_BUTTON_RIGHT = 2,
    INPUT_BUTTON_MIDDLE = 3,
    INPUT_BUTTON_WHEEL = 4,
};

SInputEvent MakeKeyboardEvent(int key, int message);
SInputEvent MakeMouseEvent(CMouse* mouse, int action, int button);

class CIdler
{
public:
    virtual ~CIdler();

    // One frame; the frame loop passes true.
    virtual void Update(bool frame) = 0;
    // Hands the idler the application's devices (not owned; they outlive it).
    virtual void Init(CMouse* mouse, CKeyboard* keyboard) = 0;
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    // After Enter, when the idler has become current.
    virtual void AfterEnter();
    // An input event from the window; the game's idlers queue it for their frame.
    virtual void OnInput(const SInputEvent& event);
};

// The idler of an application that has not been given one: does nothing.
class CNullIdler : public CIdler
{
public:
    void Update(bool frame) override;
    void Init(CMouse* mouse, CKeyboard* keyboard) override;
    void Enter() override;
    void Leave() override;
};
