// The scroll bar widget.

#include "gui/scrollbar.h"

#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/button_type.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/icon_type.h"
#include "gui/labelled_button.h"
#include "gui/scrollbar_type.h"
#include "gui/sprite_button.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/system.h"

#include <algorithm>
#include <cmath>

namespace
{
// Builds a scroll bar from up to four buttons and two limit icons and keeps its value, the
// slider's place and the observers in step. Button events arrive through the glue objects: arrows
// go through StepBy, the mouse through MoveToMouse, and both end in SetValue, which limits, snaps
// and stores the value, moves the slider and then notifies. Layout starts from the arrows:
// PlaceParts sets them, and the track's start and length are read back from them to place the
// slider and icons. Drags and track clicks do nothing until Update or SetMouse has supplied a
// mouse.
constexpr float REPEAT_SHARE = 0.3f;
constexpr int DEFAULT_BAR_SIZE = 40;

// Gives null for an empty name and also for a child of another type, since the dynamic_cast fails;
// BuildParts then leaves that part out.
template <class T>
const T* FindPartType(const CScrollbarType& type, const std::string& name)
{
    return name.empty() ? nullptr : dynamic_cast<const T*>(type.FindChildType(name));
}

// Saturates instead of wrapping, so a coordinate of 40000 becomes 32767 and not a negative
// position.
std::int16_t ToPixel(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }
} // namespace

CScrollbar::CScrollbar(const CScrollbarType* type, CGraphics* graphics, CGui* gui)
    : CGuiObject(type, gui), m_Graphics(graphics)
{
    // The glues must exist before BuildParts runs, because it registers their raw pointers with
    // the buttons.
    m_LeftGlue = std::make_unique<CButtonObserverGlue<CScrollbar>>(this);
    m_LeftGlue->m_OnClick = &CScrollbar::OnLeftClick;
    m_LeftGlue->m_OnPress = &CScrollbar::OnLeftPress;
    m_LeftGlue->m_OnRelease = &CScrollbar::OnArrowRelease;
    m_RightGlue = std::make_unique<CButtonObserverGlue<CScrollbar>>(this);
    m_RightGlue->m_OnClick = &CScrollbar::OnRightClick;
    m_RightGlue->m_OnPress = &CScrollbar::OnRightPress;
    m_RightGlue->m_OnRelease = &CScrollbar::OnArrowRelease;
    m_SliderGlue = std::make_unique<CButtonObserverGlue<CScrollbar>>(this);
    m_SliderGlue->m_OnClick = &CScrollbar::OnSliderDrag;
    m_SliderGlue->m_OnRelease = &CScrollbar::OnSliderRelease;
    m_SliderGlue->m_OnDoubleClick = &CScrollbar::OnSliderLockToggle;
    m_SliderGlue->m_OnRightClicked = &CScrollbar::OnSliderRightClicked;
    m_TrackGlue = std::make_unique<CButtonObserverGlue<CScrollbar>>(this);
    m_TrackGlue->m_OnClick = &CScrollbar::OnTrackClick;

    const int screenWidth = graphics != nullptr ? graphics->GetScreenWidth() : 0;
    const int screenHeight = graphics != nullptr ? graphics->GetScreenHeight() : 0;
    // All parts hang in this one object, so the whole bar can change draw lists by moving it
    // alone.
    m_GroupObject = new C2dObject(screenWidth, screenHeight);
    m_GroupObject->SetOffsetPosition(0, 0);
    if (graphics != nullptr)
        m_GroupObject->AttachTo(&graphics->GetBaseRoot());

    if (type != nullptr)
    {
        m_StartValue = ToThousandths(type->m_StartValue);
        m_Range = MakeScrollRange(ToThousandths(type->m_MinValue), ToThousandths(type->m_MaxValue),
                                  ToThousandths(type->m_StepSize));
        m_Width = type->m_Size.m_X;
        m_Height = type->m_Size.m_Y;
        m_Horizontal = type->m_Horizontal != 0;
        m_Position = {ToPixel(type->m_Position.m_X), ToPixel(type->m_Position.m_Y)};
        m_LimitMin = type->m_RangeLimitMin.GetRaw();
        m_LimitMax = type->m_RangeLimitMax.GetRaw();
        m_Limited = type->m_UseRangeLimit;
        m_Lockable = type->m_Lockable;
        m_Drag = type->m_Drag;
        BuildParts(*type);
    }
    // Stored directly and not through SetValue, so building a bar neither marks it as changed nor
    // notifies anyone.
    m_BarValue = static_cast<float>(m_StartValue) / 1000.0f;
    m_RepeatTimer = CSystem::GetInstance()->CreateClock();
    // Comes last because the layout reads the sizes, the range and the value set above.
    PlaceParts();
}

