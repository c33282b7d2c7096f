// The plain sprite button.

#include "gui/sprite_button.h"

#include "graphics/2d_object.h"
#include "graphics/cornered_tile_sprite_type.h"
#include "graphics/graphics.h"
#include "gui/button_type.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/idler.h"
#include "platform/system.h"

namespace
{
// Where the tooltip box stands from the button's position.
constexpr int TOOLTIP_OFFSET_X = 30;
constexpr int TOOLTIP_OFFSET_Y = 10;

// Folds the pointer's position into one number, so that Update can notice movement by comparing
// two integers. The point (10, 20) gives 130 and (11, 20) gives 133. Without a mouse the result is
// 0.
int MouseHash(const CMouse* mouse)
{
    if (mouse == nullptr)
        return 0;
    const SMousePoint point = mouse->GetPosition();
    return 5 * point.m_Y + 3 * point.m_X;
}
} // namespace

// The sprite stays null when there is no graphics object or when none could be made from the type
// name, so the other methods test it before use. A sprite that does exist belongs to the button
// until its destructor.
CSpriteButton::CSpriteButton(const CGuiType* type, CGraphics* graphics, CGui* gui, const std::string& spriteType,
                             const std::string& tooltipType, SGuiPoint position, CGraphicalObject* drawList)
    : CButton(type, gui), m_Graphics(graphics), m_LayoutPosition(position), m_DrawList(drawList)
{
    if (m_Graphics != nullptr)
        m_Sprite = m_Graphics->Create2dObject(spriteType, drawList, "");
    if (m_Sprite != nullptr)
    {
        m_Sprite->SetPosition({position.m_X, position.m_Y});
        m_Graphics->AddMouseListener(this, m_Sprite);
        m_Sprite->SetFrame(1);
    }
    // The box is withdrawn before it is placed, and nothing in this class brings it up again.
    if (!tooltipType.empty() && tooltipType != NO_TOOLTIP && gui != nullptr)
    {
        m_TooltipBox = gui->CreateTextBox(tooltipType);
        if (m_TooltipBox != nullptr)
        {
            m_TooltipBox->Withdraw();
            m_TooltipBox->SetPosition({static_cast<std::int16_t>(position.m_X + TOOLTIP_OFFSET_X),
                                       static_cast<std::int16_t>(position.m_Y + TOOLTIP_OFFSET_Y)});
        }
    }
    // Made even without a sprite, because ApplyState uses the clock without a null test.
    m_HoverClock = CSystem::GetInstance()->CreateClock();
}

CSpriteButton::~CSpriteButton()
{
    // A sprite can only have come from m_Graphics, so testing the sprite also covers the graphics
    // pointer.
    if (m_Sprite != nullptr)
        m_Graphics->Delete2dObject(m_Sprite, false);
}

void CSpriteButton::SetFrame(std::uint16_t frame)
{
    if (m_Sprite != nullptr)
        m_Sprite->SetFrame(frame);
}

void CSpriteButton::WithdrawTooltip()
{
    if (m_TooltipBox != nullptr)
        m_TooltipBox->Withdraw();
}

