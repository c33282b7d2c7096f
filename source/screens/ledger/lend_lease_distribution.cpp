// The production screen's lend-lease panel, its rows and its cancel prompt.

#include "screens/ledger/lend_lease_distribution.h"

#include "application/confirmations.h"
#include "application/in_game_idler.h"
#include "commands/distribution_commands.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/scroll_range.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "screens/production/economy_slider.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace lend_lease
{
namespace
{
// Runs the panel in which the player divides lend-lease among the countries receiving it. Show
// fills one row per recipient from the player country's state, Update keeps the sliders adding up
// to 100 percent and refreshes the IC figures, and PostDistribution sends the slider values to the
// session as a command. Between those steps the sliders themselves hold the player's choice.
// Cancelling a recipient goes through a prompt that posts its own command, so this code does not
// change the country directly.
constexpr double ALL = 100.0;
// In percent, like the slider values: a sum from about 99.995 to 100.005 counts as full, so small
// rounding differences do not set the sliders moving again.
constexpr double IGNORED_REMAINDER = 0.005;
constexpr double SMALLEST_STEP = 0.01;
} // namespace

// Shares the difference to 100 equally among the sliders that are not held. With one held at 50
// and two free at 30 the sum is 110, so each free one gives up 5 and the result is 50000, 25000,
// 25000. The result is in thousandths of a percent, in input order and with held sliders included;
// an empty result means that nothing has to change.
std::vector<std::int32_t> Balance(const std::vector<SSlider>& sliders)
{
    double sum = 0.0;
    std::vector<std::size_t> free;
    for (std::size_t i = 0; i < sliders.size(); ++i)
    {
        sum += sliders[i].m_Value;
        if (!sliders[i].m_Held)
            free.push_back(i);
    }
    double remainder = ALL - sum;
    if (free.empty() || std::fabs(remainder) <= IGNORED_REMAINDER)
        return {};
    // Stretches a remainder that is just above the ignored one to a full 0.01, keeping its sign.
    if (std::fabs(remainder) < SMALLEST_STEP)
        remainder = std::copysign(SMALLEST_STEP, remainder);
    std::vector<double> values;
    for (const SSlider& slider : sliders)
        values.push_back(slider.m_Value);
    // A slider at a bound takes what it can; the rest is shared again among
    // those that still can move.
    while (!free.empty() && std::fabs(remainder) > 1e-9)
    {
        // With 40 held and 5 and 85 free, the remainder is -30 and the increment -15. The 5 stops
        // at 0 and gives 5, the 85 drops to 70, and -10 is left. The next round has one free
        // slider, which drops to 60, and the sum is 100.
        const double increment = remainder / static_cast<double>(free.size());
        std::vector<std::size_t> stillFree;
        for (const std::size_t i : free)
        {
            const double wanted = values[i] + increment;
            const double taken = std::clamp(wanted, 0.0, ALL);
            remainder -= taken - values[i];
            values[i] = taken;
            // Exact comparison is right here, because clamp returns the wanted value unchanged
            // when it lies within the bounds.
            if (taken == wanted)
                stillFree.push_back(i);
        }
        // If no slider hit a bound, the whole remainder has been handed out. Otherwise at least
        // one slider leaves the free set in each round, so the loop ends even when the held values
        // alone exceed 100.
        if (stillFree.size() == free.size())
            break;
        free = std::move(stillFree);
    }
    std::vector<std::int32_t> result;
    // Each value is converted on its own, so the sum can miss 100000 slightly: three sliders at a
    // third give 3 * 33333 = 99999, which the next call ignores.
    for (const double value : values)
        result.push_back(std::clamp(ToThousandths(value), 0, ToThousandths(ALL)));
    return result;
}

// The IC given to lend-lease, in thousandths. Share and factor carry 15 fractional bits: a share
// of 0.25 is 8192, and with a factor of 1 (32768) the product shifted back is 8192, which makes
// 250 thousandths. A total IC of 200 then gives 50000, or 50 IC.
std::int64_t GetLendLeaseIC(const CCountry& country)
{
    const CDistributionSetting& setting = country.GetProductionSlider(0);
    const std::int64_t share = static_cast<std::int64_t>(
        static_cast<__int128>(setting.GetShare().GetRaw()) * setting.GetFactor().GetRaw() >> 15);
    const std::int64_t scaled = share * 1000;
    // Integer division cuts towards zero, so a negative remainder takes off one more to round
    // down: -1000 / 32768 is 0 and becomes -1.
    const std::int64_t thousandths = scaled / 32768 - (scaled % 32768 < 0 ? 1 : 0);
    return std::max<std::int64_t>(thousandths * country.GetTotalIC(), 0);
}

std::int64_t GetRowIC(double percent, std::int64_t lendLeaseIC)
{
    // Rounds the percentage to whole thousandths of the total, so 33.333 percent becomes 333. Of
    // 50000 that is 16650, or 16.65 IC.
    const auto part = static_cast<std::int64_t>(std::floor((percent / ALL + 0.0005) * 1000.0));
    return static_cast<std::int64_t>(static_cast<__int128>(part) * lendLeaseIC / 1000);
}

std::int32_t ToPercentThousandths(double percent)
{
    return std::clamp(ToThousandths(percent), 0, ToThousandths(ALL));
}
} // namespace lend_lease