// The group object goes back through the graphics object when there is one, and is deleted
// directly otherwise.
CScrollbar::~CScrollbar()
{
    if (m_Graphics != nullptr)
        m_Graphics->Delete2dObject(m_GroupObject, false);
    else
        delete m_GroupObject;
}

// Creates the parts that the type names. A part that is not found leaves its member null, which
// the layout and the visibility methods allow for.
void CScrollbar::BuildParts(const CScrollbarType& type)
{
    // Hands a new part to the GUI manager, if there is one, and hangs it in the group object.
    const auto keep = [this](CGuiObject* part) {
        if (part == nullptr)
            return;
        if (m_Gui != nullptr)
            m_Gui->AddElement(part);
        part->AttachToDrawList(m_GroupObject);
    };
    if (const auto* right = FindPartType<CButtonType>(type, type.m_RightButton))
        keep(m_RightButton = right->CreateButton(this, m_Width, m_Height));
    if (const auto* left = FindPartType<CButtonType>(type, type.m_LeftButton))
        keep(m_LeftButton = left->CreateButton(this, m_Width, m_Height));
    if (const auto* slider = FindPartType<CButtonType>(type, type.m_Slider))
        keep(m_Slider = slider->CreateSpriteButton(this));
    if (const auto* track = FindPartType<CButtonType>(type, type.m_Track))
        keep(m_Track = track->CreateTooltipButton(this));
    if (const auto* icon = FindPartType<CIconType>(type, type.m_RangeLimitMinIcon))
    {
        keep(m_LimitMinIcon = icon->CreateIcon(m_GroupObject, 0, m_Width, m_Height));
        // The icon's initial position is kept as an offset from its computed place. It has to be
        // read here, because PlaceLimitIcon overwrites the layout position later.
        m_LimitMinOffset = m_LimitMinIcon->GetLayoutPosition();
    }
    if (const auto* icon = FindPartType<CIconType>(type, type.m_RangeLimitMaxIcon))
    {
        keep(m_LimitMaxIcon = icon->CreateIcon(m_GroupObject, 0, m_Width, m_Height));
        m_LimitMaxOffset = m_LimitMaxIcon->GetLayoutPosition();
    }
    if (m_RightButton != nullptr)
        m_RightButton->AddObserver(m_RightGlue.get());
    if (m_LeftButton != nullptr)
        m_LeftButton->AddObserver(m_LeftGlue.get());
    // Without drag the slider cannot be dragged or locked and the track
    // does not react.
    if (m_Drag && m_Slider != nullptr)
        m_Slider->AddObserver(m_SliderGlue.get());
    if (m_Drag && m_Track != nullptr)
        m_Track->AddObserver(m_TrackGlue.get());
}

// The slider reports its own extent, while the arrows and the track are measured by their drawing
// objects. A missing part, or one with no drawing object, yields a default point.
SGuiPoint CScrollbar::SizeOf(const CGuiObject* part) const
{
    if (part == nullptr)
        return {};
    if (part == m_Slider)
        return m_Slider->GetObjectExtent();
    C2dObject* object = nullptr;
    if (part == m_LeftButton || part == m_RightButton)
        object = static_cast<const CLabelledButton*>(part)->GetDrawingObject();
    else if (part == m_Track)
        object = m_Track->GetDrawingObject();
    if (object == nullptr)
        return {};
    const SScreenSize size = object->GetSize();
    return {static_cast<std::int16_t>(size.m_Width), static_cast<std::int16_t>(size.m_Height)};
}

