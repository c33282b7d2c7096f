// The rows of the production screen's need, convoy and trade lists, the
// convoy details and settings panels beside the screen, the convoy creation
// window with its port rows, their sprites and their texts.

#include "worldgen/production_lists_writer.h"

#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"

namespace
{
using namespace gui_block;

// Builds the parts of the production screen that repeat or open beside it, as a list of gui types,
// a list of sprites and a list of texts. BuildProductionListTypes gathers the rows, the three
// convoy windows and one icon type per traded goods. The goods tables below feed both the layouts
// and GetProductionListSprites, so an icon and its sprite get the same name from one key. The
// three public functions share no changing state and can be called in any order.
constexpr const char* BUTTON_SPRITE = "GFX_menubar_button";
constexpr const char* SMALL_BUTTON_SPRITE = "GFX_prod_queue_button";
// The goods keys of the trade icons, in goods order.
constexpr const char* TRADE_GOODS[] = {"supplies", "fuel", "money", "oil", "metal", "energy", "raremat"};
// Runs parallel to TRADE_GOODS: the fourth colour belongs to the fourth key, "oil". Both need the
// same length, because the loop that reads them is bounded by the keys alone. Goods that also have
// a cargo icon use the same colour there.
constexpr std::uint32_t TRADE_COLOURS[] = {0xFF8C8C50, 0xFF6C4C2C, 0xFFC0A030, 0xFF303030,
                                           0xFF8090A0, 0xFFC0C040, 0xFF80508C};
// The convoy row's cargo icons, each with its colour.
constexpr std::pair<const char*, std::uint32_t> MINI_ICONS[] = {
    {"oil", 0xFF303030}, {"metal", 0xFF8090A0},    {"energy", 0xFFC0C040},
    {"raremat", 0xFF80508C}, {"fuel", 0xFF6C4C2C}, {"supplies", 0xFF8C8C50},
};
// The convoy details' goods: check box and amount, top to bottom.
constexpr std::pair<const char*, const char*> DETAIL_GOODS[] = {
    {"ship_fuel", "fuel_value"},       {"ship_supplies", "supplies_value"}, {"ship_oil", "oil_value"},
    {"ship_raremat", "raremat_value"}, {"ship_metal", "metal_value"},       {"ship_energy", "energy_value"},
};

// The two boxes run from x = 190 to 350 and from 360 to 520. They are written without fixed
// contents; each is 32 pixels high, enough for a 28 pixel trade icon set 2 pixels in.
CGuiBlock TradeItemRow()
{
    CGuiBlock row = Row("production_trade_item", 570, 36);
    row.Add(TextBox("name", 4, 10, 180, 14, "PROD_EMPTY"));
    row.Add(CGuiBlock("OverlappingElementsBoxType", "sales_box")
                .At(190, 2)
                .Size(160, 32)
                .Plain("format", "left")
                .Plain("spacing", "2.0"));
    row.Add(CGuiBlock("OverlappingElementsBoxType", "purchase_box")
                .At(360, 2)
                .Size(160, 32)
                .Plain("format", "left")
                .Plain("spacing", "2.0"));
    // Shares the sales box's corner, so the mark for a suspended trade lies over the start of that
    // box.
    row.Add(Icon("inactive_icon", "GFX_trade_inactive", 190, 2));
    row.Add(LabelledButton("cancel", SMALL_BUTTON_SPRITE, 534, 10, 16, 16, "PROD_CANCEL_MARK"));
    return row;
}

// The build button starts at x = 210, after the 200 pixel texts, and ends at 266 in the 270 pixel
// row.
CGuiBlock NeedRow()
{
    CGuiBlock row = Row("ai_need_entry", 270, 40);
    row.Add(Text("name", 4, 2, 200, 14, "PROD_EMPTY"));
    row.Add(TextBox("needs", 4, 20, 200, 14, "PROD_EMPTY"));
    row.Add(LabelledButton("build", BUTTON_SPRITE, 210, 8, 56, 20, "PROD_NEED_BUILD"));
    return row;
}

// The upper line holds the name and the convoy count, the lower one the lend-lease text, the cargo
// icons and the select button.
CGuiBlock ConvoyRow()
{
    CGuiBlock row = Row("convoy_entry", 270, 40);
    row.Add(Text("convoy_name", 4, 2, 190, 14, "PROD_EMPTY"));
    row.Add(Text("num_convoys", 198, 2, 64, 14, "PROD_EMPTY"));
    row.Add(Text("lend_lease", 4, 20, 110, 14, "PROD_EMPTY"));
    int x = 118;
    // Every cargo icon is placed, whatever the convoy carries. They are 12 pixels wide and 14
    // apart, from x = 118 to 188, so the last ends at 200, well before the button at 240. The
    // colours matter only for the sprites.
    for (const auto& [goods, colour] : MINI_ICONS)
    {
        row.Add(Icon(std::string("icon_") + goods + "_mini", std::string("GFX_icon_") + goods + "_mini", x, 22));
        x += 14;
    }
    row.Add(LabelledButton("select", SMALL_BUTTON_SPRITE, 240, 20, 24, 16, "PROD_CONVOY_SELECT"));
    return row;
}

// From top to bottom: the two ports, the ship counts with their minus and plus buttons, two status
// lines, then the goods. The goods rows set where the cancel button goes, so the window's height
// has to allow for them.
CGuiBlock DetailsWindow()
{
    CGuiBlock window = Window("convoy_details", 400, 120, 360, 330);
    window.Add(Text("convoy_details_title", 12, 10, 220, 16, "PROD_CONVOY_DETAILS", LABEL_FONT));
    window.Add(LabelledButton("close", BUTTON_SPRITE, 260, 8, 90, 20, "PROD_CLOSE"));
    window.Add(Text("from_name", 12, 36, 160, 14, "PROD_EMPTY"));
    window.Add(Text("to_name", 180, 36, 160, 14, "PROD_EMPTY"));
    window.Add(Text("transports_label", 12, 60, 100, 14, "PROD_TRANSPORTS"));
    // The minus button, number and plus button stand at x = 120, 140 and 204, with 4 pixels
    // between them; the escorts row below repeats these places.
    window.Add(LabelledButton("transports_minus", SMALL_BUTTON_SPRITE, 120, 58, 16, 16, "PROD_MINUS_MARK"));
    window.Add(Text("transports_value", 140, 60, 60, 14, "PROD_EMPTY", SMALL_FONT, "centre"));
    window.Add(LabelledButton("transports_plus", SMALL_BUTTON_SPRITE, 204, 58, 16, 16, "PROD_PLUS_MARK"));
    window.Add(Text("escorts_label", 12, 82, 100, 14, "PROD_ESCORTS"));
    window.Add(LabelledButton("escorts_minus", SMALL_BUTTON_SPRITE, 120, 80, 16, 16, "PROD_MINUS_MARK"));
    window.Add(Text("escorts_value", 140, 82, 60, 14, "PROD_EMPTY", SMALL_FONT, "centre"));
    window.Add(LabelledButton("escorts_plus", SMALL_BUTTON_SPRITE, 204, 80, 16, 16, "PROD_PLUS_MARK"));
    window.Add(Text("convoys_running", 12, 106, 330, 14, "PROD_EMPTY"));
    window.Add(Text("convoys_available", 12, 124, 330, 14, "PROD_EMPTY"));
    int y = 148;
    for (const auto& [box, value] : DETAIL_GOODS)
    {
        // Drops the five letters of "ship_", so "ship_raremat" gives "raremat" and the key
        // "PROD_CONVOY_GOODS_raremat". A box name without that prefix would lose its own first
        // letters, and its label would find no text row.
        const std::string goods = std::string(box).substr(5);
        window.Add(LabelledCheckBox(box, 12, y, 160, "PROD_CONVOY_GOODS_" + goods));
        window.Add(Text(value, 180, y + 3, 80, 14, "PROD_EMPTY"));
        y += 22;
    }
    // Six goods, 22 pixels each, bring y from 148 to 280. The button then stands at 286 and ends
    // at 306 in the 330 pixel window, so one more goods row would still fit, but only just.
    window.Add(LabelledButton("cancel", BUTTON_SPRITE, 12, y + 6, 150, 20, "PROD_CANCEL_CONVOY"));
    return window;
}

// Opens at the same place as the details window, 400 by 120, so the two would cover each other if
// shown together.
CGuiBlock SettingsWindow()
{
    CGuiBlock window = Window("convoy_settings", 400, 120, 320, 190);
    window.Add(Text("convoy_settings_title", 12, 10, 200, 16, "PROD_CONVOY_SETTINGS", LABEL_FONT));
    window.Add(LabelledButton("close", BUTTON_SPRITE, 220, 8, 90, 20, "PROD_CLOSE"));
    window.Add(LabelledCheckBox("auto_supply", 12, 40, 290, "PROD_AUTO_SUPPLY"));
    window.Add(LabelledCheckBox("auto_resource", 12, 64, 290, "PROD_AUTO_RESOURCE"));
    window.Add(LabelledCheckBox("auto_maintain", 12, 88, 290, "PROD_AUTO_MAINTAIN"));
    window.Add(LabelledButton("create_supply", BUTTON_SPRITE, 12, 124, 140, 24, "PROD_CREATE_SUPPLY"));
    window.Add(LabelledButton("create_resource", BUTTON_SPRITE, 164, 124, 140, 24, "PROD_CREATE_RESOURCE"));
    return window;
}

// One window serves for picking either port: the title starts as the origin's, and the texts also
// hold CDW_DESTINATION for the other end. The ports themselves come as "convoy_province_entry"
// rows.
CGuiBlock CreationWindow()
{
    CGuiBlock window = Window("convoy_creation_window", 730, 120, 260, 330);
    window.Add(Text("title", 12, 10, 236, 16, "CDW_ORIGIN", LABEL_FONT));
    window.Add(List("list", 10, 36, 240, 250));
    // Centred: (260 - 90) / 2 = 85. It is called "cancel" although its label is the common close
    // text.
    window.Add(LabelledButton("cancel", BUTTON_SPRITE, 85, 296, 90, 20, "PROD_CLOSE"));
    return window;
}

// At 220 pixels the row leaves 20 of the list's 240 free.
CGuiBlock ProvinceRow()
{
    CGuiBlock row = Row("convoy_province_entry", 220, 24);
    row.Add(Text("name", 4, 5, 160, 14, "PROD_EMPTY"));
    row.Add(LabelledButton("select", SMALL_BUTTON_SPRITE, 190, 4, 24, 16, "PROD_CONVOY_SELECT"));
    return row;
}
} // namespace

