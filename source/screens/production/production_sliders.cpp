// The production screen's IC sliders: building, placing, balancing, and the
// commands that carry the distribution and the locks.

#include "screens/production/production_sliders.h"

#include "application/in_game_idler.h"
#include "commands/distribution_commands.h"
#include "commands/set_automation_command.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "gui/gui.h"
#include "gui/labelled_button.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/window.h"
#include "net/session.h"
#include "screens/production/economy_slider.h"

#include <cmath>
#include <cstdlib>

namespace
{
// Less than half a hundredth left over counts as fully distributed.
constexpr float NEGLIGIBLE_REMAINDER = 0.005f;
constexpr float SMALLEST_STEP = 0.01f;

SGuiPoint FindPosition(const CGui* gui, const char* name)
{
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    // A missing position type counts as (0, 0), so the sliders still get a place.
    if (type == nullptr)
        return {};
    return {static_cast<std::int16_t>(type->GetPosition().m_X), static_cast<std::int16_t>(type->GetPosition().m_Y)};
}

// Works on the magnitude and puts the sign back, so both directions round alike: -0.126 gives
// -0.13. Anything under half a hundredth gives 0, which StepSlider takes as no move.
float RoundToHundredths(float delta)
{
    const float rounded = std::trunc(std::fabs(delta) * 100.0f + 0.5f) / 100.0f;
    return delta < 0.0f ? -rounded : rounded;
}
} // namespace

CProductionSliders::CProductionSliders(CInGameIdler& shell) : m_Shell(shell) {}

CProductionSliders::~CProductionSliders() = default;

// The sliders refer to the country's settings, so they are dropped before another country is
// taken. The posted locks start as the country's own, which means that nothing counts as posted
// yet.
void CProductionSliders::Rebuild(CCountry* country)
{
    m_Sliders.clear();
    m_Country = country;
    m_PostedLocks.clear();
    if (country == nullptr)
        return;
    const int count = CCountry::PRODUCTION_SLIDER_COUNT;
    const std::vector<int>& locks = country->GetSliderLocks();
    m_PostedLocks = locks;
    for (int setting = 0; setting < count; ++setting)
    {
        auto slider = std::make_unique<CEconomySlider>(true, m_Shell.GetGui(), m_Shell.GetRootWindow(), WINDOW_TYPE,
                                                       setting, country->GetProductionSlider(setting));
        // The place this slider will have once the list is full, since each one is inserted at the
        // front: of five, setting 0 ends at position 4. The country's locks are indexed by that
        // position, not by setting.
        const std::size_t position = static_cast<std::size_t>(count - 1 - setting);
        if (position < locks.size() && locks[position] > 0)
            slider->Lock();
        m_Sliders.insert(m_Sliders.begin(), std::move(slider));
    }
}

