// Events and their options: reading, option texts and carrying options out.

#include "script/event.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "script/event_scope.h"
#include "vfs/virtual_file_system.h"

#include <cctype>
#include <charconv>

namespace
{
// Reads events and their options from script blocks key by key, then serves them as texts and
// actions. An option keeps its name and chance and passes other keys on to its effects, while an
// event logs and skips keys it does not know. Once read, GetOptionText and ExecuteOption pick
// effects by the same index, the position of the option in the file, with a negative index for the
// immediate effects. Neither of them changes the event.
constexpr const char* PICTURE_FOLDER = "gfx/pictures/events/";

// True only for the keyword "yes"; the value is taken either way.
bool ReadYes(CReader& reader)
{
    const std::string_view text = reader.GetValueText();
    // The length is tested before the letters, so a shorter value is not read past its end. "YES"
    // and "Yes" count, "true" and "1" do not. The casts matter because std::tolower is undefined
    // for negative char values.
    const bool yes = !reader.IsValueBlock() && text.size() == 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'y' &&
                     std::tolower(static_cast<unsigned char>(text[1])) == 'e' &&
                     std::tolower(static_cast<unsigned char>(text[2])) == 's';
    reader.SkipValue();
    return yes;
}

std::string Trim(const std::string& text)
{
    const char* const space = "\n\t\r ";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return std::string();
    // For " ab\n" the first kept character is at 1 and the last at 2, so 2 - 1 + 1 = 2 characters
    // remain: "ab".
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}
} // namespace

bool CEventOption::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_ai_chance: reader.ReadBlock(m_AIChance); return true;
    default: return m_Effects.ReadMember(reader, token);
    }
}

CEvent::CEvent() = default;

CEvent::~CEvent() = default;

bool CEvent::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id:
    {
        // atoi's reading: leading digits, anything else 0.
        const std::string_view text = reader.GetValueText();
        int id = 0;
        // The outcome needs no check because id already holds 0. "12a" gives 12, while "a" or a
        // number beyond the range of int leaves 0, which the event loader rejects.
        std::from_chars(text.data(), text.data() + text.size(), id);
        reader.SkipValue();
        // The database registers the event once it has replaced any other
        // event of the id.
        m_EventId = id;
        return true;
    }
    case TOKEN_trigger: reader.ReadBlock(m_Trigger); return true;
    case TOKEN_mean_time_to_happen: reader.ReadBlock(m_MeanTimeToHappen); return true;
    case TOKEN_immediate: reader.ReadBlock(m_Immediate); return true;
    case TOKEN_option:
    {
        auto option = std::make_unique<CEventOption>();
        // Only an option whose block was read joins the list. Its place there is the index by
        // which it is later shown and executed.
        if (reader.ReadBlock(*option))
            m_Options.push_back(std::move(option));
        return true;
    }
    case TOKEN_title: reader.ReadString(m_Title); return true;
    case TOKEN_subtitle: reader.ReadString(m_Subtitle); return true;
    case TOKEN_desc: reader.ReadString(m_Desc); return true;
    case TOKEN_picture: reader.ReadString(m_Picture); return true;
    case TOKEN_is_triggered_only: m_TriggeredOnly = ReadYes(reader); return true;
    case TOKEN_major: m_Major = ReadYes(reader); return true;
    case TOKEN_fire_only_once: m_FireOnlyOnce = ReadYes(reader); return true;
    default:
        // Key, path and line are logged before SkipValue moves the reader on.
        LOG(LOG_CATEGORY_ERROR) << "Unknown event key '" << reader.GetKeyText() << "' in " << reader.GetPath()
                                << " - line " << reader.GetLine() << std::endl;
        reader.SkipValue();
        return true;
    }
}

std::string CEvent::GetPicturePath() const
{
    // The script supplies this name, so it may not lead out of the picture folder. "spy" becomes
    // "gfx/pictures/events/spy.tga".
    if (m_Picture.empty() || !CVirtualFileSystem::IsPlainName(m_Picture))
        return std::string();
    return PICTURE_FOLDER + m_Picture + ".tga";
}

std::string CEvent::GetOptionText(int option, const CEventScope& scope) const
{
    const CEffect* effects = nullptr;
    if (option < 0)
        effects = &m_Immediate.GetEffects();
    else if (option < GetOptionCount())
        effects = &m_Options[static_cast<std::size_t>(option)]->GetEffects();
    // An index at or past the option count matched neither branch and gives an empty text.
    if (effects == nullptr)
        return std::string();
    return Trim(effects->GetListDescription(scope, 0, std::string(), option));
}

void CEvent::ExecuteOption(CEventScope& scope, int option) const
{
    if (option < 0)
        m_Immediate.GetEffects().Execute(scope, 0);
    else if (option < GetOptionCount())
        m_Options[static_cast<std::size_t>(option)]->GetEffects().Execute(scope, option);
}
