// The placeholder mode that runs until the front end exists.

#include "application/placeholder_idler.h"

#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/sdl_window.h"

CPlaceholderIdler::CPlaceholderIdler(CApplication& application)
    : m_Application(application), m_Window(dynamic_cast<CSdlWindow*>(application.GetWindow()))
{
}

void CPlaceholderIdler::Update(bool)
{
    if (m_Keyboard)
        m_Keyboard->Update();
    if (m_Mouse)
        m_Mouse->Update();
    // The events are taken first: posting the quit message may come from any of them.
    std::vector<SInputEvent> events;
    events.swap(m_Events);
    for (const SInputEvent& event : events)
        if (event.m_Keyboard && event.m_Message == MESSAGE_KEY_DOWN && event.m_Key == VK_ESCAPE)
            m_Application.PostQuitMessage(0);
    ++m_Frames;
    Draw();
    if (m_Window)
        m_Window->SwapBuffers();
}

void CPlaceholderIdler::Draw()
{
    if (m_Window)
        m_Window->Clear(CLEAR_RED, CLEAR_GREEN, CLEAR_BLUE);
}

void CPlaceholderIdler::Init(CMouse* mouse, CKeyboard* keyboard)
{
    m_Mouse = mouse;
    m_Keyboard = keyboard;
}

void CPlaceholderIdler::Enter()
{
    if (m_Announced)
        return;
    m_Announced = true;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << NOTICE << std::endl;
    if (m_Window)
        m_Window->SetTitle(TITLE);
}

void CPlaceholderIdler::Leave() { m_Events.clear(); }

void CPlaceholderIdler::OnInput(const SInputEvent& event) { m_Events.push_back(event); }