// A soft placing keeps the current values and the stacking order; a full one also raises the
// windows and resets the values from the country.
void CProductionSliders::Place(SGuiPoint origin, bool soft)
{
    if (m_Country == nullptr)
        return;
    m_ShownIC = static_cast<float>(m_Country->GetTotalIC());
    const SGuiPoint start = FindPosition(m_Shell.GetGui(), START_POSITION);
    const SGuiPoint step = FindPosition(m_Shell.GetGui(), OFFSET_POSITION);
    int x = origin.m_X + start.m_X;
    int y = origin.m_Y + start.m_Y;
    for (const std::unique_ptr<CEconomySlider>& slider : m_Sliders)
    {
        if (CWindow* window = slider->GetWindow())
        {
            window->SetPosition({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
            window->Show();
            if (!soft)
                window->BringToFront();
        }
        // The total must come before the reset, which multiplies the country's share by the bar's
        // maximum.
        slider->SetTotal(m_ShownIC);
        if (!soft)
            slider->ResetFromCountry();
        x += step.m_X;
        y += step.m_Y;
    }
}

void CProductionSliders::Hide()
{
    for (const std::unique_ptr<CEconomySlider>& slider : m_Sliders)
        if (CWindow* window = slider->GetWindow())
            window->Hide();
}

// Relies on Balance having checked the country. The exact comparison works because both sides come
// from the same conversion of the total.
void CProductionSliders::Rescale()
{
    const float ic = static_cast<float>(m_Country->GetTotalIC());
    if (ic == m_ShownIC)
        return;
    m_ShownIC = ic;
    for (const std::unique_ptr<CEconomySlider>& slider : m_Sliders)
        slider->SetTotal(m_ShownIC);
}

void CProductionSliders::PullBackToLimits()
{
    for (const std::unique_ptr<CEconomySlider>& slider : m_Sliders)
    {
        const float limit = slider->GetSetting().GetLimit();
        // The positive delta is intended. For a value of 12 and a limit of 10, StepSlider is asked
        // for +2, finds no room under the ceiling and sets the value to 10. Locked sliders and
        // excesses that round to 0 stay as they are.
        if (limit >= 0.0f && slider->GetValue() > limit)
            StepSlider(*slider, slider->GetValue() - limit);
    }
}

// The order matters: the ranges follow the current IC first, then values over their limits come
// down, and only then is the remainder spread.
void CProductionSliders::Balance(bool replacing)
{
    if (m_Country == nullptr || m_Sliders.empty())
        return;
    Rescale();
    PullBackToLimits();
    std::vector<int> locks(m_Sliders.size(), 0);
    // Sliders stopped at their limits can leave a remainder that no pass can place, so the number
    // of passes is bounded.
    for (int pass = 0; pass < MAX_PASSES; ++pass)
        if (!BalancePass(replacing, locks))
            break;
    PostLocks(locks);
}

float CProductionSliders::SpreadStep(float remaining, int adjustable)
{
    if (adjustable <= 0 || std::fabs(remaining) <= NEGLIGIBLE_REMAINDER)
        return 0.0f;
    const float step = static_cast<float>(static_cast<double>(remaining) / adjustable);
    // 0.02 over five sliders is 0.004 each, which StepSlider would round to nothing. Raised to
    // 0.01, the first two free sliders take it all.
    if (std::fabs(step) < SMALLEST_STEP)
        return step < 0.0f ? -SMALLEST_STEP : SMALLEST_STEP;
    return step;
}

// The count of adjustable sliders is tested before it divides: with none
// the passes end.
bool CProductionSliders::BalancePass(bool replacing, std::vector<int>& locks)
{
    // Starts from the whole total and takes off each value, locked ones too. With 100 IC and
    // values of 40, 30 and 20, 10 remain; if one slider is locked, the other two are offered 5
    // each.
    float remaining = m_Sliders.front()->GetMaximum();
    int adjustable = static_cast<int>(m_Sliders.size());
    for (std::size_t position = 0; position < m_Sliders.size(); ++position)
    {
        CEconomySlider& slider = *m_Sliders[position];
        slider.Update();
        // Latched before the tests below, because IsHeld reads the flag this sets.
        slider.LatchMoved();
        remaining -= slider.GetValue();
        // When replacing, each slider drops out, so the pass only refreshes texts, flags and locks
        // and moves nothing.
        if (slider.IsLocked() || slider.IsHeld() || replacing)
            --adjustable;
        locks[position] = slider.IsLocked() ? 1 : 0;
        // The need mark is asked for first because asking clears it; after a true IsHeld the call
        // would be skipped and the mark would linger.
        if (slider.TakeLockedByNeed() || slider.IsHeld())
            m_Changed = true;
    }
    if (adjustable <= 0)
        return false;
    const float step = SpreadStep(remaining, adjustable);
    for (const std::unique_ptr<CEconomySlider>& slider : m_Sliders)
    {
        // Only what the slider really took is subtracted, so the part refused by a locked or full
        // slider stays for the others or for the next pass.
        if (remaining != 0.0f && !slider->IsHeld())
            remaining -= StepSlider(*slider, step);
        if (std::fabs(remaining) < NEGLIGIBLE_REMAINDER)
            break;
        slider->ClearMoved();
    }
    return step != 0.0f;
}

// Returns the signed amount applied, which may be less than asked: from 3, a delta of -5 stops at
// 0 and returns -3; from 8 with a limit of 10, +5 stops at 10 and returns 2.
float CProductionSliders::StepSlider(CEconomySlider& slider, float delta)
{
    const float d = RoundToHundredths(delta);
    if (slider.IsLocked() || d == 0.0f)
        return 0.0f;
    const float value = slider.GetValue();
    if (d < 0.0f)
    {
        if (value + d > 0.0f)
        {
            slider.SetValue(value + d);
            return d;
        }
        slider.SetValue(0.0f);
        return -value;
    }
    float ceiling = slider.GetMaximum();
    const float limit = slider.GetSetting().GetLimit();
    // A negative limit means none; otherwise the lower of limit and maximum is the ceiling.
    if (limit >= 0.0f && limit < ceiling)
        ceiling = limit;
    if (ceiling - value - d > 0.0f)
    {
        slider.SetValue(value + d);
        return d;
    }
    slider.SetValue(ceiling);
    return ceiling - value;
}

// A lock that differs from the country's is posted once; the command makes
// it the country's on every machine.
void CProductionSliders::PostLocks(const std::vector<int>& locks)
{
    CSession* session = m_Shell.GetSession();
    const std::vector<int>& held = m_Country->GetSliderLocks();
    for (std::size_t position = 0; position < locks.size() && position < held.size(); ++position)
    {
        if (position >= m_PostedLocks.size())
            m_PostedLocks.resize(position + 1, 0);
        // Once both agree, the record follows the country, so a later toggle differs from it and
        // can be posted again.
        if (locks[position] == held[position])
        {
            m_PostedLocks[position] = held[position];
            continue;
        }
        // The same lock is not sent twice while the country has yet to take it over. Without a
        // session the record stays unchanged, so the lock is still posted once there is one.
        if (session == nullptr || m_PostedLocks[position] == locks[position])
            continue;
        m_PostedLocks[position] = locks[position];
        session->PostCommand(std::make_unique<CSetAutomationCommand>(
            CSetAutomationCommand::ForSliderLock(static_cast<int>(position), locks[position] != 0)));
    }
}

std::vector<std::int64_t> CProductionSliders::MakeShares() const
{
    // Also covers the time before the first placing and a country without IC, where the division
    // below would have no meaning.
    if (!(m_ShownIC > 0.0f))
        return {};
    std::vector<std::int64_t> shares;
    std::int64_t total = 0;
    bool any = false;
    for (const std::unique_ptr<CEconomySlider>& slider : m_Sliders)
    {
        const float share = slider->GetValue() / m_ShownIC;
        const float scaled = share * static_cast<float>(CFixedPoint64::ONE);
        std::int64_t raw = static_cast<std::int64_t>(share >= 0.0f ? scaled + 0.5f : scaled - 0.5f);
        // Rounded shares can add up to more than one: three equal thirds are 10923 each, 32769
        // against 32768. The running total keeps the sum within SHARE_CAP by cutting the slider
        // that crosses it and those after it.
        if (total + raw > SHARE_CAP)
            raw = SHARE_CAP - total;
        total = std::min(total + raw, SHARE_CAP);
        any = any || raw != 0;
        // The list runs the last setting first, so inserting at the front puts the shares in
        // setting order.
        shares.insert(shares.begin(), raw);
    }
    // A distribution of nothing but zeros is returned as empty, and PostInvestment then posts
    // nothing.
    if (!any)
        return {};
    return shares;
}

// True only when a command was posted; a missing session, country or usable distribution gives
// false.
bool CProductionSliders::PostInvestment() const
{
    CSession* session = m_Shell.GetSession();
    if (session == nullptr || m_Country == nullptr)
        return false;
    const std::vector<std::int64_t> shares = MakeShares();
    if (shares.empty())
        return false;
    session->PostCommand(std::make_unique<CChangeInvestmentCommand>(shares, m_Country->GetTag()));
    return true;
}

CEconomySlider* CProductionSliders::FindSetting(int setting) const
{
    return FindSliderOfSetting(m_Sliders, setting);
}

const CEconomySlider* CProductionSliders::FindOwner(const CGuiObject* element) const
{
    return FindSliderOwner(m_Sliders, element);
}

// The inverse of FindSetting: position 0 of five is setting 4. A null or a slider of another list
// gives -1.
int CProductionSliders::GetSettingIndex(const CEconomySlider* slider) const
{
    for (std::size_t position = 0; position < m_Sliders.size(); ++position)
        if (m_Sliders[position].get() == slider)
            return static_cast<int>(m_Sliders.size() - 1 - position);
    return -1;
}
