// The country object: its definition keys, its faction membership and the
// saving of its colour into its definition file.

#include "country/country.h"

#include "country/country_database.h"
#include "institutions/faction.h"
#include "institutions/minister.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/map_point.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "vfs/atomic_file.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"

#include <algorithm>
#include <charconv>
#include <locale>
#include <memory>
#include <sstream>

namespace
{
bool IsWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The line's first word is exactly "color".
bool IsColorLine(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line.compare(start, 5, "color") != 0)
        return false;
    return start + 5 == line.size() || !IsWordCharacter(line[start + 5]);
}

// A minister id as its block's key: a positive whole number.
bool ParseMinisterId(std::string_view text, std::uint32_t& id)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() && id != 0;
}
} // namespace

CCountry::CCountry(std::string_view letters, int index)
    : m_Tag(letters, index),
      m_Faction(&CNullFaction::GetInstance()),
      m_Abilities(static_cast<std::size_t>(GetTechnologies().GetCategoryCount())),
      m_AbilitySources(m_Abilities.size())
{
    m_TechnologyStatus = std::make_unique<CTechnologyStatus>(*this);
}

void CCountry::AddToResearchQueue(const CTechnology& technology)
{
    m_ResearchQueue.push_back({&technology, false});
}

bool CCountry::RemoveFromResearchQueue(const CTechnology& technology)
{
    auto entry = std::find_if(m_ResearchQueue.begin(), m_ResearchQueue.end(), [&technology](const SResearchEntry& e) {
        return e.m_Technology == &technology && !e.m_Removed;
    });
    if (entry == m_ResearchQueue.end())
        return false;
    if (m_WalkingResearchQueue)
        entry->m_Removed = true;
    else
        m_ResearchQueue.erase(entry);
    return true;
}

void CCountry::SetWalkingResearchQueue(bool walking)
{
    m_WalkingResearchQueue = walking;
    if (!walking)
        std::erase_if(m_ResearchQueue, [](const SResearchEntry& e) { return e.m_Removed; });
}

CFixedPoint CCountry::GetOwnAbility(int category) const
{
    return static_cast<std::size_t>(category) < m_Abilities.size() ? m_Abilities[static_cast<std::size_t>(category)]
                                                                   : CFixedPoint();
}

void CCountry::SetAbility(int category, CFixedPoint ability)
{
    if (static_cast<std::size_t>(category) < m_Abilities.size())
        m_Abilities[static_cast<std::size_t>(category)] = ability;
}

void CCountry::SetAbilitySource(int category, const CCountryTag& source)
{
    if (static_cast<std::size_t>(category) < m_AbilitySources.size())
        m_AbilitySources[static_cast<std::size_t>(category)] = source;
}

CFixedPoint CCountry::GetAbility(const CTechnologyCategory& category) const
{
    const int index = category.GetIndex();
    CFixedPoint ability = GetOwnAbility(index);
    if (static_cast<std::size_t>(index) >= m_AbilitySources.size())
        return ability;
    const CCountryTag& source = m_AbilitySources[static_cast<std::size_t>(index)];
    const CCountry* other =
        source.IsValid() ? CCountryDataBase::GetInstance().GetCountryByIndex(source.GetIndex()) : nullptr;
    if (other != nullptr && other != this)
        ability = std::max(ability, other->GetOwnAbility(index));
    return ability;
}

CCountry::~CCountry()
{
    m_HistoricalMinisters.DeleteAll();
}

bool CCountry::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_color:
        ReadColorBlock255(reader, m_Color);
        m_ColorSet[0] = m_Color;
        m_ColorGiven = 1;
        return true;
    case TOKEN_color2:
        ReadColorBlock255(reader, m_ColorSet[1]);
        return true;
    case TOKEN_major:
    {
        bool major = false;
        if (reader.ReadBool(major))
            m_Major = major ? 1 : 0;
        return true;
    }
    case TOKEN_ministers:
        ReadMinisters(reader);
        return true;
    case TOKEN_duration:
    {
        int months = 0;
        if (reader.ReadInt(months))
        {
            if (months < 0)
                LOG(LOG_CATEGORY_ERROR) << "Negative duration " << months << " of " << m_Tag.ToString()
                                        << " read as 0 in " << reader.GetPath() << " # " << reader.GetLine()
                                        << std::endl;
            SetDuration(months);
        }
        return true;
    }
    case TOKEN_last_election:
        m_LastElection.FromString(reader.GetValueText());
        reader.SkipValue();
        return true;
    default:
        LOG(LOG_CATEGORY_ERROR) << "Unknown tag ==>'" << reader.GetKeyText() << "'<==  in country file "
                                << reader.GetPath() << " # " << reader.GetLine() << std::endl;
        reader.SkipValue();
        return true;
    }
}

