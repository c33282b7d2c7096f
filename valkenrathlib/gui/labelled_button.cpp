// Labelled and tooltip buttons, and their tooltip box.

#include "gui/labelled_button.h"

#include "graphics/2d_object.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "graphics/text_sprite.h"
#include "gui/button_type.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/orientation.h"
#include "gui/text_object.h"
#include "gui/window.h"
#include "platform/clock.h"
#include "platform/idler.h"
#include "platform/system.h"
#include "sound/sound.h"
#include "sound/sound_configurator.h"

namespace
{
// Runs buttons that change frame with their state and show a tooltip after the mouse has rested on
// them. CButtonType fills a description and creates the button, which makes its drawing object,
// listens to the mouse and owns a CButtonTooltip. From then on ApplyState turns m_State into a
// frame, and calls the tooltip's Hover in the hover state and its Leave in the other known states.
// Drawing objects and tooltip boxes may both be missing, so each use tests for null. The labelled
// button adds sounds, a label and placement by orientation to what the tooltip button does.
constexpr int FORMAT_CENTRED = 2;
constexpr float TOOLTIP_BOX_VALUE = 10.0f;

// Adds in int and then narrows to 16 bits, so the sum has to fit the range of a GUI point.
SGuiPoint Offset(SGuiPoint point, int dx, int dy)
{
    return {static_cast<std::int16_t>(point.m_X + dx), static_cast<std::int16_t>(point.m_Y + dy)};
}

SGuiPoint ScreenPositionOf(const C2dObject* object)
{
    if (object == nullptr)
        return {};
    const SVector2 position = object->GetScreenPosition();
    return {static_cast<std::int16_t>(position.x), static_cast<std::int16_t>(position.y)};
}

// An empty name and the word NOTOOLTIP both mean that the button has no box.
bool NamesATooltipBox(const std::string& boxType) { return !boxType.empty() && boxType != "NOTOOLTIP"; }

// Detaches first, so the object leaves its old parent before it joins the new list. A null list
// leaves it where it is.
void MoveIntoList(C2dObject* object, CGraphicalObject* list)
{
    if (object == nullptr || list == nullptr)
        return;
    object->Detach();
    object->AttachTo(list);
}
} // namespace

// Returns -1 for an empty name, which PlayGuiSound takes as silence, so callers can store the
// result without testing it.
int FindGuiSound(const std::string& name)
{
    if (name.empty())
        return -1;
    return CSoundConfigurator::GetSound(name, true);
}

void PlayGuiSound(int sound)
{
    if (sound < 0)
        return;
    CSound::GetInstance()->PlayIfIdle(sound);
}

// The clock is created even when there is no box, because Hover and Leave use it without a test.
// Without a GUI or a box type m_Box is left alone, and the other methods then do nothing visible.
CButtonTooltip::CButtonTooltip(CGui* gui, const std::string& boxType, const std::string& text,
                               const std::string& delayedText, EBoxStart start, EMissingType missing)
    : m_Clock(CSystem::GetInstance()->CreateClock()), m_Text(text), m_DelayedText(delayedText)
{
    if (!NamesATooltipBox(boxType) || gui == nullptr)
        return;
    m_Box = missing == EMissingType::NO_BOX ? gui->CreateTextBoxOfType(boxType) : gui->CreateTextBox(boxType);
    PrepareBox(start);
}

// Used when the box should hang in the same list as its button's window, so that it is drawn and
// moved with that window's contents.
void CButtonTooltip::HangIn(CGraphicalObject* drawList)
{
    if (m_Box != nullptr && drawList != nullptr)
        m_Box->AttachToDrawList(drawList);
}

void CButtonTooltip::PrepareBox(EBoxStart start)
{
    if (m_Box == nullptr)
        return;
    // Every box starts hidden, whatever state it was created in; Hover is what shows it.
    m_Box->Withdraw();
    // Such a box needs no text yet, since Hover sets the text before it shows the box.
    if (start == EBoxStart::WITHDRAWN_ONLY)
        return;
    m_Box->SetValue(TOOLTIP_BOX_VALUE);
    m_Box->SetText(m_Text);
}

CButtonTooltip::~CButtonTooltip() = default;

