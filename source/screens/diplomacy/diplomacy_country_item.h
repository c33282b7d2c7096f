#pragma once
// A row of the diplomacy screen's country list: the country's flag, name,
// the threat it poses to the player, and seven goods icons, white while the
// country's daily balance of the goods is positive and tinted otherwise.
// Pressing the flag or the row selects the country; the goods icons
// explain the balance (GetResourceTooltip).

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "screens/country_list_row.h"

class CDiplomacyView;
class CGuiObject;
class CIcon;
class CInGameIdler;

// The goods icons in the goods' order: supplies, fuel, money, crude oil,
// metal, energy, rare materials.
inline constexpr int DIPLOMACY_GOODS_COUNT = 7;
inline constexpr const char* DIPLOMACY_GOODS_ICONS[DIPLOMACY_GOODS_COUNT] = {
    "icon_supplies", "icon_fuel", "icon_money", "icon_oil", "icon_metal", "icon_energy", "icon_raremet"};

// The sentence of a goods balance in thousandths a day: "DIP_SURPLUS" from
// 0 up, else "DIP_NO_SURPLUS" with the size of the lack.
std::string DescribeGoodsBalance(const std::string& country, int goods, int balanceRaw);

class CDiplomacyCountryItem : public CCountryListRow
{
public:
    static constexpr const char* WINDOW_TYPE = "diplomatic_country_entry";
    static constexpr const char* FLAG = "country_icon";

    CDiplomacyCountryItem(CInGameIdler& shell, const CCountryTag& country, CDiplomacyView& view);
    ~CDiplomacyCountryItem() override;
    void DestroyWindow() override;
    void Show() override;

    // False, drawing nothing, once the country owns no province.
    bool RefreshResourceIcons() const;
    void OnCountryPressed();
    void OnBoxChanged(CCheckBox*) { OnCountryPressed(); }
    // Whether the element is one of the goods icons.
    bool OwnsElement(const CGuiObject* element) const;
    // The balance of the goods under the mouse; empty for any other element.
    STooltip GetResourceTooltip(const CGuiObject* element) const;
    CIcon* GetFlag() const { return m_Flag; }

private:
    void Detach();

    CDiplomacyView& m_View;
    CIcon* m_Flag = nullptr;
    CCheckBoxObserverGlue<CDiplomacyCountryItem> m_BoxGlue;
    CButtonObserverGlue<CDiplomacyCountryItem> m_FlagGlue;
};
