// The check box.

#include "gui/check_box.h"

#include "graphics/2d_object.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "gui/button_type.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/orientation.h"
#include "input/keyboard.h"
#include "platform/idler.h"

namespace
{
// Runs a two-state box whose state lives in m_CheckState and reaches the screen through
// ApplyState, which Update calls every time it runs. Input passes through HandleInput to Toggle,
// while owners change the state directly through Check, Uncheck and the silent setters. Those
// paths leave the sprite's frame alone, so a change becomes visible at the next Update. The sprite
// is optional: without it the box still keeps its state, notifies observers and plays sounds.
constexpr const char* SPRITE_NAME = "CheckBox";
} // namespace

// The sprite has to exist before SetPosition and LoadSound run, since the first places it and the
// second may take the sprite's own click sound.
CCheckBox::CCheckBox(const CGuiType* type, CGraphics* graphics, CGui* gui, const SCheckBoxDescription& description)
    : CGuiObject(type, gui), m_Graphics(graphics), m_LayoutPosition(description.m_Position),
      m_Tooltip(gui, description.m_TooltipType, description.m_TooltipText, description.m_DelayedTooltipText),
      m_ShortcutText(description.m_Shortcut), m_Parent(description.m_Parent), m_Orientation(description.m_Orientation),
      m_ParentWidth(description.m_ParentWidth), m_ParentHeight(description.m_ParentHeight)
{
    if (m_Graphics != nullptr && !description.m_SpriteType.empty())
    {
        // Without a font the label is dropped and a plain sprite is made.
        if (description.m_Font.empty())
            m_Sprite = m_Graphics->Create2dObject(description.m_SpriteType, nullptr, "");
        else
        {
            m_Sprite = m_Graphics->CreateTextSprite(description.m_SpriteType, description.m_Label, description.m_Font,
                                                    nullptr, CFont::ALIGN_LEFT, 0, 0);
            m_Font = FindGuiFont(m_Graphics, description.m_Font);
        }
    }
    SetPosition(m_LayoutPosition);
    if (m_Sprite != nullptr)
    {
        m_Sprite->Show();
        m_Graphics->AddMouseListener(this, m_Sprite);
        m_Sprite->SetFrame(1);
    }
    m_UncheckedSound = LoadSound(description.m_UncheckedSound);
    m_CheckedSound = LoadSound(description.m_CheckedSound);
    m_Tooltip.MoveTo(m_LayoutPosition);
    if (m_Sprite != nullptr)
        m_Sprite->SetName(SPRITE_NAME);
    if (!m_ShortcutText.empty())
    {
        const SKeyShortcut shortcut = CKeyboard::ParseKeyName(m_ShortcutText);
        m_ShortcutKey = shortcut.m_Key;
        m_ShortcutMessage = shortcut.m_Message;
    }
}

CCheckBox::~CCheckBox()
{
    // A sprite is made only when m_Graphics is set, so testing the sprite is enough here.
    if (m_Sprite != nullptr)
        m_Graphics->Delete2dObject(m_Sprite, false);
}

// Falls back from the named sound to the sprite's click sound, then to the GUI's default, and
// gives -1 when there is no GUI either.
int CCheckBox::LoadSound(const std::string& name) const
{
    if (!name.empty())
        return FindGuiSound(name);
    if (m_Sprite != nullptr && !m_Sprite->GetClickSound().empty())
        return FindGuiSound(m_Sprite->GetClickSound());
    return m_Gui != nullptr ? FindGuiSound(m_Gui->GetDefaultClickSound()) : -1;
}

// Notifies and plays the sound even if the box is already checked, and ignores the active and
// enabled flags. Unlike Toggle it does not send OnChecked, so observers can tell a user's action
// from an owner's call.
void CCheckBox::Check()
{
    m_CheckState = CHECKED;
    if (m_Locked)
        m_CheckedWhileLocked = true;
    Notify([](CCheckBoxObserver& observer) { observer.OnCheck(); });
    Notify([this](CCheckBoxObserver& observer) { observer.OnChanged(this); });
    PlayGuiSound(m_CheckedSound);
}

