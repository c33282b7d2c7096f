// The distribution sliders of the production and technology screens.

#include "screens/production/economy_slider.h"

#include "core/string_helpers.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/scroll_range.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/window.h"

#include <cmath>

namespace
{
// 1.0 in raw fixed-point units, as a double so that products and quotients with it keep their
// fraction until they are rounded.
constexpr double SHARE_ONE = static_cast<double>(CFixedPoint64::ONE);

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
std::int64_t RoundHalfAway(double value)
{
    return static_cast<std::int64_t>(std::llround(value));
}
} // namespace

// Without a GUI or a window the slider still exists but does little: GetBar gives null, values
// read as 0 and Update returns at once. The setting is held by reference and must outlive the
// slider.
CEconomySlider::CEconomySlider(bool icMode, CGui* gui, C3dObjectGroup* parent, const std::string& windowType,
                               int index, CDistributionSetting& setting)
    : m_NeedGlue(this), m_Setting(setting), m_IcMode(icMode)
{
    m_NeedGlue.m_OnClick = &CEconomySlider::OnNeedButton;
    if (gui != nullptr)
        m_Window = gui->CreateWindowIn(windowType, parent);
    if (m_Window == nullptr)
        return;
    m_Window->Hide();
    if (CInstantTextBox* title = m_Window->FindInstantTextBox(TITLE))
        title->SetText(m_Setting.GetName());
    m_Window->SetTooltipScope(std::to_string(index));
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(NEED_BUTTON)))
        button->AddObserver(&m_NeedGlue);
    // The mark stays hidden until Update finds a limit above 0 and calls PlaceLimit.
    if (CIcon* limit = m_Window->FindIcon(LIMIT))
        limit->Hide();
}

CEconomySlider::~CEconomySlider()
{
    if (m_Window == nullptr)
        return;
    // The glue is a member of this object, so it is taken off the button while the window and the
    // button still exist.
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(NEED_BUTTON)))
        button->RemoveObserver(&m_NeedGlue);
    m_Window->Destroy();
}

CScrollbar* CEconomySlider::GetBar() const
{
    return m_Window != nullptr ? m_Window->FindScrollbar(BAR) : nullptr;
}

float CEconomySlider::GetValue() const
{
    const CScrollbar* bar = GetBar();
    return bar != nullptr ? bar->GetScrollValue() : 0.0f;
}

void CEconomySlider::SetValue(float value)
{
    if (CScrollbar* bar = GetBar())
        bar->SetValue(ToThousandths(value), false, true);
}

// 12345 thousandths become 1234.5 hundredths, round to 1235 and come back as 12.35.
float CEconomySlider::RoundToHundredths(std::int32_t thousandths)
{
    return static_cast<float>(RoundHalfAway(thousandths / 10.0)) / 100.0f;
}

float CEconomySlider::GetMaximum() const
{
    const CScrollbar* bar = GetBar();
    return bar != nullptr ? RoundToHundredths(bar->GetRange().m_Max) : 0.0f;
}

void CEconomySlider::SetTotal(float total)
{
    CScrollbar* bar = GetBar();
    if (bar == nullptr)
        return;
    // Copied, because the old minimum and step go into the new range. A total of 57.25 makes the
    // upper end 57250, and MakeScrollRange works out the positions to match.
    const SScrollRange old = bar->GetRange();
    const SScrollRange range = MakeScrollRange(old.m_Min, ToThousandths(total), old.m_Step);
    bar->SetRange(range.m_Min, range.m_Max, range.m_Step, range.m_Positions);
}

bool CEconomySlider::IsLocked() const
{
    return IsBarLocked(GetBar());
}

bool CEconomySlider::IsBarLocked(const CScrollbar* bar)
{
    return bar != nullptr && bar->IsSliderLocked();
}

// The lock is kept in the widget and not in a field here: the knob is disabled, and IsLocked asks
// the bar. With no bar or knob the call does nothing.
void CEconomySlider::Lock()
{
    const CScrollbar* bar = GetBar();
    if (CSpriteButton* slider = bar != nullptr ? bar->GetSlider() : nullptr)
    {
        slider->SetState(CButton::STATE_DISABLED);
        slider->ApplyState(nullptr);
    }
}

// Two sources count: the move caught by the last LatchMoved, and the knob's state at this moment.
bool CEconomySlider::IsHeld() const
{
    return m_Moved || IsKnobHeld(GetBar());
}

bool CEconomySlider::IsKnobHeld(const CScrollbar* bar)
{
    const CSpriteButton* slider = bar != nullptr ? bar->GetSlider() : nullptr;
    if (slider == nullptr)
        return false;
    const int state = slider->GetState();
    return state == CButton::STATE_PRESSED || state == CButton::STATE_HELD || state == CButton::STATE_HELD + 1;
}

// Takes over the bar's changed flag and clears it there, so one move is seen by one latch. The
// next latch overwrites m_Moved, whatever it held.
void CEconomySlider::LatchMoved()
{
    CScrollbar* bar = GetBar();
    if (bar == nullptr)
        return;
    m_Moved = bar->IsChanged();
    bar->ClearChanged();
}

bool CEconomySlider::TakeLockedByNeed()
{
    const bool locked = m_LockedByNeed;
    m_LockedByNeed = false;
    return locked;
}