// Turns input events into state changes and observer calls, while Update ends states by polling
// the mouse. Marking the event as handled is left to the last line, so the early returns leave it
// open to others.
void CSpriteButton::HandleInput(SInputEvent& event, CMouse* mouse)
{
    // For a keyboard event, or with the mouse elsewhere, only a held button has anything to
    // settle. While the left button stays down it remains held, which lets a drag go on after the
    // pointer has left the sprite.
    if (event.m_Keyboard == 1 || !m_MouseOver)
    {
        if (m_State != STATE_HELD)
            return;
        // A button disabled while held goes idle without telling its observers of a release.
        if (!m_Enabled)
            m_State = STATE_IDLE;
        else if (mouse == nullptr || !mouse->IsLeftDown())
        {
            NotifyRelease();
            m_State = STATE_IDLE;
        }
        return;
    }
    if (!m_Enabled)
        return;
    const bool pressOrRelease =
        event.m_Action == INPUT_ACTION_PRESSED || event.m_Action == INPUT_ACTION_RELEASED;
    if (event.m_Action == INPUT_ACTION_DOUBLE_CLICK)
    {
        NotifyDoubleClick();
        OnClickedHook();
    }
    else if (event.m_Action == INPUT_ACTION_PRESSED && event.m_Button == INPUT_BUTTON_RIGHT)
        m_RightPressed = true;
    else if (event.m_Action == INPUT_ACTION_RELEASED && event.m_Button == INPUT_BUTTON_RIGHT)
    {
        // A right click needs both halves on this button: a release whose press was not seen here
        // is ignored.
        if (!m_RightPressed)
            return;
        m_RightPressed = false;
        NotifyRightClick();
    }
    else if (pressOrRelease && m_State != STATE_DISABLED)
    {
        // The held state stops a second press notice. A left release on a held button changes
        // nothing here: the click comes from the last branch on a later event, unless Update ends
        // the state first.
        if (event.m_Button == INPUT_BUTTON_LEFT && m_State != STATE_HELD)
        {
            m_State = STATE_HELD;
            NotifyPress();
        }
    }
    else
    {
        const bool leftDown = mouse != nullptr && mouse->IsLeftDown();
        if (!leftDown && (m_State == STATE_PRESSED || m_State == STATE_HELD))
        {
            m_State = STATE_HOVER;
            NotifyClick();
        }
        // Hover waits until all three buttons are up, so moving over the button with one of them
        // down does not change its state.
        const bool anyDown = mouse != nullptr && (mouse->IsLeftDown() || mouse->IsRightDown() || mouse->IsMiddleDown());
        if (m_State != STATE_DISABLED && !anyDown)
            m_State = STATE_HOVER;
    }
    event.m_Handled = true;
}

void CSpriteButton::Update(CMouse* mouse)
{
    const int hash = MouseHash(mouse);
    if (m_State != STATE_DISABLED)
    {
        const bool leftDown = mouse != nullptr && mouse->IsLeftDown();
        // With the left button up, whatever state was left ends as idle. With it down, a held
        // button keeps its state wherever the pointer is, but the others need the mouse over them.
        if (!leftDown || (m_State != STATE_HELD && !m_MouseOver))
        {
            if (m_State != STATE_IDLE)
                NotifyRelease();
            m_State = STATE_IDLE;
        }
        // This makes the button a drag handle: a pointer going from (10, 20) to (11, 20) changes
        // the hash from 130 to 133 and gives one click, while a resting pointer gives none.
        if (hash != m_LastMouseHash && m_State == STATE_HELD)
            NotifyClick();
        // Forgets a right press once the pointer is off the button with the right button up, so
        // that a later release over it is not taken for a click.
        if (!m_MouseOver && !m_StayDown && (mouse == nullptr || !mouse->IsRightDown()))
            m_RightPressed = false;
    }
    ApplyState(mouse);
    // Stored in the disabled state too, so movement made during that time does not count as a drag
    // step afterwards.
    m_LastMouseHash = hash;
}

void CSpriteButton::ApplyState(CMouse* mouse)
{
    switch (m_State)
    {
    case STATE_IDLE:
        SetFrame(1);
        WithdrawTooltip();
        m_HoverClock->Reset();
        break;
    case STATE_PRESSED:
    case STATE_HELD:
        SetFrame(2);
        WithdrawTooltip();
        m_HoverClock->Reset();
        break;
    case STATE_HOVER:
        // Without a mouse the last hover position is kept.
        if (mouse != nullptr)
        {
            const SMousePoint point = mouse->GetPosition();
            m_HoverMousePosition = {static_cast<std::int16_t>(point.m_X), static_cast<std::int16_t>(point.m_Y)};
        }
        SetFrame(3);
        // Started only from zero, as the other states reset it, so repeated calls while hovering
        // let the time run on.
        if (m_HoverClock->GetTime() == 0.0)
            m_HoverClock->Start();
        break;
    case STATE_DISABLED:
        SetFrame(4);
        m_HoverClock->Reset();
        break;
    default:
        break;
    }
}

