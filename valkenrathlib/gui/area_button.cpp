// The area button.

#include "gui/area_button.h"

#include "graphics/2d_object.h"
#include "graphics/cornered_tile_sprite_type.h"
#include "gui/button_type.h"
#include "gui/gui_type.h"
#include "input/mouse.h"
#include "platform/idler.h"

#include <algorithm>

// Keeps a left press alive until the button is let go, even if the mouse leaves the widget.
// HandleInput starts the hold and ends it on a release event; Update polls the mouse and either
// reports a repeat or ends the hold itself. Both ends go through LetGo, which clears m_Held, so a
// hold is not released twice. While held, the base class's Update is bypassed; events that neither
// start nor end a hold go to CTooltipButton.
void CAreaButton::HandleInput(SInputEvent& event, CMouse* mouse)
{
    const bool left = event.m_Button == INPUT_BUTTON_LEFT && event.m_Keyboard != 1;
    if (left && event.m_Action == INPUT_ACTION_PRESSED && m_MouseOver && m_Visible && m_State != STATE_DISABLED)
    {
        m_Held = true;
        m_State = STATE_PRESSED;
        NotifyPress();
        event.m_Handled = true;
        return;
    }
    // Does not ask for m_MouseOver, because the mouse may have left the button during the hold.
    if (left && event.m_Action == INPUT_ACTION_RELEASED && m_Held)
    {
        LetGo();
        event.m_Handled = true;
        return;
    }
    CTooltipButton::HandleInput(event, mouse);
}

void CAreaButton::Update(CMouse* mouse)
{
    if (m_Held)
    {
        // The release may reach another widget once the mouse left this one:
        // the button itself watches for it.
        if (mouse != nullptr && mouse->IsLeftDown())
            Notify([](CButtonObserver& observer) { observer.OnRepeat(); });
        else
            LetGo();
    }
    // Tested again because LetGo may just have ended the hold; the normal update then runs in the
    // same frame.
    if (!m_Held)
        CTooltipButton::Update(mouse);
    else
        ApplyState(mouse);
}

void CAreaButton::LetGo()
{
    // The flag and the state are settled before observers hear of the release, so IsHeld already
    // answers false to them.
    m_Held = false;
    m_State = m_MouseOver ? STATE_HOVER : STATE_IDLE;
    NotifyRelease();
}

void CAreaButton::SetObjectSize(SGuiPoint size)
{
    m_HasObjectSize = true;
    m_ObjectSize = size;
    // The size is remembered for any sprite, but only a cornered tile sprite is redrawn at it. A
    // negative side is drawn as 0, since the cast to unsigned would turn -1 into 65535.
    if (auto* panel = dynamic_cast<CCorneredTileSpriteObject*>(GetDrawingObject()))
    {
        panel->SetSize(static_cast<std::uint16_t>(std::max<int>(size.m_X, 0)),
                       static_cast<std::uint16_t>(std::max<int>(size.m_Y, 0)));
        // The corner the sprite stands at depends on its height.
        SetLayoutPosition(GetLayoutPosition());
    }
}

SGuiPoint CAreaButton::GetObjectExtent() const
{
    if (m_HasObjectSize)
        return m_ObjectSize;
    if (GetDrawingObject() == nullptr)
        return {};
    const SScreenSize size = GetDrawingObject()->GetSize();
    return {static_cast<std::int16_t>(size.m_Width), static_cast<std::int16_t>(size.m_Height)};
}

// The object passed in is ignored: the parent comes from the type's m_Parent. Both tooltip texts
// are localised at creation.
CAreaButton* CButtonType::CreateAreaButton(CGuiObject*) const
{
    const SGuiPoint position{static_cast<std::int16_t>(m_Position.m_X), static_cast<std::int16_t>(m_Position.m_Y)};
    return new CAreaButton(this, m_Gui, m_Graphics, m_SpriteType, position, m_Parent, m_Tooltip,
                           LocaliseGuiText(m_TooltipText), LocaliseGuiText(m_DelayedTooltipText), nullptr);
}