// Meant to be called again and again while the mouse rests on the button. A clock reading of zero
// marks a new hover and starts the count. Up to SHOW_AFTER nothing appears, then the short text is
// shown, and past DELAYED_AFTER the longer text replaces it.
void CButtonTooltip::Hover(SGuiPoint layoutPosition)
{
    if (m_Clock->GetTime() == 0.0)
        m_Clock->Start();
    if (m_Box == nullptr)
        return;
    const double time = m_Clock->GetTime();
    // Both comparisons are strict, so a call at exactly SHOW_AFTER or exactly DELAYED_AFTER
    // changes nothing and the next one decides.
    if (time > SHOW_AFTER && time < DELAYED_AFTER)
    {
        m_Box->SetText(m_Text);
        MoveTo(layoutPosition);
        m_Box->ShowFirstTime();
    }
    else if (time > DELAYED_AFTER)
    {
        // Only the text and the place change in this phase; showing the box is the work of the
        // earlier one.
        m_Box->SetText(m_DelayedText);
        MoveTo(layoutPosition);
    }
}

// Called whenever a state other than hover is applied and not just on the change, so it has to be
// harmless when repeated. Resetting the clock makes the next hover wait its full time again.
void CButtonTooltip::Leave()
{
    if (m_Box != nullptr)
        m_Box->Withdraw();
    m_Clock->Reset();
}

void CButtonTooltip::Kill()
{
    if (m_Box == nullptr)
        return;
    m_Box->Withdraw();
    m_Box->Kill();
    // Forgetting the box turns every later call into one without a box, so a killed button can
    // still run through its states.
    m_Box = nullptr;
}

// The box stands at a fixed offset from the button's layout position, not from its position on the
// screen.
void CButtonTooltip::MoveTo(SGuiPoint layoutPosition)
{
    if (m_Box != nullptr)
        m_Box->SetPosition(Offset(layoutPosition, OFFSET_X, OFFSET_Y));
}

void CButtonTooltip::ShowDrawingObject()
{
    // Only a box the hover already showed comes back with its button.
    if (m_Box != nullptr && m_Box->IsFirstShown() && m_Box->GetDrawingObject() != nullptr)
        m_Box->GetDrawingObject()->Show();
}

// The steps depend on each other: the format must be known before MakeDrawingObject, which hands
// it to the text, and the object must exist before LoadSounds, which may ask it for its click
// sound. The type may be null, which leaves the button without a shortcut and without sounds from
// a type.
CLabelledButton::CLabelledButton(const CButtonType* type, CGraphics* graphics, CGui* gui,
                                 const SLabelledButtonDescription& description, CGraphicalObject* drawList)
    : CButton(type, gui), m_Graphics(graphics), m_ButtonType(type), m_LayoutPosition(description.m_Position),
      m_InitialPosition(description.m_Position),
      m_Tooltip(gui, description.m_TooltipType, description.m_TooltipText, description.m_DelayedTooltipText),
      m_Label(description.m_Label), m_FontName(description.m_Font), m_DrawList(drawList),
      m_Orientation(description.m_Orientation), m_ReferenceWidth(description.m_ReferenceWidth),
      m_ReferenceHeight(description.m_ReferenceHeight), m_BorderSize(description.m_BorderSize),
      m_Width(description.m_Width), m_Height(description.m_Height), m_Rotation(description.m_Rotation),
      m_Scale(description.m_Scale)
{
    if (type != nullptr)
    {
        m_Format = type->m_Format;
        if (!type->m_Shortcut.empty())
            SetShortcut(type->m_Shortcut);
    }
    if (!m_FontName.empty())
        m_Font = FindGuiFont(m_Graphics, m_FontName);
    m_Object = MakeDrawingObject(description.m_SpriteType);
    if (m_Object != nullptr)
    {
        // A text object was given its position and orientation when it was made, so only sprites
        // are placed here.
        if (dynamic_cast<C2dTextObject*>(m_Object) == nullptr)
            SetLayoutPosition(m_LayoutPosition);
        if (m_Rotation != 0.0f)
            m_Object->SetRotationZ(m_Rotation);
        m_Graphics->AddMouseListener(this, m_Object);
        m_Object->SetFrame(1);
    }
    LoadSounds();
}

