// The technology screen's leadership sliders: building, placing and
// balancing them, and the shares they stand for.

#include "screens/technology/leadership_sliders.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/gui.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "maths/fixed_point.h"
#include "screens/production/economy_slider.h"
#include "screens/production/production_sliders.h"

#include <cmath>
#include <string>

namespace
{
// Half of a hundredth: a remainder smaller than this, either way, counts as fully divided and ends
// the pass.
constexpr float NEGLIGIBLE_REMAINDER = 0.005f;

// Gives (0, 0) without a GUI, for an unknown name, or for a type that is no position, so a missing
// entry only shifts the rows.
SGuiPoint FindLeadershipPosition(const CGui* gui, const char* name)
{
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    if (type == nullptr)
        return {};
    return {static_cast<std::int16_t>(type->GetPosition().m_X), static_cast<std::int16_t>(type->GetPosition().m_Y)};
}

// The raw value is in thousandths: 25500 becomes 25.5.
float ToShownTotal(const CCountry& country)
{
    return static_cast<float>(country.GetTotalLeadership().GetRaw()) / 1000.0f;
}
} // namespace

CLeadershipSliders::CLeadershipSliders(CInGameIdler& shell) : m_Shell(shell) {}

CLeadershipSliders::~CLeadershipSliders() = default;

void CLeadershipSliders::Rebuild(CCountry* country, CWindow* holder)
{
    // The holder lets go of the old rows' windows before the rows are destroyed, and the names
    // from "1" up are free again for the new ones.
    if (holder != nullptr)
        holder->ForgetAddedElements();
    m_Rows.clear();
    m_Country = country;
    m_Changed = false;
    if (country == nullptr)
        return;
    for (int setting = 0; setting < CCountry::LEADERSHIP_SLIDER_COUNT; ++setting)
    {
        auto row = std::make_unique<CEconomySlider>(false, m_Shell.GetGui(), m_Shell.GetRootWindow(), ROW_TYPE,
                                                    setting, country->GetLeadershipSlider(setting));
        if (holder != nullptr && row->GetWindow() != nullptr)
            holder->AddWindow(std::to_string(setting + 1), row->GetWindow());
        // Each row goes in at the front, so four settings end up as 3, 2, 1, 0. MakeShares relies
        // on this order when it turns the rows back.
        m_Rows.insert(m_Rows.begin(), std::move(row));
    }
}

void CLeadershipSliders::Place(SGuiPoint origin, bool keep)
{
    if (m_Country == nullptr)
        return;
    m_ShownTotal = ToShownTotal(*m_Country);
    const SGuiPoint start = FindLeadershipPosition(m_Shell.GetGui(), START_POSITION);
    const SGuiPoint step = FindLeadershipPosition(m_Shell.GetGui(), OFFSET_POSITION);
    // With origin (100, 50), start (10, 20) and step (0, 30) the rows stand at (110, 70), (110,
    // 100) and so on. A row without a window still takes up its step.
    int x = origin.m_X + start.m_X;
    int y = origin.m_Y + start.m_Y;
    for (const std::unique_ptr<CEconomySlider>& row : m_Rows)
    {
        CWindow* window = row->GetWindow();
        if (window != nullptr)
        {
            window->SetPosition({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
            window->Show();
        }
        row->SetTotal(m_ShownTotal);
        // With keep the rows are not reset from the country, so a division the player is still
        // changing is not thrown away.
        if (!keep)
        {
            if (window != nullptr)
                window->BringToFront();
            row->ResetFromCountry();
        }
        x += step.m_X;
        y += step.m_Y;
    }
}

void CLeadershipSliders::Hide()
{
    for (const std::unique_ptr<CEconomySlider>& row : m_Rows)
        if (CWindow* window = row->GetWindow())
            window->Hide();
}

void CLeadershipSliders::SetEnabled(bool enabled) const
{
    for (const std::unique_ptr<CEconomySlider>& row : m_Rows)
        if (CWindow* window = row->GetWindow())
            window->SetEnabled(enabled);
}

// Reads m_Country without a test, so it may run only after the caller has checked it, as Balance
// does.
void CLeadershipSliders::Rescale()
{
    const float total = ToShownTotal(*m_Country);
    // Comparing floats exactly is enough here: both come from the same conversion, so an unchanged
    // raw total gives an equal number.
    if (total == m_ShownTotal)
        return;
    m_ShownTotal = total;
    for (const std::unique_ptr<CEconomySlider>& row : m_Rows)
        row->SetTotal(m_ShownTotal);
}

void CLeadershipSliders::Balance()
{
    if (m_Country == nullptr || m_Rows.empty())
        return;
    Rescale();
    // A row may take less than its step, and the next pass spreads what is then left. The limit
    // ends the frame's work even when the rows cannot take up everything.
    for (int pass = 0; pass < MAX_PASSES; ++pass)
        if (!BalancePass())
            break;
}

bool CLeadershipSliders::BalancePass()
{
    // Ends as the maximum less all the values: a maximum of 20 with rows at 8, 5, 4 and 1 leaves
    // 2. It is negative when the rows hold too much, and the others must then give way.
    float remaining = m_Rows.front()->GetMaximum();
    int free = static_cast<int>(m_Rows.size());
    for (const std::unique_ptr<CEconomySlider>& row : m_Rows)
    {
        row->Update();
        row->LatchMoved();
        remaining -= row->GetValue();
        // Counts the rows that can share the remainder; one both locked and held is taken off
        // once.
        if (row->IsLocked() || row->IsHeld())
            --free;
        if (row->IsHeld())
            m_Changed = true;
    }
    // With no free row there is nothing to divide by, and false ends Balance's loop.
    if (free <= 0)
        return false;
    const float step = CProductionSliders::SpreadStep(remaining, free);
    for (const std::unique_ptr<CEconomySlider>& row : m_Rows)
    {
        // StepSlider's result is subtracted, not the step itself, so the remainder follows what
        // the row really took. A held row is passed over, as it would otherwise move under the
        // player's hand.
        if (remaining != 0.0f && !row->IsHeld())
            remaining -= CProductionSliders::StepSlider(*row, step);
        if (std::fabs(remaining) < NEGLIGIBLE_REMAINDER)
            break;
        row->ClearMoved();
    }
    return step != 0.0f;
}

std::vector<std::int64_t> CLeadershipSliders::MakeShares() const
{
    // Guards the division below. It covers the starting total of -1 before any Place, and written
    // as a negation it also catches a total that is not a number.
    if (!(m_ShownTotal > 0.0f))
        return {};
    std::vector<std::int64_t> shares;
    for (const std::unique_ptr<CEconomySlider>& row : m_Rows)
    {
        const float share = row->GetValue() / m_ShownTotal;
        const float scaled = share * static_cast<float>(CFixedPoint64::ONE);
        // The cast cuts towards zero, so half is added or taken off first to round to the nearest.
        // A row at 5 of a total of 20 gives a quarter of ONE. Inserting at the front undoes the
        // rows' reversed order.
        shares.insert(shares.begin(), static_cast<std::int64_t>(share >= 0.0f ? scaled + 0.5f : scaled - 0.5f));
    }
    return shares;
}

CEconomySlider* CLeadershipSliders::FindSetting(int setting) const
{
    return FindSliderOfSetting(m_Rows, setting);
}

const CEconomySlider* CLeadershipSliders::FindOwner(const CGuiObject* element) const
{
    return FindSliderOwner(m_Rows, element);
}