// The lock is not consulted, so an owner can uncheck a box that a click cannot.
void CCheckBox::Uncheck()
{
    m_CheckState = UNCHECKED;
    Notify([](CCheckBoxObserver& observer) { observer.OnUncheck(); });
    Notify([this](CCheckBoxObserver& observer) { observer.OnChanged(this); });
    PlayGuiSound(m_UncheckedSound);
}

void CCheckBox::ResetSilently()
{
    if (m_Locked && !m_Active)
        return;
    m_CheckState = UNCHECKED;
}

void CCheckBox::Activate()
{
    if (m_Active)
        return;
    m_Active = true;
    // Shows the state's frame at once; Deactivate just clears the flag, and frame 4 waits for the
    // next Update.
    ApplyState();
}

void CCheckBox::SetPosition(SGuiPoint position)
{
    // The unoriented position is kept even without a sprite, because Update passes it back in when
    // the sprite's height changes.
    m_LayoutPosition = position;
    if (m_Sprite == nullptr)
        return;
    const CPoint<int> point =
        GetOrientedPosition(position.m_X, position.m_Y, m_Orientation, false, m_ParentWidth, m_ParentHeight, 0);
    m_Sprite->SetPosition({point.m_X, point.m_Y});
    // Update compares this with the current height. If the sprite reports 0 here and 20 once
    // drawn, Update places it once more and the two then agree.
    m_PlacedHeight = m_Sprite->GetSize().m_Height;
}

void CCheckBox::HandleInput(SInputEvent& event, CMouse*)
{
    if (!m_Active)
        return;
    // Mouse events end inside this branch, whether or not they were used; the shortcut test below
    // sees keyboard events and needs no mouse over the box.
    if (event.m_Keyboard != 1)
    {
        if (!m_MouseOver || !m_Enabled || event.m_Action != INPUT_ACTION_PRESSED)
            return;
        if (event.m_Button == INPUT_BUTTON_RIGHT)
        {
            Notify([this](CCheckBoxObserver& observer) { observer.OnRightClicked(this); });
            event.m_Handled = true;
        }
        else if (event.m_Button == INPUT_BUTTON_LEFT)
            Toggle(event);
        return;
    }
    const bool hasShortcut = m_ShortcutKey != 0 || m_ShortcutMessage != 0;
    const bool carriesKey = event.m_Key != 0 || event.m_Message != 0;
    // Key and message must both match, so a shortcut with just a key does not fire on an event
    // that also carries a message.
    if (hasShortcut && carriesKey && m_Enabled && event.m_Key == m_ShortcutKey && event.m_Message == m_ShortcutMessage &&
        m_Gui != nullptr && m_Gui->AreShortcutKeysOn())
        Toggle(event);
}

void CCheckBox::Toggle(SInputEvent& event)
{
    // Set before the lock is tested, so a click on a locked, checked box is consumed although
    // nothing changes.
    event.m_Handled = true;
    // Compares with CHECKED rather than UNCHECKED because a box under the mouse is usually in
    // UNCHECKED_UNDER_MOUSE, which must also turn to checked. The state is set before the
    // observers are told, so IsChecked already gives them the new value.
    if (m_CheckState != CHECKED)
    {
        m_CheckState = CHECKED;
        Notify([this](CCheckBoxObserver& observer) { observer.OnChecked(this); });
        Notify([](CCheckBoxObserver& observer) { observer.OnCheck(); });
        Notify([this](CCheckBoxObserver& observer) { observer.OnChanged(this); });
        PlayGuiSound(m_CheckedSound);
        return;
    }
    if (m_Locked)
        return;
    m_CheckState = UNCHECKED;
    Notify([](CCheckBoxObserver& observer) { observer.OnUncheck(); });
    Notify([this](CCheckBoxObserver& observer) { observer.OnChanged(this); });
    PlayGuiSound(m_UncheckedSound);
}

void CCheckBox::Update(CMouse*)
{
    // A labelled sprite learns its size when it is first drawn, and the
    // corner it stands at depends on its height.
    if (m_Sprite != nullptr && m_Sprite->GetSize().m_Height != m_PlacedHeight)
        SetPosition(m_LayoutPosition);
    // Hovering is a variant of unchecked: the mouse entering takes state 0 to 2 and frame 3, and
    // leaving takes it back to 0 and frame 1. A checked box stays at 1 throughout. An inactive box
    // skips both steps and keeps its state.
    if (m_Active && m_MouseOver && m_CheckState == UNCHECKED)
        m_CheckState = UNCHECKED_UNDER_MOUSE;
    if (m_Active && !m_MouseOver && m_CheckState != CHECKED)
        m_CheckState = UNCHECKED;
    ApplyState();
}