// The track begins where the first arrow ends: the left one on a horizontal bar, the right one on
// a vertical bar. A bar at x = 10 with a left arrow 16 wide starts its track at 26. The arrows
// must already be placed, since their layout positions are read.
int CScrollbar::GetTrackStart() const
{
    if (m_Horizontal)
        return m_LeftButton != nullptr ? m_LeftButton->GetLayoutPosition().m_X + SizeOf(m_LeftButton).m_X
                                       : m_Position.m_X;
    return m_RightButton != nullptr ? m_RightButton->GetLayoutPosition().m_Y + SizeOf(m_RightButton).m_Y
                                    : m_Position.m_Y;
}

// The slider's own extent is taken off because its leading edge is what travels. For a bar at x =
// 10, 200 wide, with arrows of 16 and a slider of 20, the right arrow sits at 194 and the length
// is 194 - 26 - 20 = 148. The result is negative when the slider is larger than the gap.
int CScrollbar::GetTrackLength() const
{
    if (m_Horizontal)
    {
        const int end = m_RightButton != nullptr ? m_RightButton->GetLayoutPosition().m_X : m_Position.m_X + m_Width;
        return end - GetTrackStart() - SizeOf(m_Slider).m_X;
    }
    const int end = m_LeftButton != nullptr ? m_LeftButton->GetLayoutPosition().m_Y : m_Position.m_Y + m_Height;
    return end - GetTrackStart() - SizeOf(m_Slider).m_Y;
}

// Arrows are placed before the slider, because GetTrackStart and GetTrackLength read the arrows'
// positions.
void CScrollbar::PlaceParts()
{
    const SGuiPoint size = {ToPixel(m_Width), ToPixel(m_Height)};
    const SGuiPoint right = SizeOf(m_RightButton);
    const SGuiPoint left = SizeOf(m_LeftButton);
    // A horizontal bar has its left arrow at the left end; a vertical one its
    // right arrow at the top.
    if (m_Horizontal)
    {
        if (m_LeftButton != nullptr)
            m_LeftButton->SetLayoutPosition(m_Position);
        if (m_RightButton != nullptr)
            m_RightButton->SetLayoutPosition({ToPixel(m_Position.m_X + size.m_X - right.m_X), m_Position.m_Y});
        if (m_Track != nullptr)
            m_Track->SetLayoutPosition({ToPixel(m_Position.m_X + left.m_X), m_Position.m_Y});
    }
    else
    {
        if (m_RightButton != nullptr)
            m_RightButton->SetLayoutPosition(m_Position);
        if (m_LeftButton != nullptr)
            m_LeftButton->SetLayoutPosition({m_Position.m_X, ToPixel(m_Position.m_Y + size.m_Y - left.m_Y)});
        if (m_Track != nullptr)
            m_Track->SetLayoutPosition({m_Position.m_X, ToPixel(m_Position.m_Y + right.m_Y)});
    }
    PlaceSlider();
}

// Maps the value linearly onto the track. With a range of 0 to 1000, a track starting at 26 and
// 148 long, the value 250 gives offset 37 and puts the slider at 63.
void CScrollbar::PlaceSlider()
{
    if (m_Slider != nullptr)
    {
        const double span = static_cast<double>(m_Range.m_Max) - m_Range.m_Min;
        // An empty range would divide by zero, so the slider then stays at the start of the track.
        const double offset = span == 0.0 ? 0.0
                                          : GetTrackLength() * (static_cast<double>(GetValueThousandths()) -
                                                                m_Range.m_Min) / span;
        const int along = GetTrackStart() + static_cast<int>(offset);
        const SGuiPoint at = m_Horizontal ? SGuiPoint{ToPixel(along), m_Position.m_Y}
                                          : SGuiPoint{m_Position.m_X, ToPixel(along)};
        m_Slider->MoveTo(at);
    }
    PlaceLimitIcons();
}

