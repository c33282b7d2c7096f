#pragma once
// CLendLeaseDistribution: the production screen's lend-lease panel. One row
// per country the player's country gives lend-lease to, each with a slider
// for that country's percentage of the lend-lease output, the IC it stands
// for and a cancel button that asks first. The sliders always add up to 100
// per cent: the ones the player is not holding take up the difference. The
// panel posts nothing on its own: the production screen asks it, at most
// once a second, to post the percentages as one distribution command.

#include "application/orv_dialog.h"
#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "gui/reloadable.h"
#include "gui/tooltip.h"
#include "persistence/country_tag.h"

#include <cstdint>
#include <string>
#include <vector>

class CButton;
class CCountry;
class CInGameIdler;
class CListBox;
class CScrollbar;
class CWindow;

namespace lend_lease
{
// A slider as the balancing sees it: its percentage and whether the player
// holds it (pressed, locked or just moved).
struct SSlider
{
    double m_Value = 0.0;
    bool m_Held = false;
};
// The values in thousandths of a per cent after the free sliders took up
// what the sliders lack or exceed of 100; empty when nothing moves. Every
// free slider stays within 0 and 100, and what one cannot take goes to the
// others.
std::vector<std::int32_t> Balance(const std::vector<SSlider>& sliders);
// The thousandths of IC the lend-lease output amounts to: the lend-lease
// setting's share times its factor, times the total IC; never below 0.
std::int64_t GetLendLeaseIC(const CCountry& country);
// A row's IC at the percentage, in thousandths.
std::int64_t GetRowIC(double percent, std::int64_t lendLeaseIC);
// A percentage as the command takes it, within 0 and 100.
std::int32_t ToPercentThousandths(double percent);
} // namespace lend_lease

class CLendLeaseItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "lendlease_country_entry";

    CLendLeaseItem(CGui* gui, C3dObjectGroup* parent, const CCountryTag& recipient);

    const CCountryTag& GetRecipient() const { return m_Recipient; }
    CScrollbar* GetSlider() const;

private:
    CCountryTag m_Recipient;
};

// The question the cancel button asks: yes ends the lend-lease.
class CCancelLLPrompt : public COrvDialog
{
public:
    static constexpr const char* DIALOG_TYPE = "DefaultConfirm";

    CCancelLLPrompt(const CCountryTag& recipient, CInGameIdler& shell);

    void Agree() override;
    const CCountryTag& GetRecipient() const { return m_Recipient; }

private:
    CInGameIdler& m_Shell;
    CCountryTag m_Recipient;
};

class CLendLeaseDistribution : public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "lendlease_distribution_window";
    static constexpr const char* LIST = "country_list";

    CLendLeaseDistribution(CInGameIdler& shell, std::string windowType);
    ~CLendLeaseDistribution() override;
    CLendLeaseDistribution(const CLendLeaseDistribution&) = delete;
    CLendLeaseDistribution& operator=(const CLendLeaseDistribution&) = delete;

    bool Reload() override;
    // Shows the window with a row per recipient; locked sliders stay locked.
    void Show();
    void Hide();
    // Every frame while visible: a new list when lend-lease began or ended
    // elsewhere, the balancing and the IC texts.
    void Update();
    bool IsVisible() const;
    STooltip GetTooltip(const CGuiObject*) const { return {}; }
    // A slider was changed since the last call; the marks looked at are
    // cleared, up to the first one found.
    bool HasChangedSliders();
    void PostDistribution();
    void OnCancelButton(CButton* button);

    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetList() const;
    std::vector<CLendLeaseItem*> GetRows() const;

private:
    void BuildWindow();
    void DestroyWindow();
    void FillList();
    void ShowRowIC(const CCountry& country) const;
    CCountry* GetPlayerCountry() const;

    CInGameIdler& m_Shell;
    std::string m_WindowType;
    CWindow* m_Window = nullptr;
    CButtonObserverGlue<CLendLeaseDistribution> m_CloseGlue;
    CButtonObserverGlue<CLendLeaseDistribution> m_CancelGlue;
    CReloadDispatcher m_Reload;
};