CLabelledButton::~CLabelledButton()
{
    if (m_Object != nullptr)
        m_Graphics->Delete2dObject(m_Object, false);
}

// The label, the font and the sprite type decide the kind of object. A label with a font gives a
// text object without a sprite type and a text sprite with one. A sprite type alone gives a plain
// sprite, and with neither the result is null. A label without a font counts as no label.
C2dObject* CLabelledButton::MakeDrawingObject(const std::string& spriteType)
{
    if (m_Graphics == nullptr)
        return nullptr;
    const bool labelled = !m_Label.empty() && !m_FontName.empty();
    if (labelled && spriteType.empty())
    {
        STextObjectDescription text;
        text.m_Font = m_FontName;
        text.m_X = m_LayoutPosition.m_X;
        text.m_Y = m_LayoutPosition.m_Y;
        text.m_BoxWidth = m_Width;
        text.m_BoxHeight = m_Height;
        text.m_Text = m_Label;
        text.m_Format = m_Format;
        text.m_Orientation = m_Orientation;
        text.m_ReferenceWidth = m_ReferenceWidth;
        text.m_ReferenceHeight = m_ReferenceHeight;
        auto* object = new C2dTextObject(m_Graphics, text);
        // The text object is not told its list when it is made, unlike the sprites below, so it is
        // attached by hand.
        object->AttachTo(GetList());
        return object;
    }
    if (labelled)
        return m_Graphics->CreateTextSprite(spriteType, m_Label, m_FontName, m_DrawList, m_Format, m_BorderSize.m_X,
                                            m_BorderSize.m_Y);
    if (spriteType.empty())
        return nullptr;
    return m_Graphics->Create2dObject(spriteType, m_DrawList, "");
}

// The click sound is taken from the first source that names one: the button type, then the drawing
// object, then the GUI's default. The over, down and up sounds come from the type alone. If no
// source names a click sound, FindGuiSound yields -1 and clicks are silent.
void CLabelledButton::LoadSounds()
{
    std::string clickName;
    if (m_ButtonType != nullptr)
    {
        m_OverSound = FindGuiSound(m_ButtonType->m_OverSound);
        m_DownSound = FindGuiSound(m_ButtonType->m_DownSound);
        m_UpSound = FindGuiSound(m_ButtonType->m_UpSound);
        clickName = m_ButtonType->m_ClickSound;
    }
    if (clickName.empty() && m_Object != nullptr)
        clickName = m_Object->GetClickSound();
    if (clickName.empty() && m_Gui != nullptr)
        clickName = m_Gui->GetDefaultClickSound();
    m_ClickSound = FindGuiSound(clickName);
}

// The list the button belongs in, which is the base list when none was given. The result is never
// null, but without a draw list it needs m_Graphics.
CGraphicalObject* CLabelledButton::GetList() const
{
    return m_DrawList != nullptr ? m_DrawList : &m_Graphics->GetBaseRoot();
}

void CLabelledButton::HandleInput(SInputEvent& event, CMouse* mouse)
{
    CButton::HandleInput(event, mouse);
}

// The drawing object is kept until the destructor deletes it, while the tooltip's box is given up
// at once.
void CLabelledButton::Kill()
{
    m_Tooltip.Kill();
    if (m_Object != nullptr)
    {
        m_Object->Detach();
        m_Object->Hide();
    }
    m_Killed = true;
}

void CLabelledButton::Show()
{
    m_Visible = true;
    if (m_Object != nullptr)
        m_Object->Show();
    m_Tooltip.ShowDrawingObject();
}

void CLabelledButton::Hide()
{
    m_Visible = false;
    if (m_Object != nullptr)
        m_Object->Hide();
    // The box is a separate element and would stay on the screen without its button, so it is
    // withdrawn as well.
    if (GetTooltipBox() != nullptr)
        GetTooltipBox()->Withdraw();
}

SGuiPoint CLabelledButton::GetPosition() const { return ScreenPositionOf(m_Object); }

void CLabelledButton::AttachToDrawList(CGraphicalObject* drawList)
{
    m_DrawList = drawList;
    // With a null list the object stays where it hangs, but m_DrawList is now null and Reattach
    // will choose the base list.
    MoveIntoList(m_Object, drawList);
}