// The icons mark the middle of the slider, so their base is the track start plus half the slider:
// 26 + 10 = 36 for a slider of 20. An icon is wanted only while limiting is on and its limit
// differs from the range's own end.
void CScrollbar::PlaceLimitIcons()
{
    const SGuiPoint slider = SizeOf(m_Slider);
    const int half = (m_Horizontal ? slider.m_X : slider.m_Y) / 2;
    const SGuiPoint base = m_Horizontal ? SGuiPoint{ToPixel(GetTrackStart() + half), m_Position.m_Y}
                                        : SGuiPoint{m_Position.m_X, ToPixel(GetTrackStart() + half)};
    PlaceLimitIcon(m_LimitMinIcon, base, m_LimitMin, m_Limited && m_LimitMin != m_Range.m_Min);
    PlaceLimitIcon(m_LimitMaxIcon, base, m_LimitMax, m_Limited && m_LimitMax != m_Range.m_Max);
}

void CScrollbar::PlaceLimitIcon(CIcon* icon, SGuiPoint base, std::int32_t limit, bool shown)
{
    if (icon == nullptr)
        return;
    if (!shown)
    {
        icon->Hide();
        return;
    }
    const std::int64_t span = static_cast<std::int64_t>(m_Range.m_Max) - m_Range.m_Min;
    // The limit's place in thousandths of the range. A limit of 500 in 0 to 1000 gives 500, which
    // on a track of 148 is 74 pixels past the base. The -1 for an empty range avoids the division
    // and rounds to 0 pixels on a track shorter than 500.
    const std::int64_t ratio = span == 0 ? -1 : (static_cast<std::int64_t>(limit) - m_Range.m_Min) * 1000 / span;
    const int along = static_cast<int>(std::lround(static_cast<double>(ratio) * GetTrackLength() / 1000.0));
    const SGuiPoint offset = icon == m_LimitMinIcon ? m_LimitMinOffset : m_LimitMaxOffset;
    SGuiPoint at = base;
    if (m_Horizontal)
        at.m_X = ToPixel(at.m_X + along);
    else
        at.m_Y = ToPixel(at.m_Y + along);
    icon->SetLayoutPosition({ToPixel(at.m_X + offset.m_X), ToPixel(at.m_Y + offset.m_Y)});
    // The position is updated even on a hidden bar, but the icon must not appear before the bar
    // does.
    if (m_Visible)
        icon->Show();
}

// Any earlier limits are lost, so narrower ones must be set after this call. The count of
// positions is taken as given and not derived from the step. The value is only clamped, not
// snapped, and no observer is told.
void CScrollbar::SetRange(std::int32_t min, std::int32_t max, std::int32_t step, std::int32_t positions)
{
    m_Range = {min, max, step, positions};
    m_LimitMin = min;
    m_LimitMax = max;
    const std::int32_t value = GetValueThousandths();
    if (value < min)
        m_BarValue = static_cast<float>(min) / 1000.0f;
    else if (value > max)
        m_BarValue = static_cast<float>(max) / 1000.0f;
    PlaceSlider();
}

// The one path by which user input changes the value. The limits apply before the snapping, and
// the slider is moved before observers run, so they see the bar in its new state. Observers are
// told even when the value did not change.
void CScrollbar::SetValue(std::int32_t thousandths, bool mark, bool notify)
{
    std::int64_t value = thousandths;
    // std::clamp needs its lower bound not to exceed the upper. With limits 600 and 400 the upper
    // one is raised to 600, so the lower limit wins.
    if (m_Limited)
        value = std::clamp<std::int64_t>(value, m_LimitMin, std::max(m_LimitMin, m_LimitMax));
    const std::int32_t snapped = SnapToRange(value, m_Range);
    // Reading back relies on the half thousandth in ToThousandths: 290 is stored as roughly 0.29,
    // and 290.5 floored gives 290 again despite a small float error.
    m_BarValue = static_cast<float>(snapped) / 1000.0f;
    if (mark)
        m_Changed = true;
    PlaceSlider();
    if (!notify)
        return;
    Notify([this, snapped](CScrollbarObserver& observer) { observer.OnValueChanged(this, snapped); });
    Notify([](CScrollbarObserver& observer) { observer.OnScroll(); });
}

