#pragma once
// The short texts that name the goods of the economy and the categories of
// the player's messages in element names, files and messages. A text's
// position in its table is the number the game uses.

#include <string>
#include <string_view>

enum EGoodsType : int
{
    GOODS_SUPPLIES = 0,
    GOODS_FUEL,
    GOODS_MONEY,
    GOODS_OIL,
    GOODS_METAL,
    GOODS_ENERGY,
    GOODS_RAREMAT,
    // The goods countries produce, stock and trade end here; the two keys
    // after them serve displays that also show infrastructure and IC.
    GOODS_TRADED_COUNT,  // 7
    GOODS_INFRA = GOODS_TRADED_COUNT,
    GOODS_IC,
    GOODS_KEY_COUNT  // 9
};

enum EMessageCategory : int
{
    MESSAGE_CATEGORY_COMBAT = 0,
    MESSAGE_CATEGORY_DIPLOMACY,
    MESSAGE_CATEGORY_UNITS,
    MESSAGE_CATEGORY_PROVINCE,
    MESSAGE_CATEGORY_EVENTS,
    MESSAGE_CATEGORY_OTHER,
    MESSAGE_CATEGORY_COUNT  // 6
};

// "supplies" ... "raremat", "infra", "ic"; the empty text outside 0 to 8.
std::string_view GetGoodsKey(int goodsType);
// The first of the seven traded goods whose key equals the text exactly
// (case-sensitive); 0 ("supplies") for any other text, "infra" and "ic" too.
int GetGoodsCategoryByName(std::string_view key);
// The key of a traded goods in saved data ("supplies", "fuel", "money",
// "crude_oil", "metal", "energy", "rare_materials") as its keyword token; 0
// outside 0 to 6.
int GetGoodsSaveToken(int goodsType);
// The localisation key that names a goods in texts ("SUPPLIES_IRO" ...
// "IC_IRO"); the empty text outside 0 to 8.
std::string_view GetGoodsTextKey(int goodsType);
// The rendered text of that key; the empty text outside 0 to 8.
std::string GetGoodsName(int goodsType);

// "cat_combat" ... "cat_other"; the empty text outside 0 to 5.
std::string_view GetMessageCategoryKey(int category);
// The category whose key equals the text exactly; 5 ("cat_other") otherwise.
int GetMessageCategoryFromKey(std::string_view key);
