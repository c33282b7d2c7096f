// The province window's rows, each a narrow strip: the building row has its
// button at the left and the pips in a line after it; the adjacency row an
// icon and the neighbour's name; the allied row a flag, the country's name
// and the check box; the covert operation row one wide button.

#include "worldgen/province_view_writer.h"

#include "worldgen/building_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"

#include <cstdint>
#include <string>

namespace province_view_gui
{
using namespace gui_block;

constexpr const char* PIP_SPRITE = "GFX_provinceview_plupp";
constexpr const char* MISSION_SPRITE = "GFX_provinceview_cov_ops_button";
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
constexpr const char* ADJACENCY_KINDS[] = {"passable", "ocean", "strait", "river", "impassable"};

constexpr int ROW_WIDTH = 220;
constexpr int ROW_HEIGHT = 20;
constexpr int BUILDING_ICON_SIZE = 18;
constexpr int PIP_WIDTH = 8;
constexpr int PIP_HEIGHT = 12;
constexpr int MISSION_BUTTON_WIDTH = 200;

std::string BuildingSprite(const std::string& building)
{
    return "GFX_provinceview_" + building;
}

std::vector<SGuiSprite> Sprites()
{
    std::vector<SGuiSprite> sprites;
    for (const std::string& building : GetBuildingTypeNames())
        sprites.push_back({BuildingSprite(building), "provinceview_" + building + ".tga", 4, BUILDING_ICON_SIZE,
                           BUILDING_ICON_SIZE, 0xFF50607A});
    for (const char* kind : ADJACENCY_KINDS)
        sprites.push_back({std::string("GFX_provinceview_") + kind, std::string("provinceview_") + kind + ".tga", 1,
                           16, 16, 0xFF506A50});
    sprites.push_back({PIP_SPRITE, "provinceview_plupp.tga", PROVINCE_VIEW_PIP_FRAMES, PIP_WIDTH, PIP_HEIGHT,
                       0xFF3C8C3C});
    sprites.push_back({MISSION_SPRITE, "provinceview_cov_ops_button.tga", 4, MISSION_BUTTON_WIDTH, ROW_HEIGHT,
                       0xFF403A5A});
    return sprites;
}

// The button is an icon, so that it can take each building's picture.
CGuiBlock BuildingRow()
{
    CGuiBlock row = Row("building_member", ROW_WIDTH, ROW_HEIGHT);
    row.Add(Icon("building_icon", BuildingSprite(GetBuildingTypeNames().front()), 0, 1));
    const int pipsAt = BUILDING_ICON_SIZE + 6;
    for (int pip = 0; pip < PROVINCE_VIEW_PIP_COUNT; ++pip)
        row.Add(Icon("plupp_" + std::to_string(pip), PIP_SPRITE, pipsAt + pip * (PIP_WIDTH + 2), 4));
    return row;
}

CGuiBlock AdjacencyRow()
{
    CGuiBlock row = Row("adj_member", ROW_WIDTH, ROW_HEIGHT);
    row.Add(Icon("adj_icon", "GFX_provinceview_passable", 0, 2));
    row.Add(TextBox("adj_text", 20, 5, ROW_WIDTH - 20, LineHeight(SMALL_FONT) + 2, DEFAULT_TEXT));
    return row;
}

CGuiBlock AlliedRow()
{
    CGuiBlock row = Row("allied_coop_item", ROW_WIDTH, ROW_HEIGHT);
    row.Add(Icon("flag", MASKED_SHIELD_SPRITE, 0, 0));
    row.Add(TextBox("country_name", 28, 5, ROW_WIDTH - 56, LineHeight(SMALL_FONT) + 2, DEFAULT_TEXT));
    row.Add(CheckBox("objective", ROW_WIDTH - 20, 2));
    return row;
}

CGuiBlock MissionRow()
{
    CGuiBlock row = Row("cov_ops_mission_entry", ROW_WIDTH, ROW_HEIGHT);
    row.Add(LabelledButton("selectbutton", MISSION_SPRITE, 0, 0, MISSION_BUTTON_WIDTH, ROW_HEIGHT, DEFAULT_TEXT));
    return row;
}

CGuiBlock ClaimRow()
{
    CGuiBlock row = Row("prov_claims_entry", 26, ROW_HEIGHT);
    row.Add(Icon("flag", MASKED_SHIELD_SPRITE, 0, 0));
    return row;
}

void AddText(std::vector<SGeneratedFile>& files, const std::string& path, const std::string& text)
{
    files.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
}
} // namespace province_view_gui

std::string BuildProvinceViewGui()
{
    using namespace province_view_gui;
    return WriteGuiTypes({BuildingRow(), AdjacencyRow(), AlliedRow(), MissionRow(), ClaimRow()});
}

std::string BuildProvinceViewGfx()
{
    using namespace province_view_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : Sprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

std::vector<SLocalisationRow> GetProvinceViewTextRows()
{
    // The covert operations' names, "_desc" texts and costs come with the
    // political data.
    return {
        {"COV_OPS_EXECUTE", "Carrying it out will:\n"},
    };
}

std::vector<SGeneratedFile> BuildProvinceViewFiles()
{
    using namespace province_view_gui;
    std::vector<SGeneratedFile> files;
    AddText(files, PROVINCE_VIEW_GUI_PATH, BuildProvinceViewGui());
    AddText(files, PROVINCE_VIEW_GFX_PATH, BuildProvinceViewGfx());
    for (const SGuiSprite& sprite : Sprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