void CScrollbar::SetFloatValue(float value) { SetValue(ToThousandths(value), true, true); }

// Counts as an ordinary change: it is limited, snapped, marked and notified.
void CScrollbar::ResetToStart() { SetValue(m_StartValue, true, true); }

// Moves the icon only; the current value is not limited again until the next SetValue. SetLimitMax
// and SetLimited work the same way.
void CScrollbar::SetLimitMin(std::int32_t limit)
{
    m_LimitMin = limit;
    PlaceLimitIcons();
}

void CScrollbar::SetLimitMax(std::int32_t limit)
{
    m_LimitMax = limit;
    PlaceLimitIcons();
}

void CScrollbar::SetLimited(bool limited)
{
    m_Limited = limited;
    PlaceLimitIcons();
}

void CScrollbar::SetStepFactors(std::int32_t a, std::int32_t b)
{
    m_StepFactorA = a;
    m_StepFactorB = b;
}

// A bar without a slider never counts as disabled, so its arrows go on stepping the value.
bool CScrollbar::IsSliderDisabled() const { return m_Slider != nullptr && m_Slider->IsDisabled(); }

bool CScrollbar::IsSliderLocked() const { return IsSliderDisabled(); }

// The flag is set even without a slider, and it stops OnSliderLockToggle from enabling the slider
// again.
void CScrollbar::LockSlider()
{
    m_OwnerLocked = true;
    if (m_Slider != nullptr)
        m_Slider->Disable();
}

// Does nothing unless the owner had locked the slider, so a lock set only by the user survives
// this call.
void CScrollbar::UnlockSlider()
{
    if (!m_OwnerLocked)
        return;
    if (m_Slider != nullptr)
        m_Slider->Enable();
    m_OwnerLocked = false;
}

// A step of 1 moves by 10 per click. Shift and Control multiply and can combine: with both factors
// at 1, a step of 1 gives 10, 100 with Shift, 1000 with Control and 10000 with both.
std::int32_t CScrollbar::ArrowStep() const
{
    std::int64_t step = m_Range.m_Step == 1 ? 10 : m_Range.m_Step;
    const CKeyboard* keyboard = m_Gui != nullptr ? m_Gui->GetKeyboard() : nullptr;
    if (keyboard != nullptr && keyboard->IsShiftDown())
        step *= 10 * static_cast<std::int64_t>(m_StepFactorA);
    if (keyboard != nullptr && keyboard->IsControlDown())
        step *= 100 * static_cast<std::int64_t>(m_StepFactorB);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(step, INT32_MIN, INT32_MAX));
}

void CScrollbar::StepBy(std::int32_t amount)
{
    if (IsSliderDisabled())
        return;
    // Added in 64 bits and clamped, so a large step near the ends of the 32-bit range cannot wrap
    // to the other side.
    SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(
                 static_cast<std::int64_t>(GetValueThousandths()) + amount, INT32_MIN, INT32_MAX)),
             true, true);
}

// An arrow moves the slider towards itself.
void CScrollbar::OnRightClick() { StepBy(m_Horizontal ? ArrowStep() : -ArrowStep()); }

void CScrollbar::OnLeftClick() { StepBy(m_Horizontal ? -ArrowStep() : ArrowStep()); }

void CScrollbar::OnRightPress() { HoldArrow(m_Horizontal ? ArrowStep() : -ArrowStep()); }

void CScrollbar::OnLeftPress() { HoldArrow(m_Horizontal ? -ArrowStep() : ArrowStep()); }

// Meant to be called repeatedly while an arrow is held. The first call only starts the timer, and
// later ones turn the time held into steps.
void CScrollbar::HoldArrow(std::int32_t amount)
{
    if (IsSliderDisabled())
        return;
    // A time of zero stands for a hold that has not begun, which works only because OnArrowRelease
    // resets the timer.
    if (m_RepeatTimer->GetTime() == 0.0)
    {
        m_RepeatTimer->Start();
        return;
    }
    // Reloaded with the whole hold time on each call, since the timer keeps running. The threshold
    // is 0.3 x 0.5 = 0.15, so a hold of 0.5 leaves 0.35, 0.2 and 0.05 in turn and applies three
    // steps in that call.
    m_RepeatTime = static_cast<float>(m_RepeatTimer->GetTime());
    // The longer the hold, the more steps a frame applies.
    while (m_RepeatTime > REPEAT_SHARE * REPEAT_DELAY)
    {
        m_RepeatTime -= REPEAT_SHARE * REPEAT_DELAY;
        StepBy(amount);
    }
}

