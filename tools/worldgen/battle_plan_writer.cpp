// The battle plans' data of the sample world.

#include "worldgen/battle_plan_writer.h"

#include "worldgen/tga_picture.h"

#include <cstdint>

namespace
{
// Produces the data behind the battle plan tools: a settings text with the options of each tool, a
// strip of pictures per tool, sample plan files for the given countries, and the option names'
// texts. Two tables feed it all, the colours and the tools, and the colour tool takes its options
// from the colour table. BuildBattlePlanFiles gathers the results into one list of paths and
// bytes, while the text rows are fetched separately. The position of an entry matters in both
// tables: it links an option to its colour or type and to its frame in the picture.
struct SBattlePlanColorOption
{
    const char* m_Name;
    const char* m_Text;
    // The channels are kept as text and copied into the settings as they stand, so no number
    // formatting can alter them.
    const char* m_Red;
    const char* m_Green;
    const char* m_Blue;
};

// The order sets the option number and the frame of each colour. GetBattlePlanTools copies the
// names from here, and BuildBattlePlanSettings looks the channels up again by index.
const std::vector<SBattlePlanColorOption>& BattlePlanColorOptions()
{
    static const std::vector<SBattlePlanColorOption> colors = {
        {"BP_COLOR_RED", "Red", "0.9", "0.15", "0.1"},      {"BP_COLOR_BLUE", "Blue", "0.15", "0.35", "0.95"},
        {"BP_COLOR_GREEN", "Green", "0.2", "0.75", "0.25"}, {"BP_COLOR_WHITE", "White", "1.0", "1.0", "1.0"},
        {"BP_COLOR_BLACK", "Black", "0.05", "0.05", "0.05"},
    };
    return colors;
}

constexpr int BP_TOOL_FRAME_SIZE = 24;

// A frame per option: a square of the frame's own shade with a darker rim.
std::vector<std::uint8_t> BattlePlanToolPicture(std::size_t frames, int tool)
{
    const int width = BP_TOOL_FRAME_SIZE * static_cast<int>(frames);
    return BuildTga32(width, BP_TOOL_FRAME_SIZE, [tool](int x, int y) {
        const int frame = x / BP_TOOL_FRAME_SIZE;
        const int local = x % BP_TOOL_FRAME_SIZE;
        const bool rim = local < 2 || local >= BP_TOOL_FRAME_SIZE - 2 || y < 2 || y >= BP_TOOL_FRAME_SIZE - 2;
        // Each frame is 30 brighter than the one before and each tool 10 brighter, so the pictures
        // can be told apart: frame 1 of tool 3 gets 120 + 30 + 30 = 180. The brightest now is the
        // fifth colour of tool 0 with 240. The mask keeps the value in one byte, so a sixth frame
        // there would wrap from 270 to 14 and turn dark.
        const auto shade = static_cast<std::uint32_t>(rim ? 60 : 120 + 30 * frame + 10 * tool) & 0xFFu;
        return 0xFF000000u | (shade << 16) | (shade << 8) | (rim ? 40u : 200u);
    });
}

// Used for the declaration and for the file itself, so the two paths agree: the key "tool_arrow"
// gives "gfx/interface/bp_tool_arrow.tga".
std::string ToolPicturePath(const SBattlePlanToolData& tool)
{
    return std::string("gfx/interface/bp_") + tool.m_Key + ".tga";
}

// Writes a plan with one arrow, one icon, one text and one border. Keys such as matrix_transforms
// and color recur under each count, so a line's place in the text tells which shape it belongs to,
// and the lines must not be reordered. The second variant differs in the shift of one arrow point
// and in being shared. Tag and title go into quotes unescaped.
std::string HistoricalPlanText(const std::string& tag, const std::string& title, bool second)
{
    const std::string shift = second ? "4000" : "0";
    std::string text = "title = \"" + title + "\"\ncountry = \"" + tag + "\"\n";
    text += "arrows_count = 1\ncontrol_points = { 0 0 " + shift + " 3000 6000 5000 9000 5500 12000 4000 }\n";
    text += "text = \"" + tag + " Attack\"\nmatrix_transforms = { 100000 80000 }\nignore_smoothing = { -1 }\n";
    text += "type = { battle_plan_arrow }\ncolor = { 0 }\n";
    text += "icons_count = 1\npositions = { 2000 -1500 }\nmatrix_transforms = { 100000 80000 }\n";
    text += "type = { battle_plan_icon }\ncolor = { 1 }\nrotation = { 0 }\n";
    text += "texts_count = 1\npositions = { 1000 6000 }\nmatrix_transforms = { 100000 80000 }\n";
    text += "text = \"Hold\"\nscale = { 2000 }\nrotation = { 0 }\n";
    text += std::string("is_battle_plan_shared = ") + (second ? "yes" : "no") + "\n";
    text += "borders_count = 1\ncontrol_points = { -3000 -3000 -3000 8000 }\ntext = \"\"\n";
    text += "matrix_transforms = { 100000 80000 }\nignore_smoothing = { -1 }\ntype = { battle_plan_border }\n";
    text += "color = { 2 }\n";
    return text;
}

// The braces hold two string iterators, which cannot become bytes, so the range constructor is
// chosen and the text is copied character by character without a closing zero.
std::vector<std::uint8_t> PlanFileBytes(const std::string& text) { return {text.begin(), text.end()}; }
} // namespace