CLendLeaseItem::CLendLeaseItem(CGui* gui, C3dObjectGroup* parent, const CCountryTag& recipient)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_Recipient(recipient)
{
}

// Null when the row has no window; callers test the result and pass over such a row.
CScrollbar* CLendLeaseItem::GetSlider() const
{
    return m_Window != nullptr ? m_Window->FindScrollbar("actual_slider") : nullptr;
}

CCancelLLPrompt::CCancelLLPrompt(const CCountryTag& recipient, CInGameIdler& shell)
    : COrvDialog(&shell, *shell.GetGui(), DIALOG_TYPE), m_Shell(shell), m_Recipient(recipient)
{
    SetDescription(GetLocalisedTextWithParameter("TARGET", "CANCEL_LL_PROMPT", m_Recipient.GetName()));
    CentreOnScreen(*this, *shell.GetGui());
}

void CCancelLLPrompt::Agree()
{
    // The player's tag is read when the prompt is accepted, not when it is opened. Without a
    // session no command is posted, but the dialog's own handling still runs.
    const CCountryTag giver = m_Shell.GetPlayerTag();
    if (CSession* session = m_Shell.GetSession())
        session->PostCommand(std::make_unique<CRemoveLendLeaseCommand>(
            giver.ToString().c_str(), giver.GetIndex(), m_Recipient.ToString().c_str(), m_Recipient.GetIndex()));
    COrvDialog::Agree();
}

CLendLeaseDistribution::CLendLeaseDistribution(CInGameIdler& shell, std::string windowType)
    : m_Shell(shell), m_WindowType(std::move(windowType)), m_CloseGlue(this), m_CancelGlue(this)
{
    // The handlers are set before BuildWindow attaches the close glue to a button.
    m_CloseGlue.m_OnClick = &CLendLeaseDistribution::Hide;
    m_CancelGlue.m_OnButtonClicked = &CLendLeaseDistribution::OnCancelButton;
    CGui* gui = m_Shell.GetGui();
    if (const CGuiType* type = gui != nullptr ? gui->FindType(m_WindowType) : nullptr)
        if (!type->GetSourceFile().empty())
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    BuildWindow();
}

// The glues registered as observers are members, so they have to be detached here, while they
// still exist.
CLendLeaseDistribution::~CLendLeaseDistribution()
{
    DestroyWindow();
}