// Returns eight rows and windows, followed by seven trade icons. The icons are types of their own,
// for example "oil_trade_icon", rather than children of a row.
std::vector<CGuiBlock> BuildProductionListTypes()
{
    std::vector<CGuiBlock> types = {TradeItemRow(), Row("production_trade_goods", 32, 32),
                                    NeedRow(),      ConvoyRow(),
                                    DetailsWindow(), SettingsWindow(),
                                    CreationWindow(), ProvinceRow()};
    // Offset 2, 2 centres the 28 pixel picture in the 32 pixel "production_trade_goods" cell.
    for (const char* goods : TRADE_GOODS)
        types.push_back(Icon(std::string(goods) + "_trade_icon", std::string("GFX_trade_") + goods, 2, 2));
    return types;
}

// Makes fourteen sprites: the suspended mark, seven trade icons and six cargo icons. The names are
// put together exactly as in the layouts; changing a prefix or suffix in one place only would
// break the link.
std::vector<SGuiSprite> GetProductionListSprites()
{
    std::vector<SGuiSprite> sprites = {{"GFX_trade_inactive", "trade_inactive.tga", 1, 28, 28, 0xC0B03030}};
    // Counts by index because each step reads the key and its colour from two separate arrays.
    for (std::size_t goods = 0; goods < std::size(TRADE_GOODS); ++goods)
        sprites.push_back({std::string("GFX_trade_") + TRADE_GOODS[goods], std::string("trade_") + TRADE_GOODS[goods] + ".tga",
                           1, 28, 28, TRADE_COLOURS[goods]});
    for (const auto& [goods, colour] : MINI_ICONS)
        sprites.push_back({std::string("GFX_icon_") + goods + "_mini", std::string("icon_") + goods + "_mini.tga", 1,
                           12, 12, colour});
    return sprites;
}

