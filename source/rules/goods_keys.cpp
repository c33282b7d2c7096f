// The goods keys and the message category keys.

#include "rules/goods_keys.h"

namespace
{
constexpr std::string_view GOODS_KEYS[GOODS_KEY_COUNT] = {
    "supplies", "fuel", "money", "oil", "metal", "energy", "raremat", "infra", "ic",
};

constexpr std::string_view MESSAGE_CATEGORY_KEYS[MESSAGE_CATEGORY_COUNT] = {
    "cat_combat", "cat_diplomacy", "cat_units", "cat_province", "cat_events", "cat_other",
};
} // namespace

std::string_view GetGoodsKey(int goodsType)
{
    return goodsType >= 0 && goodsType < GOODS_KEY_COUNT ? GOODS_KEYS[goodsType] : std::string_view();
}

int GetGoodsTypeFromKey(std::string_view key)
{
    for (int type = 0; type < GOODS_TRADED_COUNT; ++type)
        if (GOODS_KEYS[type] == key)
            return type;
    return GOODS_SUPPLIES;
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