void CLabelledButton::Reattach()
{
    MoveIntoList(m_Object, GetList());
}

// The object leaves its place but not the screen's tree: it is attached again as the first entry
// of its list. CIcon::Detach, by contrast, leaves its object without a parent.
void CLabelledButton::Detach()
{
    if (m_Object == nullptr)
        return;
    m_Object->Detach();
    m_Object->AttachFirstTo(GetList());
}

void CLabelledButton::SetModal(bool modal)
{
    CButton::SetModal(modal);
}

// Gives the shortcut as the type states it, which is empty for a button without a type.
std::string CLabelledButton::GetShortcutText() const
{
    return m_ButtonType != nullptr ? m_ButtonType->m_Shortcut : std::string();
}

int CLabelledButton::QueryObject() const { return m_Value; }

void CLabelledButton::SetObjectParameter(int value)
{
    // Remembered even without an object, because ReplaceDrawingObject and ChangeSpriteType pass it
    // to the object they bring in.
    m_ObjectValue = value;
    if (m_Object != nullptr)
        m_Object->SetParameter(value);
}

void CLabelledButton::OnClickedHook() { PlayGuiSound(m_ClickSound); }

// Keeps the unoriented point and places the object at the oriented one. Passing m_LayoutPosition
// in again is therefore harmless, and KeepPlaced and the replacing methods do so.
void CLabelledButton::SetLayoutPosition(SGuiPoint position)
{
    m_LayoutPosition = position;
    if (m_Object == nullptr)
        return;
    const CPoint<int> point = GetOrientedPosition(position.m_X, position.m_Y, m_Orientation, m_Format == FORMAT_CENTRED,
                                                  m_ReferenceWidth, m_ReferenceHeight, m_Width);
    m_Object->SetPosition({point.m_X, point.m_Y});
    // Records the height this placement was based on, for KeepPlaced to compare.
    m_PlacedHeight = m_Object->GetSize().m_Height;
}

// A sprite placed while its height was 0 that later reports 24 is placed once more; the recorded
// height is then 24 and further calls do nothing.
void CLabelledButton::KeepPlaced()
{
    // A labelled sprite learns its size when it is first drawn, and the
    // corner it stands at depends on its height.
    if (m_Object != nullptr && m_Object->GetSize().m_Height != m_PlacedHeight &&
        dynamic_cast<C2dTextObject*>(m_Object) == nullptr)
        SetLayoutPosition(m_LayoutPosition);
}

// A null font keeps the present one. A text object takes font and text together and a text sprite
// is set up anew with them; any other object, or a text sprite while no font is known, just
// receives the text.
void CLabelledButton::SetLabel(const std::string& label, CFont* font)
{
    m_Label = label;
    if (font != nullptr)
        m_Font = font;
    if (auto* text = dynamic_cast<C2dTextObject*>(m_Object))
        text->SetFontAndText(m_Font, m_Format, label);
    else if (auto* sprite = dynamic_cast<CTextSprite*>(m_Object); sprite != nullptr && m_Font != nullptr)
        sprite->SetupText(label, *m_Font, m_Format);
    else if (m_Object != nullptr)
        m_Object->SetText(label);
}

std::string CLabelledButton::GetLabelText() const
{
    if (m_Object == nullptr)
        return {};
    // For a text sprite the label is answered from the stored copy; other objects are asked for
    // their own text.
    if (dynamic_cast<CTextSprite*>(m_Object) != nullptr)
        return m_Label;
    return m_Object->GetText();
}

// Takes over an object made elsewhere and deletes the old one. The new object gets the listener,
// the frame, the parameter and the place that the old one had from this button.
void CLabelledButton::ReplaceDrawingObject(C2dObject* object)
{
    if (object == nullptr)
        return;
    C2dObject* old = m_Object;
    if (m_DrawList != nullptr && old != nullptr && old->GetParent() != nullptr)
    {
        // Has to happen while the old object still hangs in its list, since its place there is the
        // only record of the drawing order.
        object->Detach();
        object->InsertAfter(old);
    }
    if (old != nullptr)
        m_Graphics->Delete2dObject(old, false);
    m_Object = object;
    m_Graphics->AddMouseListener(this, m_Object);
    m_Object->SetFrame(static_cast<std::uint16_t>(m_State + 1));
    m_Object->SetParameter(m_ObjectValue);
    SetLayoutPosition(m_LayoutPosition);
}