void CScrollbar::OnArrowRelease()
{
    m_RepeatTimer->Stop();
    m_RepeatTimer->Reset();
    m_RepeatTime = 0.0f;
}

// Adds up the shifts of the containers above the group object, stopping at the base root. On a
// screen 800 wide, a container stored at x = 500 shifts the bar by 100.
SGuiPoint CScrollbar::ScreenOrigin() const
{
    // The draw lists the bar hangs in move it by their corners (a container
    // placed at half the screen adds nothing).
    int x = 0;
    int y = 0;
    const CGraphicalObject* root = m_Graphics != nullptr ? &m_Graphics->GetBaseRoot() : nullptr;
    for (const CGraphicalObject* list = m_GroupObject->GetParent(); list != nullptr && list != root;
         list = list->GetParent())
        if (const auto* container = dynamic_cast<const C2dObject*>(list))
        {
            x += static_cast<int>(container->GetStoredX()) - container->GetScreenWidth() / 2;
            y += static_cast<int>(container->GetStoredY()) - container->GetScreenHeight() / 2;
        }
    return {ToPixel(x), ToPixel(y)};
}

// Turns the mouse position into a value. With a track starting at 26 and 148 long, a mouse at 100
// is 74 along, which in a range of 0 to 1000 gives 500.
void CScrollbar::MoveToMouse(bool skipEqual)
{
    if (m_Mouse == nullptr)
        return;
    // The track start is in the bar's draw space, so the containers' shift must come off the mouse
    // position before the two are compared.
    const SGuiPoint origin = ScreenOrigin();
    const int along = m_Horizontal ? m_Mouse->GetPosition().m_X - origin.m_X : m_Mouse->GetPosition().m_Y - origin.m_Y;
    const int d = along - GetTrackStart();
    const int length = GetTrackLength();
    if (d == 0 || d == length)
        return;
    // Positions beyond either end count as that end, so dragging past the track holds the value
    // there.
    const double offset = d < 0 ? 0.0 : (d > length ? length : d);
    const double span = static_cast<double>(m_Range.m_Max) - m_Range.m_Min;
    // Without a positive length there is nothing to divide by, and the range's minimum is used.
    const double units = (m_Range.m_Min + (length > 0 ? span * offset / length : 0.0)) / 1000.0;
    // Snapped before the comparison, so small mouse moves within one grid cell count as equal.
    const std::int32_t value = SnapToRange(ToThousandths(units), m_Range);
    if (skipEqual && value == GetValueThousandths())
        return;
    SetValue(value, true, true);
}

void CScrollbar::OnSliderDrag()
{
    if (IsSliderDisabled())
        return;
    // Set only after the disabled test. While it holds, OnSliderLockToggle refuses to act.
    m_Dragging = true;
    // A vertical bar does not set an equal value again; a horizontal one does.
    MoveToMouse(!m_Horizontal);
}

void CScrollbar::OnSliderRelease() { m_Dragging = false; }

void CScrollbar::OnTrackClick()
{
    if (IsSliderDisabled())
        return;
    // An equal value is set again too, so observers hear of the click.
    MoveToMouse(false);
}

void CScrollbar::OnSliderRightClicked(CButton*) { OnSliderLockToggle(); }

// The user's lock, reached by double click or right click. It is refused while the slider is
// dragged or held, and a slider locked by the owner can be disabled here but not enabled.
void CScrollbar::OnSliderLockToggle()
{
    if (!m_Lockable || m_Slider == nullptr || m_Dragging || m_Slider->GetState() == CButton::STATE_HELD)
        return;
    if (!m_Slider->IsDisabled())
        m_Slider->SetState(CButton::STATE_DISABLED);
    else if (!m_OwnerLocked)
        m_Slider->SetState(CButton::STATE_IDLE);
    m_Slider->ApplyState(nullptr);
}