void CCheckBox::ApplyState()
{
    const auto show = [this](std::uint16_t frame) {
        if (m_Sprite != nullptr)
            m_Sprite->SetFrame(frame);
    };
    // Inactivity hides the state without altering it, so a checked box shows frame 4 now and frame
    // 2 again after Activate.
    if (!m_Active)
    {
        show(4);
        m_Tooltip.Leave();
        return;
    }
    switch (m_CheckState)
    {
    case UNCHECKED: show(1); m_Tooltip.Leave(); break;
    case CHECKED: show(2); m_Tooltip.Leave(); break;
    // The tooltip is driven from this state alone, so a checked box shows none under the mouse.
    case UNCHECKED_UNDER_MOUSE: show(3); m_Tooltip.Hover(m_LayoutPosition); break;
    default: break;
    }
}

// Takes the box off the screen but keeps the sprite allocated; the destructor deletes it.
void CCheckBox::Kill()
{
    if (m_Sprite != nullptr)
    {
        m_Sprite->Detach();
        m_Sprite->Hide();
    }
    m_Tooltip.Kill();
    m_Killed = true;
}

void CCheckBox::Show()
{
    // A blocked call leaves m_Visible as it was. Hide has no such test and works while showing is
    // blocked.
    if (m_ShowBlocked)
        return;
    m_Visible = true;
    if (m_Sprite != nullptr)
        m_Sprite->Show();
}

void CCheckBox::Hide()
{
    m_Visible = false;
    if (m_Sprite != nullptr)
        m_Sprite->Hide();
}

void CCheckBox::SetObjectParameter(int value)
{
    if (m_Sprite != nullptr)
        m_Sprite->SetParameter(value);
}

// Gives where the sprite stands on screen, after orientation, with fractions cut off;
// GetLayoutPosition gives the position before orientation. Without a sprite the result is a
// default point.
SGuiPoint CCheckBox::GetPosition() const
{
    if (m_Sprite == nullptr)
        return {};
    const SVector2 position = m_Sprite->GetScreenPosition();
    return {static_cast<std::int16_t>(position.x), static_cast<std::int16_t>(position.y)};
}

void CCheckBox::AttachToDrawList(CGraphicalObject* drawList)
{
    // Remembered even when there is no sprite. A null list leaves the sprite attached where it
    // was.
    m_DrawList = drawList;
    if (m_Sprite == nullptr || drawList == nullptr)
        return;
    // Leaves the old list before joining the new one.
    m_Sprite->Detach();
    m_Sprite->AttachTo(drawList);
}

// Builds the box from the button type's own fields, with the reference size as the area its
// orientation is worked out in. The caller receives a newly allocated object that is not kept
// here.
CCheckBox* CButtonType::CreateCheckBox(CGuiObject*, int referenceWidth, int referenceHeight) const
{
    SCheckBoxDescription description;
    description.m_SpriteType = m_SpriteType;
    description.m_Position = {static_cast<std::int16_t>(m_Position.m_X), static_cast<std::int16_t>(m_Position.m_Y)};
    description.m_Label = m_ButtonText;
    description.m_Font = m_Font;
    description.m_TooltipText = LocaliseGuiText(m_TooltipText);
    description.m_DelayedTooltipText = LocaliseGuiText(m_DelayedTooltipText);
    description.m_TooltipType = m_Tooltip;
    description.m_Parent = m_Parent;
    description.m_Shortcut = m_Shortcut;
    // A button's up sound serves for unchecking and its click sound for checking; an empty name
    // goes through LoadSound's fallbacks.
    description.m_UncheckedSound = m_UpSound;
    description.m_CheckedSound = m_ClickSound;
    description.m_Orientation = m_OrientationCode;
    description.m_ParentWidth = referenceWidth;
    description.m_ParentHeight = referenceHeight;
    return new CCheckBox(this, m_Graphics, m_Gui, description);
}