// The new object is complete before the old one is deleted, so an unknown name or a failed
// creation leaves the button as it was. The label and the font are kept, so a labelled button
// stays labelled on its new sprite.
void CLabelledButton::ChangeSpriteType(const std::string& name)
{
    if (m_Graphics == nullptr || m_Graphics->GetTypes().FindSpriteType(name) == nullptr)
        return;
    C2dObject* replacement = MakeDrawingObject(name);
    if (replacement == nullptr)
        return;
    if (m_Object != nullptr && m_Object->GetParent() != nullptr)
    {
        // MakeDrawingObject already put the new object into a list, so it must leave that place
        // before it can stand behind the old one.
        replacement->Detach();
        replacement->InsertAfter(m_Object);
    }
    if (m_Object != nullptr)
        m_Graphics->Delete2dObject(m_Object, false);
    m_Object = replacement;
    CButton::SetModal(IsModal());
    m_Graphics->AddMouseListener(this, m_Object);
    // Uses the last frame shown, so a change of sprite during a hover or a press does not make the
    // button jump back to its idle picture.
    m_Object->SetFrame(static_cast<std::uint16_t>(m_Look));
    m_Object->SetParameter(m_ObjectValue);
    if (IsVisible())
        m_Object->Show();
    SetLayoutPosition(m_LayoutPosition);
}

void CLabelledButton::ShowFrame(int look)
{
    // Recorded even without an object, so that SetUpLook and SetDownLook can still tell a change
    // of look from a repeat.
    m_Look = look;
    if (m_Object != nullptr)
        m_Object->SetFrame(static_cast<std::uint16_t>(look));
}

void CLabelledButton::SetUpLook()
{
    // The sound belongs to the change, so it plays only when another frame was shown before. Going
    // from frame 2 to 1 plays it, and applying the idle state again does not.
    if (m_Look != 1)
        PlayGuiSound(m_UpSound);
    ShowFrame(1);
    m_Tooltip.Leave();
}

void CLabelledButton::SetDownLook()
{
    if (m_Look != 2)
        PlayGuiSound(m_DownSound);
    ShowFrame(2);
    m_Tooltip.Leave();
}

void CLabelledButton::SetOverLook()
{
    // The object's own frame tells whether the hover is new, so the sound and the observers are
    // not triggered again while frame 3 stays up.
    if (m_Object == nullptr || m_Object->GetFrame() != 3)
    {
        PlayGuiSound(m_OverSound);
        Notify([](CButtonObserver& observer) { observer.OnMouseOver(); });
    }
    ShowFrame(3);
    // Called on every hover pass, outside the test above, because the tooltip needs repeated calls
    // to notice that its time has come.
    m_Tooltip.Hover(m_LayoutPosition);
}

void CLabelledButton::SetDisabledLook()
{
    ShowFrame(4);
    m_Tooltip.Leave();
}

void CLabelledButton::ApplyState(CMouse*)
{
    // Comes first, so that a sprite whose height has become known stands right before its new look
    // is shown.
    KeepPlaced();
    switch (m_State)
    {
    case STATE_IDLE: SetUpLook(); break;
    // A press and a hold look the same; moving from one to the other keeps frame 2 and plays no
    // second sound.
    case STATE_PRESSED:
    case STATE_HELD: SetDownLook(); break;
    case STATE_HOVER: SetOverLook(); break;
    case STATE_DISABLED: SetDisabledLook(); break;
    default: break;
    }
}

CTooltipButton::CTooltipButton(const CGuiType* type, CGui* gui, CGraphics* graphics, const std::string& spriteType,
                               SGuiPoint position, const std::string&, const std::string& tooltipType,
                               const std::string& tooltipText, const std::string& delayedTooltipText,
                               CGraphicalObject* drawList)
    : CButton(type, gui), m_Graphics(graphics), m_LayoutPosition(position),
      m_Tooltip(gui, tooltipType, tooltipText, delayedTooltipText), m_DrawList(drawList)
{
    MakeSprite(spriteType);
}