void CScrollbar::SetSize(int width, int height)
{
    // SetSize(-1, -5) keeps the width and makes the height 40.
    width = width == -1 ? m_Width : (width < 0 ? DEFAULT_BAR_SIZE : width);
    height = height == -1 ? m_Height : (height < 0 ? DEFAULT_BAR_SIZE : height);
    if (width == m_Width && height == m_Height)
        return;
    m_Width = width;
    m_Height = height;
    PlaceParts();
}

void CScrollbar::SetLayoutPosition(SGuiPoint position)
{
    m_Position = position;
    PlaceParts();
}

// Takes a plain function pointer, so only lambdas without captures fit; SetName needs its argument
// and therefore has its own loop.
void CScrollbar::ForEachPart(void (*visit)(CGuiObject*))
{
    for (CGuiObject* part : {static_cast<CGuiObject*>(m_RightButton), static_cast<CGuiObject*>(m_LeftButton),
                             static_cast<CGuiObject*>(m_Slider), static_cast<CGuiObject*>(m_Track),
                             static_cast<CGuiObject*>(m_LimitMinIcon), static_cast<CGuiObject*>(m_LimitMaxIcon)})
        if (part != nullptr)
            visit(part);
}

// Only remembers the mouse; the button callbacks read it later.
void CScrollbar::Update(CMouse* mouse) { m_Mouse = mouse; }

void CScrollbar::Kill()
{
    ForEachPart([](CGuiObject* part) { part->Kill(); });
    m_Killed = true;
}

// m_Visible must be set before PlaceLimitIcons, which checks it. The icons are left out of the
// loop because they may have to stay hidden even on a visible bar.
void CScrollbar::Show()
{
    m_Visible = true;
    for (CGuiObject* part : {static_cast<CGuiObject*>(m_RightButton), static_cast<CGuiObject*>(m_LeftButton),
                             static_cast<CGuiObject*>(m_Slider), static_cast<CGuiObject*>(m_Track)})
        if (part != nullptr)
            part->Show();
    PlaceLimitIcons();
}

void CScrollbar::Hide()
{
    m_Visible = false;
    ForEachPart([](CGuiObject* part) { part->Hide(); });
}

// Moves the group object alone and the parts follow with it. A null list leaves the bar where it
// is.
void CScrollbar::AttachToDrawList(CGraphicalObject* list)
{
    if (list == nullptr)
        return;
    m_GroupObject->Detach();
    m_GroupObject->AttachTo(list);
}

void CScrollbar::Reattach()
{
    ForEachPart([](CGuiObject* part) { part->Reattach(); });
}

void CScrollbar::Detach()
{
    ForEachPart([](CGuiObject* part) { part->Detach(); });
}

void CScrollbar::SetName(const std::string& name)
{
    m_Name = name;
    for (CGuiObject* part : {static_cast<CGuiObject*>(m_RightButton), static_cast<CGuiObject*>(m_LeftButton),
                             static_cast<CGuiObject*>(m_Slider), static_cast<CGuiObject*>(m_Track),
                             static_cast<CGuiObject*>(m_LimitMinIcon), static_cast<CGuiObject*>(m_LimitMaxIcon)})
        if (part != nullptr)
            part->SetName(name);
}

// The limit icons are left out, as they take no input from this class.
void CScrollbar::SetEnabled(bool enabled)
{
    for (CGuiObject* part : {static_cast<CGuiObject*>(m_RightButton), static_cast<CGuiObject*>(m_LeftButton),
                             static_cast<CGuiObject*>(m_Slider), static_cast<CGuiObject*>(m_Track)})
        if (part != nullptr)
            part->SetEnabled(enabled);
}

// The owner number becomes the bar's user value, which GetUserValue returns.
CScrollbar* CScrollbarType::CreateScrollbar(CGraphics* graphics, CGui* gui, int owner) const
{
    auto* bar = new CScrollbar(this, graphics, gui);
    bar->SetUserValue(owner);
    return bar;
}
