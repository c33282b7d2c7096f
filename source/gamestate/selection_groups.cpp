// Selection groups of units, per country.

#include "gamestate/selection_groups.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

namespace
{
// Whether the key's text is a number at all; group is then the group it
// names: a number from 0 to 9 written the way the writer writes one (no sign,
// no leading zero), else -1.
bool ParseGroupKey(std::string_view text, int& group)
{
    // It stays 0 when the digits overflow, because from_chars leaves its output alone then. Such a
    // text still counts as a number, and the error test below gives it -1.
    long long number = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, number);
    // An empty text also ends at last, so it needs its own test. "7a" stops at the a and "+3" at
    // the sign; neither is a number, and group is left unset.
    if (text.empty() || end != last)
        return false;
    // Writing the number back and comparing rejects other spellings: "07" reads as 7, but "7"
    // differs from "07", so group becomes -1, as it does for "10".
    const bool named = error == std::errc() && number >= 0 && number < SSelectionGroupBlock::GROUP_COUNT &&
                       std::to_string(number) == text;
    group = named ? static_cast<int>(number) : -1;
    return true;
}
} // namespace

bool SSelectionGroupBlock::IsEmpty() const
{
    return std::all_of(m_Groups.begin(), m_Groups.end(), [](const CSelectionGroup& group) { return group.empty(); });
}

int SSelectionGroupBlock::Find(const CID& unit) const
{
    // Goes upwards, so a unit in groups 3 and 7 gives 3.
    for (int number = 0; number < GROUP_COUNT; ++number)
    {
        const CSelectionGroup& group = m_Groups[static_cast<std::size_t>(number)];
        if (std::find(group.begin(), group.end(), unit) != group.end())
            return number;
    }
    return -1;
}

// The tag is copied but the block is held by reference, so the block must outlive the writer.
CSelectionGroupWriter::CSelectionGroupWriter(const CCountryTag& tag, const SSelectionGroupBlock& block)
    : m_Tag(tag), m_Block(block)
{
}

void CSelectionGroupWriter::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_tag, m_Tag.ToString());
    for (int number = 0; number < SSelectionGroupBlock::GROUP_COUNT; ++number)
    {
        const CSelectionGroup& group = m_Block.m_Groups[static_cast<std::size_t>(number)];
        // A group left out reads back as empty, since the reader starts from an empty block.
        if (group.empty())
            continue;
        writer.WriteMemberNameText(std::to_string(number));
        writer.BeginBlock();
        for (const CID& unit : group)
            writer.WriteId(unit);
        writer.EndBlock();
    }
}

// True means that the member was dealt with here, even if its value was bad. Failure is kept in
// m_Failed, which nothing clears, so one bad member rejects the block whatever follows it.
bool CSelectionGroupReader::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_tag)
    {
        std::string letters;
        if (!reader.ReadString(letters))
        {
            m_Failed = true;
            return true;
        }
        // m_Tag is set before the text is checked and may hold a rejected tag, so callers ask
        // IsValid before they use GetTag.
        m_Tag = CCountryTag::FromText(letters);
        // The null country's own tag is the only one that may name no country.
        if (letters.size() != CCountryTag::LETTER_COUNT || (!m_Tag.IsValid() && letters != CCountryTag().ToString()))
        {
            reader.ReportMalformed();
            m_Failed = true;
        }
        return true;
    }
    int number = -1;
    if (!ParseGroupKey(reader.GetKeyText(), number))
        return false;
    if (number < 0)
    {
        // A number that names no group makes the whole block untrustworthy.
        m_Failed = true;
        return false;
    }
    if (!ReadGroup(reader, m_Block.m_Groups[static_cast<std::size_t>(number)]))
        m_Failed = true;
    return true;
}

// Appends the identities in file order. After a bad element it reads on to the closing brace and
// returns false; the units already appended stay, but the caller's m_Failed keeps the block out of
// the table.
bool CSelectionGroupReader::ReadGroup(CReader& reader, CSelectionGroup& group)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return false;
    }
    bool good = true;
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_CLOSE_BRACE)
        {
            reader.Take();
            return good;
        }
        if (next == TOKEN_END_OF_INPUT)
            return reader.ReportMalformed();
        reader.NextMember();
        // next still holds the token peeked before NextMember; an identity has to open with a
        // brace.
        if (next != TOKEN_OPEN_BRACE)
        {
            reader.ReportUnexpected();
            good = false;
            continue;
        }
        CID unit;
        if (reader.ReadId(unit))
            group.push_back(unit);
        else
            good = false;
    }
}

void CSelectionGroupTable::Reset(std::vector<CCountryTag> countries)
{
    m_Countries = std::move(countries);
    // Sized from m_Countries because the parameter has been moved from. The same index must mean
    // the same country in both vectors, as Write pairs them.
    m_Blocks.assign(m_Countries.size(), SSelectionGroupBlock());
}

const SSelectionGroupBlock* CSelectionGroupTable::GetBlock(int countryIndex) const
{
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    if (countryIndex < 0 || countryIndex >= GetCountryCount())
        return nullptr;
    return &m_Blocks[static_cast<std::size_t>(countryIndex)];
}

bool CSelectionGroupTable::SetSelectionGroups(const SSelectionGroupBlock& groups, int countryIndex)
{
    if (countryIndex < 0 || countryIndex >= GetCountryCount())
        return false;
    m_Blocks[static_cast<std::size_t>(countryIndex)] = groups;
    return true;
}

int CSelectionGroupTable::FindSelectionGroup(const CID& unit, const CCountryTag& country) const
{
    const SSelectionGroupBlock* block = GetBlock(country.GetIndex());
    // A country outside the table gives the same -1 as a unit in no group.
    return block == nullptr ? -1 : block->Find(unit);
}

void CSelectionGroupTable::Write(CWriter& writer) const
{
    for (std::size_t index = 0; index < m_Blocks.size(); ++index)
        if (!m_Blocks[index].IsEmpty())
            writer.WriteObjectMember(TOKEN_selectionGroups, CSelectionGroupWriter(m_Countries[index], m_Blocks[index]));
}

bool CSelectionGroupTable::ReadEntry(CReader& reader)
{
    // Reading goes into this local object, so a block that fails halfway leaves the table
    // untouched.
    CSelectionGroupReader groups;
    if (!reader.ReadBlock(groups))
        return false;
    // The table is changed only after the whole block proved valid. A second entry for the same
    // country replaces the first and is not merged with it.
    if (groups.IsValid() && SetSelectionGroups(groups.GetBlock(), groups.GetTag().GetIndex()))
        return true;
    LOG(LOG_CATEGORY_ERROR) << "Selection groups in \"" << reader.GetPath() << "\" near line " << reader.GetLine()
                            << " name no country or no group; they are not read." << std::endl;
    return false;
}