// Each goods key in DETAIL_GOODS needs a PROD_CONVOY_GOODS_ row here, spelled in the same lower
// case. The names between dollar signs are filled in later, so a new wording may move them but not
// rename them.
std::vector<SLocalisationRow> GetProductionListTextRows()
{
    return {
        {"PROD_NEED_BUILD", "Build"},
        {"PROD_CONVOY_SELECT", ">"},
        {"PROD_CONVOY_DETAILS", "Convoy"},
        {"PROD_CLOSE", "Close"},
        {"PROD_PLUS_MARK", "+"},
        {"PROD_MINUS_MARK", "-"},
        {"PROD_CONVOY_GOODS_fuel", "Fuel"},
        {"PROD_CONVOY_GOODS_supplies", "Supplies"},
        {"PROD_CONVOY_GOODS_oil", "Crude oil"},
        {"PROD_CONVOY_GOODS_raremat", "Rare materials"},
        {"PROD_CONVOY_GOODS_metal", "Metal"},
        {"PROD_CONVOY_GOODS_energy", "Energy"},
        {"PROD_CANCEL_CONVOY", "Dissolve convoy"},
        {"PROD_AUTO_SUPPLY", "Run supply convoys automatically"},
        {"PROD_AUTO_RESOURCE", "Run resource convoys automatically"},
        {"PROD_AUTO_MAINTAIN", "Man convoys automatically"},
        {"PROD_CREATE_SUPPLY", "New supply convoy"},
        {"PROD_CREATE_RESOURCE", "New resource convoy"},
        {"TRADE_IS_INACTIVE", "This trade is suspended."},
        {"PW_EXPORTING", "We send $COUNTRY$ $NUM$ $TYPE$ a day."},
        {"PW_IMPORTING", "$COUNTRY$ sends us $NUM$ $TYPE$ a day."},
        {"LEND_LEASE_CONVOYED_TO", "Lend-lease from $COUNTRY$"},
        {"LEND_LEASE_CONVOYED_FROM", "Lend-lease to $COUNTRY$"},
        {"LEND_LEASE_CONVOY_DESC", "Lend-lease convoy from $TO$ to $FROM$"},
        {"LL_CONVOY_EFF_DESC", "Lend-lease efficiency: $PERC$%"},
        {"LL_CONVOY_EFF_LOW_DESC", "Full efficiency again in $DAYS$ days"},
        {"LEND_LEASE_CONVOY_OWNER_DESC", "$COUNTRY$ runs this convoy."},
        {"NO_CONVOY_SHIP", "Carries nothing today."},
        {"CONV_EFF_IRO", "Efficiency: $EFF$%"},
        {"CONVOYS_RUNNING", "Convoys running: $ACTIVE$ of $TOTAL$"},
        {"CONVOYS_AVAIL", "Free: $TRA$ transports, $ESC$ escorts"},
        {"CDW_ORIGIN", "Pick the port of origin"},
        {"CDW_DESTINATION", "Pick the port of destination"},
        {"NUKE_PRODUCTION", "We make $AMOUNT$ nuclear material a day."},
        {"NO_NUKE_PRODUCTION", "We make no nuclear material."},
        {"LEDGER_ESCORTS", "Escorts guard our convoys."},
        {"NEED", "Needs"},
        {"STRAT_DET_RES_TT", "$NAME$$FROM$\n$EFFECT$"},
    };
}