// Leaves m_Window null when the type is unknown or the window cannot be created; the other methods
// then do nothing. The new window is hidden and has no rows until Show.
void CLendLeaseDistribution::BuildWindow()
{
    CGui* gui = m_Shell.GetGui();
    if (gui == nullptr || gui->FindType(m_WindowType) == nullptr)
        return;
    m_Window = gui->CreateWindowIn(m_WindowType, m_Shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    m_Window->Hide();
    if (auto* close = dynamic_cast<CButton*>(m_Window->FindButton("close")))
        close->AddObserver(&m_CloseGlue);
}

// The rows let go of their windows and buttons while the list holds them.
void CLendLeaseDistribution::DestroyWindow()
{
    if (m_Window == nullptr)
        return;
    if (CListBox* list = GetList())
        list->DeleteAllRows();
    if (auto* close = dynamic_cast<CButton*>(m_Window->FindButton("close")))
        close->RemoveObserver(&m_CloseGlue);
    m_Window->Hide();
    m_Window->Destroy();
    // Makes a second call harmless, as when the destructor runs after a reload that could not
    // build a window.
    m_Window = nullptr;
}

bool CLendLeaseDistribution::Reload()
{
    // The rebuilt panel stays hidden until the next Show, even if it was open before.
    Hide();
    DestroyWindow();
    BuildWindow();
    return true;
}

CListBox* CLendLeaseDistribution::GetList() const
{
    return m_Window != nullptr ? m_Window->FindListBox(LIST) : nullptr;
}

// Rows come back in list order, which lets Update match them with its sliders by index.
std::vector<CLendLeaseItem*> CLendLeaseDistribution::GetRows() const
{
    std::vector<CLendLeaseItem*> rows;
    if (CListBox* list = GetList())
        for (CStandardlistboxItem* option : list->GetOptions())
            if (auto* row = dynamic_cast<CLendLeaseItem*>(option))
                rows.push_back(row);
    return rows;
}

CCountry* CLendLeaseDistribution::GetPlayerCountry() const
{
    return m_Shell.GetPlayerTag().GetCountry();
}

void CLendLeaseDistribution::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->BringToFront();
    // Refilling takes the shares from the country again, so slider positions that were not posted
    // are replaced.
    FillList();
}

void CLendLeaseDistribution::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CLendLeaseDistribution::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void CLendLeaseDistribution::FillList()
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    // Deleting the rows loses their locks, so the locked recipients are noted first, by country
    // index because a recipient's position in the list may change.
    std::vector<int> locked;
    for (const CLendLeaseItem* row : GetRows())
        if (const CScrollbar* slider = row->GetSlider(); slider != nullptr && CEconomySlider::IsBarLocked(slider))
            locked.push_back(row->GetRecipient().GetIndex());
    list->DeleteAllRows();
    const CCountry* country = GetPlayerCountry();
    if (country == nullptr)
        return;
    const std::vector<SLendLeaseGiven> given = country->GetLendLeaseGiven();
    for (const SLendLeaseGiven& entry : given)
    {
        auto* row = new CLendLeaseItem(m_Shell.GetGui(), m_Shell.GetRootWindow(), entry.m_Target);
        list->AddRow(row, false);
        CWindow* window = row->GetWindow();
        if (window == nullptr)
            continue;
        SetElementText(*window, "country_name", entry.m_Target.GetName());
        if (CIcon* flag = window->FindIcon("flag"))
            flag->SetCountryIndex(entry.m_Target.GetIndex());
        if (CScrollbar* slider = row->GetSlider())
        {
            // The raw share is in thousandths of a percent: 25000 becomes 25.0 here and 25000
            // again on the slider.
            slider->SetValue(lend_lease::ToPercentThousandths(entry.m_Share.GetRaw() / 1000.0), true, true);
            if (std::find(locked.begin(), locked.end(), entry.m_Target.GetIndex()) != locked.end())
                slider->LockSlider();
        }
        // Left blank until Update calls ShowRowIC.
        SetElementText(*window, "actual_IC", "");
        // One glue serves all the cancel buttons; OnCancelButton works out which row was meant.
        if (auto* cancel = dynamic_cast<CButton*>(window->FindButton("cancel")))
            cancel->AddObserver(&m_CancelGlue);
    }
    list->Relayout();
}

