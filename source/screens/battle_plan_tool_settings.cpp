// The drawing tools' settings and the plan palette.

#include "screens/battle_plan_tool_settings.h"

#include "graphics/battle_arrow.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

namespace
{
// Reads the tool settings file into an icon and a list of options per tool, answers lookups by
// tool and index, and hands the colour options on as the plan palette. Load drives Read, which
// passes each known tool block to ReadTool; there MakeOption picks the option's class. Lookups of
// options go through FindOptions, so a tool without a list gives a count of 0 and a null option.
int PlanToolOfKey(int token)
{
    switch (token)
    {
    case TOKEN_tool_color: return CBattlePlanToolSettings::TOOL_COLORS;
    case TOKEN_tool_arrow: return CBattlePlanToolSettings::TOOL_ARROWS;
    case TOKEN_tool_borders: return CBattlePlanToolSettings::TOOL_BORDERS;
    case TOKEN_tool_icons: return CBattlePlanToolSettings::TOOL_ICONS;
    default: return -1;
    }
}

// The range test relies on the enum keeping the tools with options side by side, arrows first and
// colours last.
bool PlanToolHasOptions(int tool)
{
    return tool >= CBattlePlanToolSettings::TOOL_ARROWS && tool <= CBattlePlanToolSettings::TOOL_COLORS;
}
} // namespace

CBattlePlanToolSettings::CBattlePlanToolSettings() = default;
CBattlePlanToolSettings::~CBattlePlanToolSettings() = default;

bool CBattlePlanToolSettings::Load(const std::string& path)
{
    if (path.empty() || !CVirtualFileSystem::IsInitialised() || !CFile::Exists(path))
        return false;
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
        Read(reader);
        if (reader.GetErrorCount() > 0)
            LOG(LOG_CATEGORY_ERROR) << "Errors in " << path << ": " << reader.GetErrorText() << std::endl;
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Failed to read " << path << ": " << exception.GetText() << std::endl;
    }
    // True means the file was there, not that it parsed: after an error or a CFileException the
    // options read so far stay in the lists.
    return true;
}

void CBattlePlanToolSettings::Read(CReader& reader)
{
    while (reader.NextMember())
    {
        const int tool = PlanToolOfKey(reader.GetKey());
        if (tool >= 0 && reader.IsValueBlock())
            ReadTool(reader, tool);
        else
            reader.SkipValue();
    }
}

// The icon comes first: a member read in its place is lost.
void CBattlePlanToolSettings::ReadTool(CReader& reader, int tool)
{
    // An empty block leaves icon and options as they were, and like the normal exit it ends with
    // Take.
    if (!reader.NextMemberOfBlock())
    {
        reader.Take();
        return;
    }
    if (reader.GetKey() == TOKEN_icon)
        reader.ReadString(m_ToolIcons[static_cast<std::size_t>(tool)]);
    else
        reader.SkipValue();
    // Never null here: Read passes on just the tools PlanToolOfKey knows, and each has a list. A
    // key added there needs a case in FindOptions as well.
    TOptions& options = *FindOptions(tool);
    while (reader.NextMemberOfBlock())
    {
        if (reader.GetKey() != TOKEN_option || !reader.IsValueBlock())
        {
            // An icon that is not the block's first member is skipped here as well.
            reader.SkipValue();
            continue;
        }
        std::unique_ptr<CBattlePlanToolOption> option = MakeOption(tool);
        reader.ReadBlock(*option);
        // The size before the push is the option's place. A second block for the same tool
        // appends: after 3 options the next one gets index 3.
        option->SetIndex(static_cast<int>(options.size()));
        options.push_back(std::move(option));
    }
    reader.Take();
}

std::unique_ptr<CBattlePlanToolOption> CBattlePlanToolSettings::MakeOption(int tool) const
{
    switch (tool)
    {
    case TOOL_COLORS: return std::make_unique<CBattlePlanToolColorOption>();
    case TOOL_ARROWS: return std::make_unique<CBattlePlanToolArrowOption>();
    case TOOL_BORDERS: return std::make_unique<CBattlePlanToolBorderOption>();
    default: return std::make_unique<CBattlePlanToolIconsOption>();
    }
}

void CBattlePlanToolSettings::BuildPalette() const
{
    std::vector<CColor> palette;
    for (const auto& option : m_ColorOptions)
    {
        // The cast holds because MakeOption creates this class for the colour tool, whose list
        // this is. Palette positions match the option indices.
        const auto& color = static_cast<const CBattlePlanToolColorOption&>(*option);
        palette.push_back(
            MakeBattlePlanLayerColor(color.GetRed().GetRaw(), color.GetGreen().GetRaw(), color.GetBlue().GetRaw()));
    }
    SetBattlePlanLayerColors(std::move(palette));
}

CBattlePlanToolSettings::TOptions* CBattlePlanToolSettings::FindOptions(int tool)
{
    return const_cast<TOptions*>(static_cast<const CBattlePlanToolSettings&>(*this).FindOptions(tool));
}

const CBattlePlanToolSettings::TOptions* CBattlePlanToolSettings::FindOptions(int tool) const
{
    switch (tool)
    {
    case TOOL_ARROWS: return &m_ArrowOptions;
    case TOOL_BORDERS: return &m_BorderOptions;
    case TOOL_ICONS: return &m_IconOptions;
    case TOOL_COLORS: return &m_ColorOptions;
    default: return nullptr;
    }
}

const CBattlePlanToolOption* CBattlePlanToolSettings::GetCurrentOption() const
{
    // Null when the chosen index lies outside the current tool's list, as with an empty list.
    return GetOption(GetChosenOption(m_CurrentTool), m_CurrentTool);
}

std::string CBattlePlanToolSettings::GetToolIcon(int tool) const
{
    return PlanToolHasOptions(tool) ? m_ToolIcons[static_cast<std::size_t>(tool)] : std::string();
}

int CBattlePlanToolSettings::GetOptionCount(int tool) const
{
    const TOptions* options = FindOptions(tool);
    return options != nullptr ? static_cast<int>(options->size()) : 0;
}

const CBattlePlanToolOption* CBattlePlanToolSettings::GetOption(int index, int tool) const
{
    const TOptions* options = FindOptions(tool);
    if (options == nullptr || index < 0 || index >= static_cast<int>(options->size()))
        return nullptr;
    return (*options)[static_cast<std::size_t>(index)].get();
}

int CBattlePlanToolSettings::GetChosenOption(int tool) const
{
    // An unknown tool also gives 0, the same answer as a chosen first option.
    return tool >= 0 && tool < TOOL_COUNT ? m_ChosenOptions[static_cast<std::size_t>(tool)] : 0;
}

void CBattlePlanToolSettings::SetChosenOption(int tool, int option)
{
    // Only the tool is checked, not the option: 5 is stored even for a list of 3, and GetOption
    // then returns null for it.
    if (tool >= 0 && tool < TOOL_COUNT)
        m_ChosenOptions[static_cast<std::size_t>(tool)] = option;
}
