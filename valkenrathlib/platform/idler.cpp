// The idler interface and the idler that does nothing.

#include "platform/idler.h"

#include "input/mouse.h"

SInputEvent MakeKeyboardEvent(int key, int message)
{
    SInputEvent event;
    event.m_Key = key;
    event.m_Message = message;
    // Tells the two kinds of event apart: MakeMouseEvent leaves m_Keyboard at 0.
    event.m_Keyboard = 1;
    return event;
}

SInputEvent MakeMouseEvent(CMouse* mouse, int action, int button)
{
    SInputEvent event;
    event.m_Mouse = mouse;
    event.m_Action = action;
    event.m_Button = button;
    // Without a mouse the place stays 0, 0 and m_HasPosition false, which tells it from a real
    // pointer at 0, 0.
    if (mouse != nullptr)
    {
        const SMousePoint point = mouse->GetPosition();
        event.m_X = point.m_X;
        event.m_Y = point.m_Y;
        event.m_HasPosition = true;
    }
    return event;
}

CIdler::~CIdler() = default;
// Empty by default, so that an idler overrides it only where it needs the step.
void CIdler::AfterEnter() {}
void CIdler::OnInput(const SInputEvent&) {}

void CNullIdler::Update(bool) {}
void CNullIdler::Init(CMouse*, CKeyboard*) {}
void CNullIdler::Enter() {}
void CNullIdler::Leave() {}