void CLendLeaseDistribution::Update()
{
    CListBox* list = GetList();
    const CCountry* country = GetPlayerCountry();
    if (list == nullptr || country == nullptr)
        return;
    // The number of recipients has changed, so the rows are made anew and balancing waits for the
    // next call.
    if (list->GetRowCount() != static_cast<int>(country->GetLendLeaseGiven().size()))
    {
        Hide();
        Show();
        return;
    }
    const std::vector<CLendLeaseItem*> rows = GetRows();
    std::vector<lend_lease::SSlider> sliders;
    for (const CLendLeaseItem* row : rows)
    {
        CScrollbar* slider = row->GetSlider();
        if (slider == nullptr)
        {
            // A placeholder keeps the indexes in step with the rows. It counts as zero and held,
            // so Balance gives it no share.
            sliders.push_back({0.0, true});
            continue;
        }
        // A slider that was just moved is held for this pass, so the others make room for it;
        // later it is free again unless locked or still gripped. The mark is cleared here, so
        // HasChangedSliders has to be asked before this to see the move.
        const bool marked = slider->IsChanged();
        slider->ClearChanged();
        const bool held = marked || CEconomySlider::IsBarLocked(slider) || CEconomySlider::IsKnobHeld(slider);
        sliders.push_back({slider->GetValueThousandths() / 1000.0, held});
    }
    const std::vector<std::int32_t> balanced = lend_lease::Balance(sliders);
    // An empty result skips the loop. Held sliders are left out so that the player's own setting
    // is not written over.
    for (std::size_t i = 0; i < balanced.size() && i < rows.size(); ++i)
        if (CScrollbar* slider = rows[i]->GetSlider(); slider != nullptr && !sliders[i].m_Held)
            slider->SetValue(balanced[i], false, true);
    ShowRowIC(*country);
}

void CLendLeaseDistribution::ShowRowIC(const CCountry& country) const
{
    const std::int64_t total = lend_lease::GetLendLeaseIC(country);
    for (const CLendLeaseItem* row : GetRows())
    {
        const CScrollbar* slider = row->GetSlider();
        if (slider == nullptr || row->GetWindow() == nullptr)
            continue;
        // Worked out from the slider and not from the country's stored share, so the figure
        // follows a change before it is posted.
        const std::int64_t ic = lend_lease::GetRowIC(slider->GetValueThousandths() / 1000.0, total);
        SetElementText(*row->GetWindow(), "actual_IC",
                       ThousandthsToString(static_cast<std::int32_t>(std::clamp<std::int64_t>(ic, INT32_MIN,
                                                                                              INT32_MAX)),
                                           3));
    }
}

bool CLendLeaseDistribution::HasChangedSliders()
{
    if (GetList() == nullptr)
        return false;
    for (const CLendLeaseItem* row : GetRows())
        if (CScrollbar* slider = row->GetSlider())
        {
            const bool changed = slider->IsChanged();
            // Asking uses up the mark, so one move is reported once.
            slider->ClearChanged();
            if (changed)
                return true;
        }
    return false;
}

// Recipients and weights are filled together, so equal indexes belong to the same row. Weights are
// raw thousandths of a percent, the unit FillList reads the shares in.
void CLendLeaseDistribution::PostDistribution()
{
    if (GetList() == nullptr)
        return;
    std::vector<CCountryTag> recipients;
    std::vector<CFixedPoint> weights;
    for (const CLendLeaseItem* row : GetRows())
        if (const CScrollbar* slider = row->GetSlider())
        {
            recipients.push_back(row->GetRecipient());
            weights.push_back(
                CFixedPoint::FromRaw(lend_lease::ToPercentThousandths(slider->GetValueThousandths() / 1000.0)));
        }
    CSession* session = m_Shell.GetSession();
    if (recipients.empty() || recipients.size() != weights.size() || session == nullptr)
        return;
    auto command = std::make_unique<CChangeLendLeaseDistributionCommand>(m_Shell.GetPlayerTag());
    command->SetData(recipients, weights);
    session->PostCommand(std::move(command));
}

void CLendLeaseDistribution::OnCancelButton(CButton* button)
{
    // The row is found by asking which one contains the button, and its recipient is handed to the
    // prompt. Nothing is cancelled until the player agrees there.
    for (const CLendLeaseItem* row : GetRows())
        if (row->ContainsObject(button))
        {
            m_Shell.AddUpdateable(new CCancelLLPrompt(row->GetRecipient(), m_Shell));
            return;
        }
}
