#pragma once
// CModifier: the value set behind every bonus and penalty, one fixed-point
// value per modifier key (slot i for the key of index i, rules/modifier_key.h).
// Definitions read from data files derive from it; countries and provinces keep
// cumulative ones that they rebuild with Clear and Add.
//
// How a value enters the quantity it changes: a key shown as a percentage
// scales a base, base * (1000 + value) / 1000 in thousandths (ApplyPercentage,
// several percentage values summed inside the bracket first); a key shown as a
// number is added to the quantity.
//
// The values are read on every rule of every tick, so they are a plain array:
// GetValue is one indexed load, and Clear, CopyValues, Scale, Add and the
// comparisons are single passes that allocate nothing (Add appends to the
// sources, whose capacity Clear keeps).

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <string>
#include <vector>

class CModifierDefinition;
class CProvince;
class CRatingContext;
class CStateHash;

class CModifier : public CPersistent
{
public:
    // One zero value per key in the key table now.
    CModifier();
    CModifier(const CModifier& other) = default;
    CModifier& operator=(const CModifier& other) = default;
    // Does not delete the sources.
    ~CModifier() override;

    // Modifiers are never written.
    void WriteMembers(CWriter& writer) const override;
    // "icon" and every modifier key. A key given twice keeps its last value, a
    // malformed value gives 0 and is reported, and a member that names no key
    // is logged ("unknown modifier '<key>' in file <file>") and its value,
    // a whole block included, skipped.
    bool ReadMember(CReader& reader, int token) override;
    void PostRead() override;

    // The empty text; named definitions give their localised name.
    virtual std::string GetName() const;
    // One line per non-zero value in key order, "<key name>: <value>", the
    // value coloured by whether it is good; the empty text when all are 0.
    virtual std::string GetTooltip() const;
    // "<GetName>: " and the coloured value of the key at index times factor.
    // The empty text for an index outside the slots.
    virtual std::string GetValueText(int index, CFixedPoint factor) const;
    // Where the value of the key at index comes from: this modifier's own line
    // when it has no sources, otherwise the sources' lines (province modifiers
    // prefixed by their province's name), one per source with a value.
    virtual std::string GetBreakdownText(int index, CFixedPoint factor) const;
    virtual bool IsProvinceModifier() const;
    // Crude ratings for the AI; the context is not read.
    virtual CFixedPoint GetAverageRating(const CRatingContext* context, float weight) const;
    virtual CFixedPoint GetRating(const CRatingContext* context) const;

    // The value of the key at index; 0 for an index outside the slots.
    CFixedPoint GetValue(int index) const
    {
        return static_cast<unsigned>(index) < m_Values.size() ? m_Values[static_cast<unsigned>(index)]
                                                               : CFixedPoint();
    }
    // The same for a key object; the null key "NONE" gives 0.
    CFixedPoint GetValue(const CModifierDefinition& key) const;
    // Sets the value of the key at index; false, changing nothing, for an
    // index outside the slots.
    bool SetValue(int index, CFixedPoint value);
    int GetSlotCount() const { return static_cast<int>(m_Values.size()); }
    // The slots, for passes over all values.
    const std::vector<CFixedPoint>& GetValues() const { return m_Values; }

    int GetIcon() const { return m_Icon; }
    void SetIcon(int icon) { m_Icon = icon; }
    // The modifiers added since the last Clear, in order; not owned.
    const std::vector<const CModifier*>& GetSources() const { return m_Sources; }

    // Every value to 0 and the sources emptied; icon and capacity kept.
    void Clear();
    // The source's values; sources, icon and name stay.
    void CopyValues(const CModifier& source);
    // Every value becomes value * factor: the 64-bit product of the raws over
    // 1000, truncated toward zero, its low 32 bits.
    CModifier& Scale(CFixedPoint factor);
    // Adds the other's values (wrapping in 32 bits) and appends it to the
    // sources. A modifier added to itself doubles but is not its own source.
    void Add(const CModifier& other);
    // Appends zero slots until there is one per key; made-before-the-later-keys
    // objects call it before use.
    void GrowToKeyCount();

    // The values as a sparse list, reading only the blocks that a write may
    // have made non-zero; the same hash as all of them read.
    void Hash(CStateHash& hash) const;
    // Asks for the cache lines of those blocks.
    void PrefetchSetBlocks() const;

    // True when every value is 0.
    bool IsZero() const;
    // True when both hold the same values; a slot that one of them lacks
    // counts as 0. Sources, icon and names are not compared.
    bool HasSameValues(const CModifier& other) const;

protected:
    // The colour code, sign and number of value for the key at index, then the
    // code for white: "\xA7G+25.0%\xA7W".
    static std::string FormatValue(int index, CFixedPoint value);

private:
    // The common length of the value slots and the key table: how far every
    // pass over keys may go.
    size_t GetKeyedCount() const;
    // Marks the block of the slot at index when the value is not 0.
    void MarkSet(size_t index, CFixedPoint value);

    std::vector<const CModifier*> m_Sources;
    std::vector<CFixedPoint> m_Values;
    int m_Icon = 0;
    // Bit b on once a value of the hash's block b (CStateHash::SPARSE_BLOCK
    // slots) became non-zero since the last Clear; blocks past the 32nd have
    // no bit and are always read.
    std::uint32_t m_SetBlocks = 0;
};

// The modifier a province owns and rebuilds; its breakdown lines carry the
// province's name.
class CProvinceModifier : public CModifier
{
public:
    explicit CProvinceModifier(const CProvince* province) : m_Province(province) {}

    bool IsProvinceModifier() const override;
    const CProvince* GetProvince() const { return m_Province; }
    // The province's name through the map services; empty without a province.
    std::string GetProvinceName() const;

private:
    const CProvince* m_Province;
};

// A summed modifier's values as a saved block: each non-zero value under its
// key's keyword, in key order. Reading sets the keys the block names and
// leaves the others, as a definition's block does; sources are not saved.
class CModifierValues : public CPersistent
{
public:
    // Writes the modifier's values.
    explicit CModifierValues(const CModifier& source) : m_Source(&source) {}
    // Writes and reads the modifier's values.
    explicit CModifierValues(CModifier& target) : m_Source(&target), m_Target(&target) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

private:
    const CModifier* m_Source;
    CModifier* m_Target = nullptr;
};

// base * (1000 + value) / 1000 in thousandths with a 64-bit product, truncated
// toward zero and kept to its low 32 bits: the way a percentage key scales a
// quantity (0.25 makes a base 25 % larger).
CFixedPoint ApplyPercentage(CFixedPoint base, CFixedPoint value);