CTooltipButton::CTooltipButton(const CGuiType* type, CGui* gui, CGraphics* graphics, CWindow* parentWindow,
                               const STooltipButtonDescription& description, CGraphicalObject* spriteOwner)
    : CButton(type, gui), m_Graphics(graphics), m_LayoutPosition(description.m_Position),
      // A box of its own, never one of the window's found by the name: a box
      // two buttons shared would be withdrawn by the idle one while the
      // other shows it.
      m_Tooltip(gui, description.m_TooltipType, description.m_TooltipText, description.m_DelayedTooltipText,
                CButtonTooltip::EBoxStart::VALUE_AND_TEXT, CButtonTooltip::EMissingType::NO_BOX),
      m_DrawList(spriteOwner), m_HangsTooltip(parentWindow != nullptr)
{
    MakeSprite(description.m_SpriteType);
    // A window's button hangs its box in the window's drawing object, and AttachToDrawList later
    // moves the box along for the same reason.
    if (m_HangsTooltip)
        m_Tooltip.HangIn(parentWindow->GetDrawObject());
    // Places the box before the first hover, so that it already stands beside the button.
    m_Tooltip.MoveTo(m_LayoutPosition);
}

// Without graphics or a sprite type the button has no picture, but it keeps its state and its
// tooltip. The position is used as it is, since this button knows no orientation.
void CTooltipButton::MakeSprite(const std::string& spriteType)
{
    if (m_Graphics != nullptr && !spriteType.empty())
        m_Object = m_Graphics->Create2dObject(spriteType, m_DrawList, "");
    if (m_Object == nullptr)
        return;
    m_Object->Show();
    m_Object->SetPosition({m_LayoutPosition.m_X, m_LayoutPosition.m_Y});
    m_Graphics->AddMouseListener(this, m_Object);
    m_Object->SetFrame(1);
}

void CTooltipButton::SetFrameCell(std::uint16_t column, std::uint16_t row)
{
    // Packs the row into the upper 16 bits and the column into the lower 16. Column 3 in row 2
    // gives 2 * 65536 + 3 = 131075.
    m_FrameCell = static_cast<std::uint32_t>(row) << 16 | column;
    if (m_Object != nullptr)
        m_Object->SetFrameCell(column, row);
}

CTooltipButton::~CTooltipButton()
{
    if (m_Object != nullptr)
        m_Graphics->Delete2dObject(m_Object, false);
}

void CTooltipButton::Kill()
{
    m_Tooltip.Kill();
    if (m_Object != nullptr)
    {
        m_Object->Detach();
        m_Object->Hide();
    }
    m_Killed = true;
}

// Leaves the tooltip hidden; the next hover brings it back when its time has come.
void CTooltipButton::Show()
{
    m_Visible = true;
    if (m_Object != nullptr)
        m_Object->Show();
}

void CTooltipButton::Hide()
{
    m_Visible = false;
    if (m_Object != nullptr)
        m_Object->Hide();
    if (GetTooltipBox() != nullptr)
        GetTooltipBox()->Withdraw();
}

SGuiPoint CTooltipButton::GetPosition() const { return ScreenPositionOf(m_Object); }

// m_DrawList is not changed, so Reattach and Detach go back to the list the button was created
// with.
void CTooltipButton::AttachToDrawList(CGraphicalObject* drawList)
{
    MoveIntoList(m_Object, drawList);
    if (m_HangsTooltip)
        m_Tooltip.HangIn(drawList);
}

void CTooltipButton::Reattach()
{
    MoveIntoList(m_Object, m_DrawList != nullptr ? m_DrawList : &m_Graphics->GetBaseRoot());
}

// Moves the sprite to the first place of its list and does not take it off the screen.
void CTooltipButton::Detach()
{
    if (m_Object == nullptr)
        return;
    m_Object->Detach();
    m_Object->AttachFirstTo(m_DrawList != nullptr ? m_DrawList : &m_Graphics->GetBaseRoot());
}

void CTooltipButton::SetLayoutPosition(SGuiPoint position)
{
    m_LayoutPosition = position;
    if (m_Object != nullptr)
        m_Object->SetPosition({position.m_X, position.m_Y});
    // The box keeps its distance from the button, also while it is being shown.
    m_Tooltip.MoveTo(position);
}

