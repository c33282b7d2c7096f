// The diplomacy screen's country rows.

#include "screens/diplomacy/diplomacy_country_item.h"

#include "application/in_game_idler.h"
#include "core/string_helpers.h"
#include "country/country.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "maths/fixed_point.h"
#include "rules/goods_keys.h"
#include "screens/country_list_order.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "text/localised_text.h"
#include "text/text_format.h"

namespace
{
// Builds a country's row, tints its goods icons by the daily balance and words the tooltip behind
// each icon. A change of the check box or a press of the flag reaches OnCountryPressed through the
// two glues, and from there the view selects the country. The tint and the tooltip both work on
// raw thousandths and share one numbering of the goods, the icon's position in
// DIPLOMACY_GOODS_ICONS. The widgets keep pointers to the row's glues, so Detach has to run while
// both still exist.
constexpr int GOODS_MONEY_INDEX = 2;

// The icons in the order the tooltip tests them, with their goods.
struct SGoodsIcon
{
    const char* m_Icon;
    int m_Goods;
};
// The number must match the icon's position in DIPLOMACY_GOODS_ICONS, since the tint goes by that
// position: icon_energy is 5 in both.
constexpr SGoodsIcon TOOLTIP_ICONS[] = {{"icon_energy", 5}, {"icon_raremet", 6}, {"icon_metal", 4},
                                        {"icon_oil", 3},    {"icon_supplies", 0}, {"icon_fuel", 1},
                                        {"icon_money", 2}};

// Money counts what comes in against what goes out; the other goods their
// balance.
int DailyFigure(const CCountry& country, int goods)
{
    // An income of 5000 and an expense of 7500 give -2500, a lack of 2.5 a day.
    if (goods == GOODS_MONEY_INDEX)
        return country.GetDailyIncome(goods).GetRaw() - country.GetDailyExpense(goods).GetRaw();
    return country.GetDailyBalance(goods).GetRaw();
}
} // namespace

std::string DescribeGoodsBalance(const std::string& country, int goods, int balanceRaw)
{
    // The sign picks the sentence and the figure is shown without it: -2500 gives "DIP_NO_SURPLUS"
    // with 2.5, while 0 counts as a surplus. Widening before the negation keeps the lowest int
    // from overflowing.
    const bool surplus = balanceRaw >= 0;
    const float value = static_cast<float>(surplus ? balanceRaw : -static_cast<std::int64_t>(balanceRaw)) / 1000.0f;
    CLocalisedText text(surplus ? "DIP_SURPLUS" : "DIP_NO_SURPLUS");
    text.SetParameter("NAME", country);
    text.SetParameter("RES", GetGoodsName(goods));
    text.SetParameter("VAL", FloatToString(value, 2));
    return text.Format(GetCurrentTextFormat());
}

CDiplomacyCountryItem::CDiplomacyCountryItem(CInGameIdler& shell, const CCountryTag& country, CDiplomacyView& view)
    : CCountryListRow(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE, country), m_View(view), m_BoxGlue(this),
      m_FlagGlue(this)
{
    // The handlers are set before the glues are attached, so a widget cannot call a glue that has
    // no target.
    m_BoxGlue.m_OnChanged = &CDiplomacyCountryItem::OnBoxChanged;
    m_FlagGlue.m_OnClick = &CDiplomacyCountryItem::OnCountryPressed;
    if (m_Window == nullptr)
        return;
    if (CCheckBox* box = GetCheckBox())
        box->AddObserver(&m_BoxGlue);
    m_Flag = m_Window->FindIcon(FLAG);
    if (m_Flag != nullptr)
    {
        m_Flag->SetCountryIndex(country.GetIndex());
        m_Flag->AddObserver(&m_FlagGlue);
    }
    SetElementText(*m_Window, "name", country.GetName());
    SetElementText(*m_Window, "threat", ThousandthsToString(GetThreatTowards(shell.GetPlayerTag(), country), 1));
    RefreshResourceIcons();
}

CDiplomacyCountryItem::~CDiplomacyCountryItem()
{
    // The glues are members and die before the base destructor runs, so the widgets must let go of
    // them now.
    Detach();
}

void CDiplomacyCountryItem::DestroyWindow()
{
    Detach();
    CCountryListRow::DestroyWindow();
}

void CDiplomacyCountryItem::Detach()
{
    if (CCheckBox* box = GetCheckBox())
        box->RemoveObserver(&m_BoxGlue);
    if (m_Flag != nullptr)
        m_Flag->RemoveObserver(&m_FlagGlue);
    // Cleared so that a second Detach, from the destructor after DestroyWindow, does not touch a
    // flag that went with the window.
    m_Flag = nullptr;
}

void CDiplomacyCountryItem::Show()
{
    CCountryListRow::Show();
    RefreshResourceIcons();
}

bool CDiplomacyCountryItem::RefreshResourceIcons() const
{
    // The result tells whether the country still exists, not whether anything was drawn: a row
    // without a window returns true for a living country.
    const CCountry* country = GetCountry().GetCountry();
    if (country == nullptr || !country->Exists())
        return false;
    if (m_Window == nullptr)
        return true;
    // The loop counter serves both as the goods index and as the icon's position. A balance of
    // exactly 0 is tinted like a lack.
    for (int goods = 0; goods < DIPLOMACY_GOODS_COUNT; ++goods)
        if (CIcon* icon = m_Window->FindIcon(DIPLOMACY_GOODS_ICONS[goods]))
            icon->SetColour(country->GetDailyBalance(goods).GetRaw() > 0 ? CColor(1.0f, 1.0f, 1.0f, 1.0f)
                                                                          : CColor(1.0f, 0.5f, 0.5f, 1.0f));
    return true;
}

void CDiplomacyCountryItem::OnCountryPressed()
{
    Select();
    MarkChosen();
    m_View.SelectCountry(GetCountry());
}

bool CDiplomacyCountryItem::OwnsElement(const CGuiObject* element) const
{
    // Without the null test, a null element would match a goods icon that the window lacks.
    if (m_Window == nullptr || element == nullptr)
        return false;
    for (const char* name : DIPLOMACY_GOODS_ICONS)
        if (m_Window->FindIcon(name) == element)
            return true;
    return false;
}

STooltip CDiplomacyCountryItem::GetResourceTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CCountry* country = GetCountry().GetCountry();
    if (m_Window == nullptr || element == nullptr || country == nullptr)
        return tooltip;
    for (const SGoodsIcon& icon : TOOLTIP_ICONS)
        if (m_Window->FindIcon(icon.m_Icon) == element)
        {
            // Only the first text is filled; the figure comes from DailyFigure, so money is income
            // less expense here.
            tooltip.m_Texts[0] =
                DescribeGoodsBalance(GetCountry().GetName(), icon.m_Goods, DailyFigure(*country, icon.m_Goods));
            break;
        }
    return tooltip;
}