void CSpriteButton::Show()
{
    m_Visible = true;
    if (m_Sprite != nullptr)
        m_Sprite->Show();
}

void CSpriteButton::Hide()
{
    m_Visible = false;
    if (m_Sprite != nullptr)
        m_Sprite->Hide();
    WithdrawTooltip();
}

// Takes the sprite off the screen but does not delete it, which is left to the destructor. The
// tooltip box is killed along with the button.
void CSpriteButton::Kill()
{
    if (m_Sprite != nullptr)
    {
        m_Sprite->Detach();
        m_Sprite->Hide();
    }
    if (m_TooltipBox != nullptr)
    {
        m_TooltipBox->Withdraw();
        m_TooltipBox->Kill();
    }
    m_Killed = true;
}

SGuiPoint CSpriteButton::GetPosition() const
{
    if (m_Sprite == nullptr)
        return {};
    const SVector2 position = m_Sprite->GetScreenPosition();
    return {static_cast<std::int16_t>(position.x), static_cast<std::int16_t>(position.y)};
}

// The list is remembered even when there is no sprite to move. A null list leaves the sprite where
// it is, but makes a later PutBackIntoDrawList choose the graphics object's base root.
void CSpriteButton::AttachToDrawList(CGraphicalObject* drawList)
{
    m_DrawList = drawList;
    if (m_Sprite == nullptr || drawList == nullptr)
        return;
    m_Sprite->Detach();
    m_Sprite->AttachTo(drawList);
}

void CSpriteButton::PutBackIntoDrawList()
{
    if (m_Sprite == nullptr)
        return;
    m_Sprite->Detach();
    m_Sprite->AttachTo(m_DrawList != nullptr ? m_DrawList : &m_Graphics->GetBaseRoot());
}

void CSpriteButton::Reattach() { PutBackIntoDrawList(); }

// Does the same as Reattach: the sprite ends up in its remembered list, not loose.
void CSpriteButton::Detach() { PutBackIntoDrawList(); }

void CSpriteButton::SetObjectSize(SGuiPoint size)
{
    // Recorded for every kind of sprite, so GetObjectExtent answers this size even where the
    // sprite itself cannot be resized. Sizes must not be negative, since the unsigned cast below
    // would turn -1 into 65535.
    m_HasObjectSize = true;
    m_ObjectSize = size;
    if (auto* panel = dynamic_cast<CCorneredTileSpriteObject*>(m_Sprite))
    {
        panel->SetSize(static_cast<std::uint16_t>(size.m_X), static_cast<std::uint16_t>(size.m_Y));
        // The corner the sprite stands at depends on its height.
        MoveTo(m_LayoutPosition);
    }
}

SGuiPoint CSpriteButton::GetObjectExtent() const
{
    if (m_HasObjectSize)
        return m_ObjectSize;
    if (m_Sprite == nullptr)
        return {};
    const SScreenSize size = m_Sprite->GetSize();
    return {static_cast<std::int16_t>(size.m_Width), static_cast<std::int16_t>(size.m_Height)};
}

void CSpriteButton::MoveTo(SGuiPoint position)
{
    m_LayoutPosition = position;
    if (m_Sprite != nullptr)
        m_Sprite->SetPosition({position.m_X, position.m_Y});
}

// The caller receives a new button to own. The null draw list puts its sprite under the graphics
// object's base list.
CSpriteButton* CButtonType::CreateSpriteButton(CGuiObject*) const
{
    const SGuiPoint position{static_cast<std::int16_t>(m_Position.m_X), static_cast<std::int16_t>(m_Position.m_Y)};
    return new CSpriteButton(this, m_Graphics, m_Gui, m_SpriteType, m_Tooltip, position, nullptr);
}
