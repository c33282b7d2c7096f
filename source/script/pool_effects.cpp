// The goods pool effects.

#include "script/pool_effects.h"

#include "country/country.h"
#include "institutions/goods_pool.h"
#include "map/province.h"
#include "rules/goods_keys.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"

namespace
{
// Supplies, fuel and money are stocked in the province; the raw materials
// change what it can produce at most.
bool IsStockedGoods(int goods)
{
    return goods == GOODS_SUPPLIES || goods == GOODS_FUEL || goods == GOODS_MONEY;
}
} // namespace

CPoolEffect::CPoolEffect(int goods, const char* key) : m_Goods(goods), m_Key(key)
{
}

CGoodsPool* CPoolEffect::FindPool(const CEventScope& scope) const
{
    // The province is tested first, so a scope that carries both a province and a country changes
    // the province. An id that finds no province ends in null and does not fall back to the
    // country's stockpile.
    if (scope.GetProvince() != CEventScope::NO_PROVINCE)
    {
        CProvince* province = FindEffectProvince(scope.GetProvince());
        if (province == nullptr)
            return nullptr;
        // With the same scope, supplies go into the province's own pool while metal goes into its
        // maximum production.
        return IsStockedGoods(m_Goods) ? &province->GetPool() : &province->GetMaxProduction();
    }
    CCountry* country = GetScopeCountry(scope);
    return country != nullptr ? &country->GetPool() : nullptr;
}

std::string CPoolEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    // An amount of 0 is not a gain, so it takes the removal text.
    const bool gain = GetValue() > 0;
    std::string key = std::string(gain ? "ADD_" : "REMOVE_");
    const CProvince* province = nullptr;
    if (scope.GetProvince() != CEventScope::NO_PROVINCE)
    {
        province = FindEffectProvince(scope.GetProvince());
        if (province == nullptr)
            return std::string();
        key += "PROVINCE_";
    }
    // For crude oil gained in a province the key is "ADD_" + "PROVINCE_" + "CRUDE_OIL" +
    // "_EFFECT".
    CLocalisedText text(key + m_Key + "_EFFECT");
    // The value is held in thousandths, the raw form Execute hands to the pool, so 5000 is shown
    // as 5 and -5000 as -5.
    text.SetParameter("VALUE", GetValue() / 1000);
    if (province != nullptr)
        text.SetParameter("PROVINCE", province->GetName());
    return text.Format(GetCurrentTextFormat());
}

void CPoolEffect::Execute(CEventScope& scope, int) const
{
    // Without a pool the effect does nothing, which matches the empty description for a province
    // that is not found.
    if (CGoodsPool* pool = FindPool(scope))
        pool->AddRaw(m_Goods, GetValue());
}

CSuppliesPoolEffect::CSuppliesPoolEffect() : CPoolEffect(GOODS_SUPPLIES, "SUPPLIES")
{
}

CFuelPoolEffect::CFuelPoolEffect() : CPoolEffect(GOODS_FUEL, "FUEL")
{
}

CMoneyPoolEffect::CMoneyPoolEffect() : CPoolEffect(GOODS_MONEY, "MONEY")
{
}

COilPoolEffect::COilPoolEffect() : CPoolEffect(GOODS_OIL, "CRUDE_OIL")
{
}

CMetalPoolEffect::CMetalPoolEffect() : CPoolEffect(GOODS_METAL, "METAL")
{
}

CEnergyPoolEffect::CEnergyPoolEffect() : CPoolEffect(GOODS_ENERGY, "ENERGY")
{
}

CRareMaterialsPoolEffect::CRareMaterialsPoolEffect() : CPoolEffect(GOODS_RAREMAT, "RARE_MATERIALS")
{
}
