// The goods keys and the message category keys.

#include "rules/goods_keys.h"

#include "persistence/keywords.h"
#include "text/localised_text.h"

namespace
{
// Turns goods and message category numbers into their texts, and texts back into numbers, by
// position in constant tables. A lookup by number checks the range first and gives an empty text
// or 0 outside it. A lookup by text compares exactly and falls back to a fixed number.
constexpr std::string_view GOODS_KEYS[GOODS_KEY_COUNT] = {
    "supplies", "fuel", "money", "oil", "metal", "energy", "raremat", "infra", "ic",
};

// Ends before infra and ic, which have no save token. Oil and raremat are saved as crude_oil and
// rare_materials, not under their keys above.
constexpr int GOODS_SAVE_TOKENS[GOODS_TRADED_COUNT] = {
    TOKEN_supplies, TOKEN_fuel, TOKEN_money, TOKEN_crude_oil, TOKEN_metal, TOKEN_energy, TOKEN_rare_materials,
};

constexpr std::string_view GOODS_TEXT_KEYS[GOODS_KEY_COUNT] = {
    "SUPPLIES_IRO", "FUEL_IRO", "MONEY_IRO", "CRUDE_OIL_IRO", "METAL_IRO",
    "ENERGY_IRO",   "RAREMAT_IRO", "INFRA_IRO", "IC_IRO",
};

constexpr std::string_view MESSAGE_CATEGORY_KEYS[MESSAGE_CATEGORY_COUNT] = {
    "cat_combat", "cat_diplomacy", "cat_units", "cat_province", "cat_events", "cat_other",
};
} // namespace

std::string_view GetGoodsKey(int goodsType)
{
    return goodsType >= 0 && goodsType < GOODS_KEY_COUNT ? GOODS_KEYS[goodsType] : std::string_view();
}

int GetGoodsCategoryByName(std::string_view key)
{
    // The fallback equals the number of "supplies", so the caller cannot tell an unknown key from
    // that one.
    for (int type = 0; type < GOODS_TRADED_COUNT; ++type)
        if (GOODS_KEYS[type] == key)
            return type;
    return GOODS_SUPPLIES;
}

int GetGoodsSaveToken(int goodsType)
{
    return goodsType >= 0 && goodsType < GOODS_TRADED_COUNT ? GOODS_SAVE_TOKENS[goodsType] : 0;
}

std::string_view GetGoodsTextKey(int goodsType)
{
    return goodsType >= 0 && goodsType < GOODS_KEY_COUNT ? GOODS_TEXT_KEYS[goodsType] : std::string_view();
}

std::string GetGoodsName(int goodsType)
{
    const std::string_view key = GetGoodsTextKey(goodsType);
    // An empty key means a number out of range, for which no text is looked up.
    return key.empty() ? std::string() : GetLocalisedText(std::string(key));
}

std::string_view GetMessageCategoryKey(int category)
{
    return category >= 0 && category < MESSAGE_CATEGORY_COUNT ? MESSAGE_CATEGORY_KEYS[category] : std::string_view();
}

int GetMessageCategoryFromKey(std::string_view key)
{
    for (int category = 0; category < MESSAGE_CATEGORY_COUNT; ++category)
        if (MESSAGE_CATEGORY_KEYS[category] == key)
            return category;
    return MESSAGE_CATEGORY_OTHER;
}
