#pragma once
// The goods effects "supplies", "fuel", "money", "crude_oil", "metal",
// "energy" and "rare_materials": in a scope with a province they change that
// province (supplies, fuel and money its own stock, the raw materials its
// maximum production); in a scope without one, the stockpile of the scope's
// country (its exile pool while in exile). The amount is whole units; the
// sum saturates and may go below 0.

#include "script/effect_values.h"

class CGoodsPool;

class CPoolEffect : public CIntEffect
{
public:
    // The removal text for an amount of 0 or less, else the addition text;
    // VALUE is the signed whole amount, and the province form adds PROVINCE.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    // The goods type (GOODS_SUPPLIES .. GOODS_RAREMAT).
    int GetGoods() const { return m_Goods; }

protected:
    // key: the goods' part of the text keys ("SUPPLIES", "CRUDE_OIL", ...).
    CPoolEffect(int goods, const char* key);

private:
    // The pool changed in the scope; null for a province id outside the map.
    CGoodsPool* FindPool(const CEventScope& scope) const;

    int m_Goods;
    const char* m_Key;
};

class CSuppliesPoolEffect final : public CPoolEffect
{
public:
    CSuppliesPoolEffect();
};

class CFuelPoolEffect final : public CPoolEffect
{
public:
    CFuelPoolEffect();
};

class CMoneyPoolEffect final : public CPoolEffect
{
public:
    CMoneyPoolEffect();
};

class COilPoolEffect final : public CPoolEffect
{
public:
    COilPoolEffect();
};

class CMetalPoolEffect final : public CPoolEffect
{
public:
    CMetalPoolEffect();
};

class CEnergyPoolEffect final : public CPoolEffect
{
public:
    CEnergyPoolEffect();
};

class CRareMaterialsPoolEffect final : public CPoolEffect
{
public:
    CRareMaterialsPoolEffect();
};
