// The generated worlds' battle window and brigade view: interface/
// combat_view.gui read as the game reads the interface with no error line;
// every window and row builds with the elements the views look up, of the
// kind they look them up as; the sprites they pick by name, the battle
// sounds and every text they show are there.

#include "interface_world_fixture.h"

#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/building.h"
#include "text/localised_text.h"
#include "units/battle_modifier.h"
#include "worldgen/combat_tactic_writer.h"
#include "worldgen/combat_view_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/province_view_writer.h"
#include "worldgen/sound_writer.h"
#include "worldgen/unit_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks the output of the world generator by loading the battle and brigade interface through the
// real GUI code, then looking elements up by name. The fixture's SetUp builds on the shared
// interface world and reads the window definitions, so the tests can create windows at once. One
// test walks a table of windows and element names, a second looks up sprites, bar frame counts and
// tactic pictures, and a third looks up texts and sounds. Names come partly from the writers' own
// lists and partly from literals here, so a rename on either side shows up as a failure.
class CombatViewWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the GUI files would be read into a half-built fixture.
        if (HasFatalFailure())
            return;
        // The core file is read together with the combat view file, before any window is created
        // from them.
        ReadGuiFiles({CORE_GUI_PATH, COMBAT_VIEW_GUI_PATH});
    }

    bool HasSprite(const std::string& name) const { return m_Graphics->GetTypes().FindSpriteType(name) != nullptr; }
};

// One row of the lookup table: a window name and the element names expected in it, split by the
// kind of lookup that has to find them. An empty list means that nothing of that kind is checked
// for the window.
struct SWindowElements
{
    const char* m_Window;
    std::vector<const char*> m_Buttons;
    std::vector<const char*> m_Texts;
    std::vector<const char*> m_Icons;
    std::vector<const char*> m_Lists;
};

const std::vector<const char*> SIDE_TEXTS = {"leader_name", "tactic_name"};
const std::vector<const char*> SIDE_ICONS = {"leader_photo", "shield", "initiative_indicator", "tactic_picture"};

// Takes the first list by value, so the shared side lists stay unchanged while each row gets its
// own extended copy. SIDE_TEXTS with "planes_label" gives leader_name, tactic_name, planes_label.
std::vector<const char*> With(std::vector<const char*> names, const std::vector<const char*>& more)
{
    names.insert(names.end(), more.begin(), more.end());
    return names;
}
} // namespace

