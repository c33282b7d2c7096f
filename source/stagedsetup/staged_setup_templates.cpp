// The staged setup's templates and settings blocks.

#include "stagedsetup/staged_setup_templates.h"

#include "institutions/technology.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

namespace
{
// Turns the staged setup's data blocks into point values and lookup maps. A template passes its
// diplomacy, technology and deployment blocks to their own readers, while the readers of minimums,
// cost multipliers and decay factors take game names as keys and resolve them through the
// technology and unit databases, which must therefore be filled first. A name that resolves to
// nothing is logged and its value skipped. The member readers return true on every path, so a bad
// entry is not signalled through their result.
constexpr const char* STAGED_SETUP_LOG_SOURCE = "Cgm";

// An optional sign and the leading digits; text without digits gives 0.
int LeadingDecimal(std::string_view text)
{
    // The copy gives strtoll the ending zero that a string_view need not have. "12abc" gives 12,
    // and nothing is reported.
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    // A number outside int is held at the limit, so 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A signed whole number in the full range of int; false when the text is none.
bool ParseSignedWhole(std::string_view text, long long& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over first.
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    // The whole text must be used up: "12abc" stops at the "a" and fails, as do empty text and a
    // number too big for long long.
    return result.ec == std::errc() && result.ptr == last;
}

// Takes negative numbers too, and returns true even for malformed text, when the value keeps what
// it held.
bool ReadSignedMember(CReader& reader, int& value)
{
    long long parsed = 0;
    if (!ParseSignedWhole(reader.GetValueText(), parsed) || parsed < INT_MIN || parsed > INT_MAX)
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return true;
    }
    value = static_cast<int>(parsed);
    reader.SkipValue();
    return true;
}
} // namespace

bool ReadStagedSetupPoints(CReader& reader, int& value)
{
    long long parsed = 0;
    // Parsing into long long lets a number just past int be noticed: 2147483648 parses, fails the
    // INT_MAX test and is reported instead of wrapping.
    if (!ParseSignedWhole(reader.GetValueText(), parsed) || parsed < 0 || parsed > INT_MAX)
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return false;
    }
    value = static_cast<int>(parsed);
    reader.SkipValue();
    return true;
}

bool CCGMTechMinimums::ReadMember(CReader& reader, int)
{
    const CTechnology* technology = GetTechnologies().GetTechnology(reader.GetKeyText());
    if (technology == nullptr)
    {
        CreateLogStream(STAGED_SETUP_LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "CCGMTechMinimums::ReadMember() - Invalid technology token." << std::endl;
        reader.SkipValue();
        return true;
    }
    // Levels are read leniently, so "3.7" is stored as 3 with no report. A technology named twice
    // keeps its last level.
    m_Levels[technology->GetIndex()] = LeadingDecimal(reader.GetValueText());
    reader.SkipValue();
    return true;
}

bool CCGMUnitCostMult::ReadMember(CReader& reader, int)
{
    const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(reader.GetKeyText());
    if (type == nullptr || !type->IsValid())
    {
        CreateLogStream(STAGED_SETUP_LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "CCGMUnitCostMult::ReadMember() - Invalid unit type token." << std::endl;
        reader.SkipValue();
        return true;
    }
    CFixedPoint multiplier = GetMultiplier(type->GetIndex());
    // The map changes only when the read succeeds, so a failed one leaves an earlier entry, or the
    // default of 1, in force.
    if (reader.ReadFixedPoint(multiplier))
        m_Multipliers[type->GetIndex()] = multiplier;
    return true;
}

CFixedPoint CCGMUnitCostMult::GetMultiplier(int brigadeType) const
{
    // A lookup with find adds no entry, so GetEntries lists just the types that the data named.
    const auto found = m_Multipliers.find(brigadeType);
    return found != m_Multipliers.end() ? found->second : CFixedPoint(1);
}

bool CCGExtraPracticeDecay::ReadMember(CReader& reader, int)
{
    const CTechnologyCategory* category = nullptr;
    // Categories are matched by key text in a plain scan that skips null entries.
    for (const CTechnologyCategory* candidate : GetTechnologies().GetCategories())
        if (candidate != nullptr && candidate->GetKey() == reader.GetKeyText())
            category = candidate;
    if (category == nullptr)
    {
        CreateLogStream(STAGED_SETUP_LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "CCGExtraPracticeDecay::ReadMember() - Invalid technology category token." << std::endl;
        reader.SkipValue();
        return true;
    }
    // Factors are stored under the category's keyword token, not an index, and GetFactor must be
    // asked with the same token.
    CFixedPoint factor = GetFactor(category->GetToken());
    if (reader.ReadFixedPoint(factor))
        m_Factors[category->GetToken()] = factor;
    return true;
}

CFixedPoint CCGExtraPracticeDecay::GetFactor(int categoryToken) const
{
    const auto found = m_Factors.find(categoryToken);
    return found != m_Factors.end() ? found->second : CFixedPoint(1);
}

bool CCGMTemplate::CDiplomacy::ReadMember(CReader& reader, int token)
{
    // The result of ReadStagedSetupPoints is dropped on purpose of the flow: a bad number leaves
    // the field as it was and the block reads on.
    switch (token)
    {
    case TOKEN_total_points: ReadStagedSetupPoints(reader, m_TotalPoints); return true;
    case TOKEN_faction_leave_cost: ReadStagedSetupPoints(reader, m_FactionLeaveCost); return true;
    case TOKEN_alignment_cost: ReadStagedSetupPoints(reader, m_AlignmentCost); return true;
    case TOKEN_neutrality_cost: ReadStagedSetupPoints(reader, m_NeutralityCost); return true;
    default: reader.SkipValue(); return true;
    }
}

// Inside CCGMTemplate the name CTechnology means this block and hides the technology class that
// CCGMTechMinimums looks up.
bool CCGMTemplate::CTechnology::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_extra_points: ReadStagedSetupPoints(reader, m_ExtraPoints); return true;
    case TOKEN_tech_minimums: reader.ReadBlock(m_TechMinimums); return true;
    default: reader.SkipValue(); return true;
    }
}

bool CCGMTemplate::CDeployment::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_extra_points: ReadStagedSetupPoints(reader, m_ExtraPoints); return true;
    case TOKEN_manpower: ReadStagedSetupPoints(reader, m_Manpower); return true;
    // The one signed value here, so the default of -1 can also be written in the data.
    case TOKEN_officers: return ReadSignedMember(reader, m_Officers);
    default: reader.SkipValue(); return true;
    }
}

bool CCGMTemplate::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_diplomacy: reader.ReadBlock(m_Diplomacy); return true;
    case TOKEN_technology: reader.ReadBlock(m_Technology); return true;
    case TOKEN_deployment: reader.ReadBlock(m_Deployment); return true;
    default: reader.SkipValue(); return true;
    }
}
