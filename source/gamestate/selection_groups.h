#pragma once
// Selection groups: for every country, ten numbered groups of units that the
// player recalls at once. Groups hold unit identities only; an identity whose
// unit is gone stays until the group changes. Saved per country under
// `selectionGroups`.

#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/persistent.h"

#include <array>
#include <vector>

using CSelectionGroup = std::vector<CID>;

// The ten groups of one country, numbered 0 to 9.
struct SSelectionGroupBlock
{
    static constexpr int GROUP_COUNT = 10;

    bool IsEmpty() const;
    // The number of the first group holding the identity, or -1.
    int Find(const CID& unit) const;

    std::array<CSelectionGroup, GROUP_COUNT> m_Groups;
};

// Writes one country's groups: tag = "GER", then each group that is not
// empty as its number = { { id = .. type = .. } ... }.
class CSelectionGroupWriter : public CPersistent
{
public:
    CSelectionGroupWriter(const CCountryTag& tag, const SSelectionGroupBlock& block);
    void WriteMembers(CWriter& writer) const override;

private:
    CCountryTag m_Tag;
    const SSelectionGroupBlock& m_Block;
};

// Reads one country's groups. What it read is used only when it is valid:
// no group number outside 0 to 9, no tag that names no country, no element
// of a group that is not an identity block. Without `tag` the groups belong
// to the null country.
class CSelectionGroupReader : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override;

    bool IsValid() const { return !m_Failed; }
    const CCountryTag& GetTag() const { return m_Tag; }
    const SSelectionGroupBlock& GetBlock() const { return m_Block; }

private:
    bool ReadGroup(CReader& reader, CSelectionGroup& group);

    CCountryTag m_Tag;
    SSelectionGroupBlock m_Block;
    bool m_Failed = false;
};

// The blocks of every country, indexed by the country index (0 the null
// country); always one block per country the table was reset with.
class CSelectionGroupTable
{
public:
    // Drops every block and makes one empty block per country, in index order.
    void Reset(std::vector<CCountryTag> countries);
    int GetCountryCount() const { return static_cast<int>(m_Blocks.size()); }

    // Null outside the table.
    const SSelectionGroupBlock* GetBlock(int countryIndex) const;
    // Replaces each of the country's ten groups by the given one; false
    // outside the table.
    bool SetSelectionGroups(const SSelectionGroupBlock& groups, int countryIndex);
    // The number of the first group of the country that holds the unit, or -1.
    int FindSelectionGroup(const CID& unit, const CCountryTag& country) const;

    // One `selectionGroups` member per country whose groups are not all
    // empty, in index order.
    void Write(CWriter& writer) const;
    // Reads the value of one `selectionGroups` member. False, logged, when
    // the block is not valid or names a country outside the table; the
    // table is then as it was.
    bool ReadEntry(CReader& reader);

private:
    std::vector<CCountryTag> m_Countries;
    std::vector<SSelectionGroupBlock> m_Blocks;
};