void CCountry::ReadMinisters(CReader& reader)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        return;
    }
    // The list form names ministers of the pool, which a running game keeps.
    if (!m_HistoricalMinisters.IsEmpty())
    {
        reader.SkipValue();
        return;
    }
    while (NextBlockMember(reader))
    {
        std::uint32_t id = 0;
        if (!reader.IsValueBlock() || !ParseMinisterId(reader.GetKeyText(), id))
        {
            LOG(LOG_CATEGORY_ERROR) << "Minister '" << reader.GetKeyText() << "' of " << m_Tag.ToString()
                                    << " is no id with a block in " << reader.GetPath() << " # "
                                    << reader.GetLine() << std::endl;
            reader.SkipValue();
            continue;
        }
        bool duplicate = false;
        for (const CMinister* minister : m_HistoricalMinisters)
            duplicate = duplicate || minister->GetId().GetId() == id;
        if (duplicate)
        {
            LOG(LOG_CATEGORY_ERROR) << "Duplicate minister id " << id << " of " << m_Tag.ToString() << " in "
                                    << reader.GetPath() << " # " << reader.GetLine() << std::endl;
            reader.SkipValue();
            continue;
        }
        CMinister::NoteId(id);
        auto minister = std::make_unique<CMinister>();
        minister->RegisterId(CID(CMinister::ID_TYPE, id));
        reader.ReadBlock(*minister);
        m_HistoricalMinisters.AddTail(minister.release());
    }
}

std::string CCountry::GetName() const
{
    return m_Tag.GetName();
}

void CCountry::SetColor(const CColor& color)
{
    m_Color = color;
    m_ColorSet[0] = color;
}

const CColor& CCountry::GetColorSetEntry(int index) const
{
    return m_ColorSet[static_cast<std::size_t>(index >= 0 && index < COLOR_SET_SIZE ? index : 0)];
}

void CCountry::SetColorSetEntry(int index, const CColor& color)
{
    if (index >= 0 && index < COLOR_SET_SIZE)
        m_ColorSet[static_cast<std::size_t>(index)] = color;
}

void CCountry::JoinFaction(CFaction* faction, bool, bool)
{
    if (faction != m_Faction)
        m_Faction->RemoveMember(m_Tag);
    if (faction == nullptr)
    {
        LOG(LOG_CATEGORY_GAME) << "CCountry: " << GetName() << " failed to join faction 0 faction" << std::endl;
        return;
    }
    if (!faction->IsValid())
    {
        m_Faction = &CNullFaction::GetInstance();
        return;
    }
    if (faction == m_Faction)
    {
        LOG(LOG_CATEGORY_GAME) << "CCountry: " << GetName() << " failed to join faction " << faction->GetName()
                               << std::endl;
        return;
    }
    m_Faction = faction;
    faction->AddMember(m_Tag, false);
}

void CCountry::SetDuration(int months)
{
    m_Duration = months < 0 ? 0 : months;
}

void CCountry::BuildPerCountryTables(int countryCount)
{
    m_CountryCount = countryCount;
}

bool CCountry::SaveColorToDefinitionFile() const
{
    const std::string& path = CCountryDataBase::GetInstance().GetCountryFile(m_Tag.GetIndex());
    if (path.empty())
        return false;
    try
    {
        CByteBuffer contents;
        {
            CFile file(CStream::TYPE_BINARY, path, false);
            if (!file.ReadAll(contents))
                return false;
        }
        const std::vector<std::uint8_t>& bytes = contents.GetBytes();
        const std::string text = ReplaceColorLines(std::string(bytes.begin(), bytes.end()), m_Color);
        CAtomicFile out(CStream::TYPE_BINARY, path);
        if (out.WriteString(text) != text.size())
            return false;
        out.Commit();
        return true;
    }
    catch (const CFileException&)
    {
        LOG(LOG_CATEGORY_ERROR) << "The colour of " << m_Tag.ToString() << " could not be saved into " << path
                                << std::endl;
        return false;
    }
}

std::string FormatColorLine(const CColor& color)
{
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << "color = {" << color.m_R * 255.0 << " " << color.m_G * 255.0 << " " << color.m_B * 255.0 << " }";
    return line.str();
}

std::string ReplaceColorLines(const std::string& text, const CColor& color)
{
    std::string result;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (IsColorLine(line))
            result += std::string(line.substr(0, line.find_first_not_of(" \t"))) + FormatColorLine(color);
        else
            result += line;
        result += '\n';
        start = end + 1;
    }
    return result;
}