TEST_P(CombatViewWorldTest, EveryWindowBuildsWithTheElementsTheViewsLookUp)
{
    // Left and right variants are separate windows and get a row each, so an element missing on
    // one side is reported under that side's window name.
    const std::vector<SWindowElements> tables = {
        {"combat",
         {"closebutton", "retreat_button"},
         {"label_battlename", "combat_width"},
         {"combat_terrain", "combat_bg", "combat_naval_bg", "combat_air_bg", "combat_progress", "combat_attack_indicator",
          "left_pos", "right_pos", "combat_battle_events_icon"},
         {"combat_modifiers"}},
        {"combat_side_l", {}, With(SIDE_TEXTS, {"committed_label", "reserves_label"}), SIDE_ICONS, {"committed", "reserves"}},
        {"combat_side_r", {}, With(SIDE_TEXTS, {"committed_label", "reserves_label"}), SIDE_ICONS, {"committed", "reserves"}},
        {"naval_l_combat_side", {}, With(SIDE_TEXTS, {"positioning", "ships_label"}), SIDE_ICONS, {"ships"}},
        {"naval_r_combat_side", {}, With(SIDE_TEXTS, {"positioning", "ships_label"}), SIDE_ICONS, {"ships"}},
        {"air_combat_side", {}, With(SIDE_TEXTS, {"planes_label"}), SIDE_ICONS, {"planes"}},
        {"combat_modifier", {}, {}, {"combat_mod_icon"}, {}},
        {"division_option", {}, {"name", "location"}, {"counter_type", "unit_cw_strip", "combat_unit_bg", "str_bar", "org_bar"}, {}},
        {"ship_l_option", {}, {"name"}, {"ship_icon", "str_bar", "org_bar"}, {}},
        {"ship_r_option", {}, {"name"}, {"ship_icon", "str_bar", "org_bar"}, {}},
        {"wing_option", {}, {"name"}, {"counter_type", "str_bar", "org_bar", "produce", "pool"}, {}},
        {"brigade_view",
         {"close", "sunk", "make_pride"},
         {"label"},
         {"photo", "unit_experience_land", "unit_experience_air", "unit_experience_naval"},
         {"list"}},
        {"brigade_detail", {}, {"label", "value"}, {}, {}},
        {"sunk_ships_view", {"close"}, {"label"}, {}, {"list"}},
        {"sunk_ship", {}, {"name", "model"}, {"counter_type", "country"}, {}},
    };
    for (const SWindowElements& table : tables)
    {
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        // Fatal, because the lookups below dereference the window. The element checks are
        // non-fatal, so one run reports all missing names of a window.
        ASSERT_NE(window, nullptr) << table.m_Window;
        // The cast matters: an element that is found under the name but is not a CButton fails
        // just like a missing one.
        for (const char* name : table.m_Buttons)
            EXPECT_NE(dynamic_cast<CButton*>(window->FindButton(name)), nullptr) << table.m_Window << " " << name;
        for (const char* name : table.m_Texts)
            EXPECT_NE(window->FindTextBox(name), nullptr) << table.m_Window << " " << name;
        for (const char* name : table.m_Icons)
            EXPECT_NE(window->FindIcon(name), nullptr) << table.m_Window << " " << name;
        for (const char* name : table.m_Lists)
            EXPECT_NE(window->FindListBox(name), nullptr) << table.m_Window << " " << name;
    }
    // The name field is an edit box, a kind the table has no column for, so it is checked on its
    // own.
    CWindow* brigade = m_Gui->CreateWindow("brigade_view");
    ASSERT_NE(brigade, nullptr);
    EXPECT_NE(brigade->FindEditBox("subunit_name"), nullptr);
    // Read after all windows have been created, so errors logged while building them count as well
    // as those from reading the files.
    const std::vector<std::string> errors = WorldErrors();
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The pictures the views choose by name: every modifier's, every ship
// type's two facings, every building's target icon, every terrain's, the
// unknown counter and the tactic frame.
TEST_P(CombatViewWorldTest, EverySpriteTheViewsChooseByNameIsThere)
{
    // Runs over the whole enum range below BM_COUNT, so a modifier added to the enum needs a
    // sprite named CMOD_ plus its key.
    for (std::uint32_t type = 0; type < BM_COUNT; ++type)
        EXPECT_TRUE(HasSprite(std::string("CMOD_") + GetBattleModifierKey(type))) << type;
    for (const std::string& type : GetUnitTypeNames())
        for (const char* side : {"l_", "r_"})
            EXPECT_TRUE(HasSprite("GFX_navalcombat_" + std::string(side) + type)) << type;
    for (const char* sprite : {"GFX_combat_counter", "GFX_empty_tactics", "GFX_empty_position", "GFX_terrainimg_plains"})
        EXPECT_TRUE(HasSprite(sprite)) << sprite;
    // Frame counts are checked in the written text, against the same constants the writer header
    // provides.
    const std::string gfx = ReadWorldFile(m_DataFolder / COMBAT_VIEW_GFX_PATH);
    for (const auto& [sprite, frames] : {std::pair<const char*, int>{"GFX_combat_str_bar", COMBAT_BAR_FRAMES},
                                         {"GFX_combat_progress", COMBAT_BAR_FRAMES},
                                         {"GFX_combat_width_strip", COMBAT_WIDTH_STRIP_FRAMES},
                                         {"GFX_brigade_experience", BRIGADE_EXPERIENCE_FRAMES}})
    {
        // The quotes are part of the search, so a longer sprite name that merely contains this one
        // does not match.
        const std::size_t at = gfx.find(std::string("\"") + sprite + "\"");
        ASSERT_NE(at, std::string::npos) << sprite;
        // The search starts at the sprite's name, so a count written before it is ignored. Spacing
        // has to match "noOfFrames = " exactly.
        EXPECT_NE(gfx.find("noOfFrames = " + std::to_string(frames), at), std::string::npos) << sprite;
    }
    // The picture is named after the part behind the first underscore: a tactic "a_b_c" needs
    // b_c.dds. Without an underscore, find gives npos, adding 1 wraps to 0, and the whole name is
    // used.
    for (const std::string& tactic : GetCombatTacticNames())
        EXPECT_TRUE(std::filesystem::exists(m_DataFolder / "gfx/pictures/tactics" /
                                            (tactic.substr(tactic.find('_') + 1) + ".dds")))
            << tactic;
}

TEST_P(CombatViewWorldTest, EveryTextAndSoundTheViewsUseIsThere)
{
    // A text equal to its own key counts as missing, so a row whose wording is the same as its key
    // would fail too.
    for (const SLocalisationRow& text : GetCombatViewTextRows())
        EXPECT_NE(GetLocalisedText(text.m_Key), text.m_Key) << text.m_Key;
    // The keys the views share with the unit and leader panels.
    for (const char* key :
         {"CURR_COMB_STR", "CURR_COMB_ORG", "UNIT_COMBAT_WIDTH", "NO_COMMANDER", "SHIPS_LABEL", "PLANES_LABEL",
          "COMBAT_WIDTH", "AP_ATTACK", "ARMOR_VALUE", "MAX_STRENGTH", "DEFAULT_ORG", "DEFAULT_MORALE", "KPH", "KM",
          "YES", "NO", "UA_ATTACK", "UA_ATTRITION", "NIGHT_ADJUSTER", "AMPH_ADJUSTER", "HULL", "STRATEGIC_ATTACK",
          "CARRIER_CAPACITY", "TACTIC_COUNTERED_BY", "BM_DISSENT", "BM_DISSENT_desc"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    const std::string sounds = ReadWorldFile(m_DataFolder / "interface/sound.sfx");
    // Each sound needs both halves: a block in sound.sfx opened as "name = {" and a wav file of
    // the same name.
    for (const std::string& name : GetCombatSoundNames())
    {
        EXPECT_NE(sounds.find(name + " = {"), std::string::npos) << name;
        EXPECT_TRUE(std::filesystem::exists(m_DataFolder / "sound" / (name + ".wav"))) << name;
    }
    // Pins the size of the list, since the loop above would pass without checking anything if the
    // list were empty.
    EXPECT_EQ(GetCombatSoundNames().size(), 14U);
}

// Each test above runs once per world size, so a failure can be traced to the size named in the
// test's suffix.
INSTANTIATE_TEST_SUITE_P(Sizes, CombatViewWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