// Shows the same four frames as the labelled button, but plays no sounds and tells no observers.
// An unknown state leaves both the frame and the tooltip alone.
void CTooltipButton::ApplyState(CMouse*)
{
    const auto show = [this](std::uint16_t frame) {
        if (m_Object != nullptr)
            m_Object->SetFrame(frame);
    };
    switch (m_State)
    {
    case STATE_IDLE: show(1); m_Tooltip.Leave(); break;
    case STATE_PRESSED:
    case STATE_HELD: show(2); m_Tooltip.Leave(); break;
    case STATE_HOVER: show(3); m_Tooltip.Hover(m_LayoutPosition); break;
    case STATE_DISABLED: show(4); m_Tooltip.Leave(); break;
    default: break;
    }
}

// What every labelled button of this type shares: its look, place, tooltip,
// label and size.
SLabelledButtonDescription CButtonType::DescribeLabelledButton() const
{
    SLabelledButtonDescription description;
    description.m_SpriteType = m_SpriteType;
    description.m_Position = {static_cast<std::int16_t>(m_Position.m_X), static_cast<std::int16_t>(m_Position.m_Y)};
    description.m_Parent = m_Parent;
    description.m_TooltipType = m_Tooltip;
    // The tooltip texts are localised here, when the button is made, while the label is handed on
    // as the type holds it.
    description.m_TooltipText = LocaliseGuiText(m_TooltipText);
    description.m_DelayedTooltipText = LocaliseGuiText(m_DelayedTooltipText);
    description.m_Label = m_ButtonText;
    description.m_Font = m_Font;
    description.m_Width = m_Size.m_X;
    description.m_Height = m_Size.m_Y;
    return description;
}

// Adds what the shared description leaves out: the orientation, rotation, border, scale and
// reference area. The button starts with no draw list of its own, so the owner attaches it where
// it belongs.
CLabelledButton* CButtonType::CreateButton(CGuiObject*, int referenceWidth, int referenceHeight) const
{
    SLabelledButtonDescription description = DescribeLabelledButton();
    description.m_Orientation = m_OrientationCode;
    description.m_Rotation = m_Rotation;
    description.m_BorderSize = {static_cast<std::int16_t>(m_BorderSize.m_X), static_cast<std::int16_t>(m_BorderSize.m_Y)};
    description.m_Scale = m_Scale;
    description.m_ReferenceWidth = referenceWidth;
    description.m_ReferenceHeight = referenceHeight;
    return new CLabelledButton(this, m_Graphics, m_Gui, description, nullptr);
}

// A labelled button whose look is its sprite type's frames, placed by its
// position alone: it takes no label layout from the reference area.
CLabelledButton* CButtonType::CreateMultiSpriteButton(CGuiObject*) const
{
    return new CLabelledButton(this, m_Graphics, m_Gui, DescribeLabelledButton(), nullptr);
}

// The owner decides how the tooltip is tied. For a window, the sprite and the tooltip both hang in
// the window's drawing object. For any other owner, null included, the cast gives null and the
// button is made without a draw list.
CTooltipButton* CButtonType::CreateTooltipButton(CGuiObject* owner) const
{
    const SGuiPoint position{static_cast<std::int16_t>(m_Position.m_X), static_cast<std::int16_t>(m_Position.m_Y)};
    if (auto* window = dynamic_cast<CWindow*>(owner))
    {
        STooltipButtonDescription description;
        description.m_SpriteType = m_SpriteType;
        description.m_Position = position;
        description.m_TooltipType = m_Tooltip;
        description.m_TooltipText = LocaliseGuiText(m_TooltipText);
        description.m_DelayedTooltipText = LocaliseGuiText(m_DelayedTooltipText);
        return new CTooltipButton(this, m_Gui, m_Graphics, window, description, window->GetDrawObject());
    }
    return new CTooltipButton(this, m_Gui, m_Graphics, m_SpriteType, position, m_Parent, m_Tooltip,
                              LocaliseGuiText(m_TooltipText), LocaliseGuiText(m_DelayedTooltipText), nullptr);
}