// An empty type list marks the colour tool. For the others, types and options are parallel lists
// and need the same length. The list is built once, on the first call, and the position of a tool
// also enters the shade of its picture.
const std::vector<SBattlePlanToolData>& GetBattlePlanTools()
{
    static const std::vector<SBattlePlanToolData> tools = [] {
        std::vector<std::string> colors;
        for (const SBattlePlanColorOption& color : BattlePlanColorOptions())
            colors.push_back(color.m_Name);
        return std::vector<SBattlePlanToolData>{
            {"tool_color", "GFX_bp_tool_color", colors, {}},
            {"tool_arrow", "GFX_bp_tool_arrow", {"BP_ARROW_ATTACK", "BP_ARROW_SUPPORT"},
             {"battle_plan_arrow", "battle_plan_arrow_thin"}},
            {"tool_borders", "GFX_bp_tool_borders", {"BP_BORDER_LINE"}, {"battle_plan_border"}},
            {"tool_icons", "GFX_bp_tool_icons", {"BP_ICON_ATTACK", "BP_ICON_DEFEND"},
             {"battle_plan_icon", "battle_plan_icon_defend"}},
        };
    }();
    return tools;
}

std::string BuildBattlePlanSettings()
{
    std::string text;
    for (const SBattlePlanToolData& tool : GetBattlePlanTools())
    {
        text += std::string(tool.m_Key) + " = {\n\ticon = \"" + tool.m_Icon + "\"\n";
        for (std::size_t i = 0; i < tool.m_Options.size(); ++i)
        {
            text += "\toption = {\n\t\tname = \"" + tool.m_Options[i] + "\"\n";
            // Without types the option is a colour, and index i is valid in the colour table
            // because the names were copied from it in order. Otherwise i picks the type that
            // belongs to the name, as "BP_ARROW_SUPPORT" with "battle_plan_arrow_thin". A second
            // tool with no types would be given colours too.
            if (tool.m_Types.empty())
            {
                const SBattlePlanColorOption& color = BattlePlanColorOptions()[i];
                text += std::string("\t\tred = ") + color.m_Red + "\n\t\tgreen = " + color.m_Green +
                        "\n\t\tblue = " + color.m_Blue + "\n";
            }
            else
                text += "\t\ttype = \"" + tool.m_Types[i] + "\"\n";
            text += "\t}\n";
        }
        text += "}\n";
    }
    return text;
}

// Each tag has a folder of its own with an opening plan. No tags give an empty list.
std::vector<SGeneratedFile> BuildHistoricalPlans(const std::vector<std::string>& playableTags)
{
    std::vector<SGeneratedFile> files;
    for (std::size_t i = 0; i < playableTags.size(); ++i)
    {
        const std::string& tag = playableTags[i];
        const std::string folder = std::string(BATTLE_PLAN_HISTORICAL_FOLDER) + tag + "/";
        files.push_back(
            {folder + tag + "_opening.pln", PlanFileBytes(HistoricalPlanText(tag, tag + " Opening Moves", false))});
        // Every other country, starting with the first, gets a second plan, so there are countries
        // with one plan and with two. Three tags give 2 + 1 + 2 = 5 files, and reordering the tags
        // changes who has two.
        if (i % 2 == 0)
            files.push_back({folder + tag + "_second_front.pln",
                             PlanFileBytes(HistoricalPlanText(tag, tag + " Second Front", true))});
    }
    return files;
}

std::vector<SGeneratedFile> BuildBattlePlanFiles(const std::vector<std::string>& playableTags)
{
    std::vector<SGeneratedFile> files;
    files.push_back({BATTLE_PLAN_SETTINGS_PATH, PlanFileBytes(BuildBattlePlanSettings())});
    std::string gfx = "spriteTypes = {\n";
    const std::vector<SBattlePlanToolData>& tools = GetBattlePlanTools();
    // Counts by index because the number is needed for the shade. The option count goes into both
    // noOfFrames and the picture's width, which keeps one frame per option: five for the colours,
    // one for the borders.
    for (std::size_t number = 0; number < tools.size(); ++number)
    {
        const SBattlePlanToolData& tool = tools[number];
        gfx += std::string("\tspriteType = {\n\t\tname = \"") + tool.m_Icon + "\"\n\t\ttextureFile = \"" +
               ToolPicturePath(tool) + "\"\n\t\tnoOfFrames = " + std::to_string(tool.m_Options.size()) + "\n\t}\n";
        files.push_back(
            {ToolPicturePath(tool), BattlePlanToolPicture(tool.m_Options.size(), static_cast<int>(number))});
    }
    files.push_back({BATTLE_PLAN_GFX_PATH, PlanFileBytes(gfx + "}\n")});
    // The returned list lives until the loop ends, so its files can be moved out instead of
    // copied.
    for (SGeneratedFile& file : BuildHistoricalPlans(playableTags))
        files.push_back(std::move(file));
    return files;
}

// The colour rows follow the colour table by themselves. The other options' names are written out
// by hand, so an option added in GetBattlePlanTools needs its row here as well.
std::vector<SLocalisationRow> GetBattlePlanTextRows()
{
    std::vector<SLocalisationRow> rows;
    for (const SBattlePlanColorOption& color : BattlePlanColorOptions())
        rows.push_back({color.m_Name, color.m_Text});
    rows.insert(rows.end(), {{"BP_ARROW_ATTACK", "Attack arrow"},
                             {"BP_ARROW_SUPPORT", "Support arrow"},
                             {"BP_BORDER_LINE", "Front line"},
                             {"BP_ICON_ATTACK", "Attack point"},
                             {"BP_ICON_DEFEND", "Hold point"}});
    return rows;
}