std::int64_t CEconomySlider::GetShareOfTotal() const
{
    // The value in raw fixed point. In IC mode 25 of 100 IC is 819200 / 100 = 8192, a quarter of
    // 32768; the division truncates.
    const std::int64_t raw = RoundHalfAway(static_cast<double>(GetValue()) * SHARE_ONE);
    const CCountry* country = m_Setting.GetCountry();
    if (country == nullptr)
        return raw;
    if (m_IcMode)
    {
        const std::int64_t total = country->GetTotalIC();
        return total > 0 ? raw / total : raw;
    }
    // Leadership comes in thousandths and is brought to the same raw scale as the value. Both
    // sides then carry the factor, so raw is multiplied by ONE before dividing; otherwise any
    // value below the total would give 0.
    const std::int64_t leadership = RoundHalfAway(country->GetTotalLeadership().GetRaw() / 1000.0 * SHARE_ONE);
    return leadership > 0 ? raw * CFixedPoint64::ONE / leadership : raw;
}

void CEconomySlider::Update()
{
    if (m_Window == nullptr)
        return;
    // The share only picks the colour; the number shown is the value itself, to two decimals.
    const CFixedPoint64 share = CFixedPoint64::FromRaw(GetShareOfTotal());
    const std::string text = FloatToString(GetValue(), 2);
    if (CInstantTextBox* value = m_Window->FindInstantTextBox(VALUE))
        value->SetText(m_Setting.GetColorCode(share) + text);
    if (CInstantTextBox* need = m_Window->FindInstantTextBox(NEED))
        need->SetText(m_Setting.GetNeedText());
    // Only a limit above 0 gets a mark. The balancing in CProductionSliders reads a negative limit
    // as none, but 0 as a real cap.
    if (m_Setting.GetLimit() > 0.0f)
        PlaceLimit();
}

// The mark stands over the limit's place on the track.
void CEconomySlider::PlaceLimit()
{
    CIcon* limit = m_Window->FindIcon(LIMIT);
    const CScrollbar* bar = GetBar();
    if (limit == nullptr || bar == nullptr)
        return;
    if (!limit->IsVisible())
        limit->Show();
    const SScrollRange& range = bar->GetRange();
    const double span = static_cast<double>(range.m_Max) - range.m_Min;
    // The limit as a fraction of the range; an empty range gives 0 instead of a division by zero.
    // With a range of 0 to 100000, a limit of 25 is 0.25, which on a track of 200 is an offset of
    // 50.
    const double along = span > 0.0 ? (ToThousandths(m_Setting.GetLimit()) - range.m_Min) / span : 0.0;
    const int offset = static_cast<int>(along * bar->GetTrackLength());
    const SGuiPoint place = bar->GetLayoutPosition();
    // Half the icon's width is taken off to centre it on the spot, then 5 is added as a fixed
    // shift. The height is the bar's own.
    const int x = place.m_X + bar->GetTrackStart() + offset - limit->GetObjectExtent().m_X / 2 + 5;
    limit->SetLayoutPosition({static_cast<std::int16_t>(x), place.m_Y});
}

// A setting with its own action runs that and leaves the slider alone. Otherwise the button works
// as a toggle: it sets the value to the need each time, then frees a locked slider or locks a free
// one.
void CEconomySlider::OnNeedButton()
{
    if (m_Setting.HasOwnNeedAction())
    {
        m_Setting.RunNeedAction();
        return;
    }
    CScrollbar* bar = GetBar();
    if (bar == nullptr)
        return;
    const float need = static_cast<float>(m_Setting.GetNeeded().GetRaw() / SHARE_ONE);
    // Half a step is added on top of the need: with a step of 10 thousandths, a need of 12.34 is
    // set as 12.345.
    SetValue(need + static_cast<float>(bar->GetRange().m_Step) / 1000.0f / 2.0f);
    if (IsLocked())
    {
        bar->UnlockSlider();
        return;
    }
    Lock();
    // Tells the next balancing pass, through TakeLockedByNeed, that the distribution changed
    // although the knob was not dragged.
    m_LockedByNeed = true;
}

// The share is applied to the bar's maximum, so SetTotal must have run first: a maximum of 80 and
// a share of 0.25 give 20.
void CEconomySlider::ResetFromCountry()
{
    SetValue(static_cast<float>(GetMaximum() * (m_Setting.GetShare().GetRaw() / SHARE_ONE)));
    Update();
    if (CScrollbar* bar = GetBar())
        bar->UnlockSlider();
}

CEconomySlider* FindSliderOfSetting(const std::vector<std::unique_ptr<CEconomySlider>>& sliders, int setting)
{
    // With five sliders, setting 0 is at position 4 and setting 4 at position 0; setting 5 gives
    // -1 and so null. A negative setting would land past the end, hence its own test.
    const int position = static_cast<int>(sliders.size()) - 1 - setting;
    if (setting < 0 || position < 0)
        return nullptr;
    return sliders[static_cast<std::size_t>(position)].get();
}

const CEconomySlider* FindSliderOwner(const std::vector<std::unique_ptr<CEconomySlider>>& sliders,
                                      const CGuiObject* element)
{
    if (element == nullptr)
        return nullptr;
    for (const std::unique_ptr<CEconomySlider>& slider : sliders)
    {
        const CWindow* window = slider->GetWindow();
        if (window != nullptr && (window == element || window->IsSame(element)))
            return slider.get();
        const CScrollbar* bar = slider->GetBar();
        if (bar == nullptr)
            continue;
        // The bar's parts are separate GUI objects, so each is compared by pointer. A part the bar
        // lacks is null and is skipped.
        const CGuiObject* parts[] = {bar, bar->GetSlider(), bar->GetTrack(), bar->GetLeftButton(),
                                     bar->GetRightButton()};
        for (const CGuiObject* part : parts)
            if (part != nullptr && part == element)
                return slider.get();
    }
    return nullptr;
}
