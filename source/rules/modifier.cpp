// The modifier value set: reading, arithmetic, texts and ratings.

#include "rules/modifier.h"

#include "core/string_helpers.h"
#include "maths/state_hash.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/map_services.h"
#include "rules/modifier_key.h"
#include "text/colour_codes.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace
{

// The slots that have a bit of the set blocks.
constexpr size_t MARKED_SLOTS = 32 * CStateHash::SPARSE_BLOCK;

// Breakdowns recurse into their sources; a modifier that became its own source
// through others would recurse for ever, so the walk gives up this deep.
constexpr int MAX_BREAKDOWN_DEPTH = 32;
// One count per thread, so breakdowns built at the same time on two threads do not use up each
// other's depth.
thread_local int t_BreakdownDepth = 0;

// Counts one level of GetBreakdownText while the object lives; the destructor gives the level back
// on each way out. A copy would take off a level it had not added, so copying is deleted.
class CBreakdownDepth
{
public:
    CBreakdownDepth() { ++t_BreakdownDepth; }
    ~CBreakdownDepth() { --t_BreakdownDepth; }
    CBreakdownDepth(const CBreakdownDepth&) = delete;
    CBreakdownDepth& operator=(const CBreakdownDepth&) = delete;
    // The constructor has already counted the current level: 32 nested calls go on and the 33rd
    // stops.
    bool TooDeep() const { return t_BreakdownDepth > MAX_BREAKDOWN_DEPTH; }
};

// Thousandths in 64 bits with the given decimals (at most three), truncated:
// the 32-bit ThousandthsToString for numbers that a percentage can reach.
std::string FormatThousandths(int64_t raw, int decimals)
{
    std::string text;
    uint64_t magnitude = static_cast<uint64_t>(raw);
    if (raw < 0)
    {
        text += '-';
        // Unsigned negation also holds for the lowest 64-bit number, whose positive counterpart
        // does not fit in int64_t.
        magnitude = 0 - magnitude;
    }
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof(digits), magnitude / 1000);
    text.append(digits, result.ptr);
    if (decimals > 0)
    {
        // For -12345 and one decimal the whole part is 12 and the rest 345, giving the digits 3, 4
        // and 5; only the first is kept, so the text is "-12.3".
        const unsigned fraction = static_cast<unsigned>(magnitude % 1000);
        const char fractionDigits[3] = {static_cast<char>('0' + fraction / 100),
                                        static_cast<char>('0' + fraction / 10 % 10),
                                        static_cast<char>('0' + fraction % 10)};
        text += '.';
        text.append(fractionDigits, static_cast<size_t>(std::min(decimals, 3)));
    }
    return text;
}

// The leading decimal integer of a text (blanks, a sign, digits), 0 when there
// is none; beyond 32 bits it saturates.
int LeadingInteger(std::string_view text)
{
    size_t position = 0;
    while (position < text.size() && (text[position] == ' ' || text[position] == '\t'))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '-' || text[position] == '+'))
        negative = text[position++] == '-';
    int64_t value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position)
    {
        value = value * 10 + (text[position] - '0');
        // Checked after each digit, so value stays small enough for the next multiplication by
        // ten. -2147483648 also leaves here and still comes out exact.
        if (value > INT32_MAX)
            return negative ? INT32_MIN : INT32_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

bool IsRevoltRisk(size_t index)
{
    return index == MODIFIER_LOCAL_REVOLT_RISK || index == MODIFIER_GLOBAL_REVOLT_RISK;
}
} // namespace

// One slot for each key known at this moment; keys registered later have no slot until
// GrowToKeyCount runs.
CModifier::CModifier() : m_Values(static_cast<size_t>(GetModifierKeyCount()))
{
}

CModifier::~CModifier() = default;

void CModifier::WriteMembers(CWriter&) const
{
}

bool CModifier::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_icon)
    {
        if (reader.IsValueBlock())
        {
            reader.ReportMalformed();
            reader.SkipValue();
            return true;
        }
        m_Icon = LeadingInteger(reader.GetValueText());
        return true;
    }

    const CModifierDefinition* key = FindModifierKey(token);
    if (key == nullptr)
    {
        // Logged but not an error of the block: data files carry keys of
        // other versions, and the rest of the block is still good.
        LOG(LOG_CATEGORY_ERROR) << "unknown modifier '" << reader.GetKeyText() << "' in file " << reader.GetPath()
                                << std::endl;
        reader.SkipValue();
        return true;
    }

    CFixedPoint value;
    // A value that does not read counts as 0 and replaces what the slot held.
    if (!reader.ReadFixedPoint(value))
        value = CFixedPoint();
    const size_t index = static_cast<size_t>(key->GetIndex());
    // The key may have been registered after this object was made.
    if (index >= m_Values.size())
        GrowToKeyCount();
    if (index < m_Values.size())
    {
        m_Values[index] = value;
        MarkSet(index, value);
    }
    return true;
}

void CModifier::PostRead()
{
}

std::string CModifier::GetName() const
{
    return {};
}

std::string CModifier::GetTooltip() const
{
    std::string text;
    // Keeps i below the number of keys, because the definition is used below without a null test.
    const size_t count = GetKeyedCount();
    for (size_t i = 0; i < count; ++i)
    {
        if (m_Values[i] == CFixedPoint())
            continue;
        if (!text.empty())
            text += '\n';
        text += GetModifierKey(static_cast<int>(i))->GetDisplayName();
        text += ": ";
        text += FormatValue(static_cast<int>(i), m_Values[i]);
    }
    return text;
}

std::string CModifier::GetValueText(int index, CFixedPoint factor) const
{
    if (index < 0 || static_cast<size_t>(index) >= GetKeyedCount())
        return {};
    return GetName() + ": " + FormatValue(index, m_Values[static_cast<size_t>(index)] * factor);
}

// Walks the sources depth first. A modifier without sources gives its own line; one with sources
// gives only theirs, so values it got by SetValue or reading do not appear.
std::string CModifier::GetBreakdownText(int index, CFixedPoint factor) const
{
    const CBreakdownDepth depth;
    if (depth.TooDeep())
        return {};

    std::string text;
    if (m_Sources.empty())
    {
        // Tests the unscaled value, so a factor of 0 still gives a line for a value that is set.
        if (GetValue(index) != CFixedPoint())
            text = GetValueText(index, factor);
        return text;
    }
    // Sources without a value for the key give no line and no separator.
    for (const CModifier* source : m_Sources)
    {
        const std::string line = TrimWhiteSpace(source->GetBreakdownText(index, factor));
        if (line.empty())
            continue;
        if (!text.empty())
            text += '\n';
        // A source with sources of its own can return several lines; the province name goes before
        // the first of them.
        if (source->IsProvinceModifier())
        {
            // The cast relies on the answer just given: a class that overrides IsProvinceModifier
            // to return true must derive from CProvinceModifier.
            text += static_cast<const CProvinceModifier*>(source)->GetProvinceName();
            text += ": ";
        }
        text += line;
    }
    return text;
}

bool CModifier::IsProvinceModifier() const
{
    return false;
}

// Averages a fixed amount for each value that is not 0; the size of the value plays no part.
// Without a positive weight, a positive revolt risk and an ordinary negative value give 0.750 -
// 0.500 = 0.250, divided by two values: 0.125.
CFixedPoint CModifier::GetAverageRating(const CRatingContext*, float weight) const
{
    const CFixedPoint factor = weight > 0.0f ? CFixedPoint(weight) : CFixedPoint();
    CFixedPoint sum;
    int64_t count = 0;
    for (size_t i = 0; i < m_Values.size(); ++i)
    {
        const CFixedPoint value = m_Values[i];
        if (value == CFixedPoint())
            continue;
        CFixedPoint d = CFixedPoint::FromRaw(IsRevoltRisk(i) ? 750 : i == MODIFIER_MAX_WAR_EXHAUSTION ? 1000 : 500);
        // With a positive weight the sign of the value is ignored; otherwise a negative value
        // counts against the sum.
        if (weight > 0.0f)
            d *= factor;
        else if (value < CFixedPoint())
            d = -d;
        sum += d;
        // Counts in fixed-point units, which the multiplication by ONE in the final division
        // balances. A count of 0 has to return before that division.
        count += CFixedPoint::ONE;
    }
    if (count == 0)
        return CFixedPoint();
    return CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{sum.GetRaw()} * CFixedPoint::ONE / count));
}

// Revolt risk adds a flat 0.5 whatever its value or sign, and the other listed slots add their
// value as it is. The rest count twentyfold, percentages with the sign turned: 0.100 gives -2 for
// a percentage and +2 for a plain number.
CFixedPoint CModifier::GetRating(const CRatingContext*) const
{
    const CFixedPoint twenty(20);
    CFixedPoint sum;
    const size_t count = GetKeyedCount();
    for (size_t i = 0; i < count; ++i)
    {
        const CFixedPoint value = m_Values[i];
        if (value == CFixedPoint())
            continue;
        switch (i)
        {
        case MODIFIER_LOCAL_REVOLT_RISK:
        case MODIFIER_GLOBAL_REVOLT_RISK: sum += CFixedPoint::FromRaw(500); break;
        case MODIFIER_LOCAL_MANPOWER:
        case MODIFIER_LOCAL_MANPOWER_MODIFIER:
        case MODIFIER_GLOBAL_MANPOWER_MODIFIER:
        case MODIFIER_ATTRITION:
        case MODIFIER_WAR_EXHAUSTION:
        case MODIFIER_MAX_WAR_EXHAUSTION:
        case MODIFIER_FORT_LEVEL: sum += value; break;
        default:
            if (GetModifierKey(static_cast<int>(i))->IsPercentage())
                sum -= value * twenty;
            else
                sum += value * twenty;
            break;
        }
    }
    return sum;
}

CFixedPoint CModifier::GetValue(const CModifierDefinition& key) const
{
    return key.IsNull() ? CFixedPoint() : GetValue(key.GetIndex());
}

// Does not grow the list, unlike ReadMember: an index without a slot is refused and nothing
// changes.
bool CModifier::SetValue(int index, CFixedPoint value)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Values.size())
        return false;
    m_Values[static_cast<size_t>(index)] = value;
    MarkSet(static_cast<size_t>(index), value);
    return true;
}

// The icon and the number of slots stay as they are.
void CModifier::Clear()
{
    std::fill(m_Values.begin(), m_Values.end(), CFixedPoint());
    m_Sources.clear();
    m_SetBlocks = 0;
}

// Copies neither sources nor icon and does not grow this object: slots past its end are dropped,
// and slots the source lacks become 0.
void CModifier::CopyValues(const CModifier& source)
{
    const size_t common = std::min(m_Values.size(), source.m_Values.size());
    std::copy_n(source.m_Values.begin(), common, m_Values.begin());
    std::fill(m_Values.begin() + static_cast<std::ptrdiff_t>(common), m_Values.end(), CFixedPoint());
    // May carry bits for blocks this shorter list does not have; the loops over the bits check the
    // size for that reason.
    m_SetBlocks = source.m_SetBlocks;
}

CModifier& CModifier::Scale(CFixedPoint factor)
{
    // A 0 stays 0, so the set blocks remain valid. The sources are not scaled, so a breakdown
    // shows the factor only when its caller passes it.
    for (CFixedPoint& value : m_Values)
        value *= factor;
    return *this;
}

// Adds the other's values and remembers its address for breakdowns. The other is not owned and
// must live as long as this object may ask its sources; adding it twice lists it twice.
void CModifier::Add(const CModifier& other)
{
    // Only an object that missed GrowToKeyCount can be shorter than a newer one.
    if (m_Values.size() < other.m_Values.size())
        GrowToKeyCount();
    const size_t common = std::min(m_Values.size(), other.m_Values.size());
    // A block of the other's without its bit holds only 0s, which add nothing.
    const size_t marked = std::min(common, MARKED_SLOTS);
    constexpr size_t BLOCK = CStateHash::SPARSE_BLOCK;
    const std::uint32_t otherBlocks = other.m_SetBlocks;
    // Clearing the lowest bit each round visits the marked blocks in ascending order: binary 1010
    // gives block 1, then block 3. That order lets the loop stop at the first block past the end.
    for (std::uint32_t blocks = otherBlocks; blocks != 0; blocks &= blocks - 1)
    {
        const size_t first = static_cast<size_t>(std::countr_zero(blocks)) * BLOCK;
        if (first >= marked)
            break;
        const size_t end = std::min(first + BLOCK, marked);
        for (size_t i = first; i < end; ++i)
            m_Values[i] += other.m_Values[i];
    }
    // Slots past the marked range have no bit that could rule them out, so they are all added.
    for (size_t i = marked; i < common; ++i)
        m_Values[i] += other.m_Values[i];
    m_SetBlocks |= otherBlocks;
    // An object added to itself doubles its values but must not become its own source, or its
    // breakdown would recurse.
    if (&other != this)
        m_Sources.push_back(&other);
}

// Bits are only added here, so a bit means that its block may hold a value, while a clear bit
// promises zeros. Add relies on that promise: a value stored without this call could be left out
// of sums.
void CModifier::MarkSet(size_t index, CFixedPoint value)
{
    if (value != CFixedPoint() && index < MARKED_SLOTS)
        m_SetBlocks |= std::uint32_t{1} << (index / CStateHash::SPARSE_BLOCK);
}

void CModifier::GrowToKeyCount()
{
    const size_t count = static_cast<size_t>(GetModifierKeyCount());
    // Only grows, so no value is lost; growing can move the values and invalidate pointers and
    // iterators into the list.
    if (m_Values.size() < count)
        m_Values.resize(count);
}

void CModifier::Hash(CStateHash& hash) const
{
    // Sets the upper 32 bits of the mask, so that blocks beyond those MarkSet records are passed
    // as marked instead of being taken for zeros.
    constexpr std::uint64_t WITHOUT_BIT = ~std::uint64_t{0} << 32;
    hash.AddSparseFixedList(m_Values, m_SetBlocks | WITHOUT_BIT);
}

void CModifier::PrefetchSetBlocks() const
{
    constexpr size_t BLOCK = CStateHash::SPARSE_BLOCK;
    // Prefetching is only a hint to the processor and changes no value.
    for (std::uint32_t blocks = m_SetBlocks; blocks != 0; blocks &= blocks - 1)
    {
        const size_t first = static_cast<size_t>(std::countr_zero(blocks)) * BLOCK;
        if (first >= m_Values.size())
            break;
        // A block may straddle two cache lines.
        const size_t last = std::min(first + BLOCK, m_Values.size()) - 1;
        CStateHash::Prefetch(m_Values.data() + first);
        CStateHash::Prefetch(m_Values.data() + last);
    }
    if (m_Values.size() > MARKED_SLOTS)
        CStateHash::Prefetch(m_Values.data() + MARKED_SLOTS, (m_Values.size() - MARKED_SLOTS) * sizeof(CFixedPoint));
}

bool CModifier::IsZero() const
{
    // Looks at the values themselves, since a block can stay marked after its values have gone
    // back to 0.
    return std::all_of(m_Values.begin(), m_Values.end(), [](CFixedPoint value) { return value == CFixedPoint(); });
}

// Lists of different length are equal when the extra slots are all 0: {1, 0} matches {1}. Icon and
// sources are not compared.
bool CModifier::HasSameValues(const CModifier& other) const
{
    const size_t common = std::min(m_Values.size(), other.m_Values.size());
    if (!std::equal(m_Values.begin(), m_Values.begin() + static_cast<std::ptrdiff_t>(common), other.m_Values.begin()))
        return false;
    const std::vector<CFixedPoint>& longer = m_Values.size() > common ? m_Values : other.m_Values;
    return std::all_of(longer.begin() + static_cast<std::ptrdiff_t>(common), longer.end(),
                       [](CFixedPoint value) { return value == CFixedPoint(); });
}

std::string CModifier::FormatValue(int index, CFixedPoint value)
{
    const CModifierDefinition* key = GetModifierKey(index);
    // An index without a definition counts as a plain number for which positive is bad, so a
    // positive value comes out red.
    const bool positiveIsGood = key != nullptr && key->IsPositiveGood();
    const bool percentage = key != nullptr && key->IsPercentage();

    std::string text;
    if (value == CFixedPoint())
        text = COLOUR_YELLOW;
    else
        text = (value > CFixedPoint()) == positiveIsGood ? COLOUR_GREEN : COLOUR_RED;
    // Only the plus is added here; the number formatting supplies the minus.
    if (value > CFixedPoint())
        text += '+';
    if (percentage)
    {
        // Raw 125 becomes 12500 and is written as "12.5". The product is formed in 64 bits because
        // a raw value above 21474836 times 100 no longer fits in 32.
        text += FormatThousandths(int64_t{value.GetRaw()} * 100, 1);
        text += '%';
    }
    else
    {
        text += ThousandthsToString(value.GetRaw(), 2);
    }
    text += COLOUR_WHITE;
    return text;
}

// The smaller of both counts, because keys can be registered after the slots were made.
size_t CModifier::GetKeyedCount() const
{
    return std::min(m_Values.size(), static_cast<size_t>(GetModifierKeyCount()));
}

bool CProvinceModifier::IsProvinceModifier() const
{
    return true;
}

std::string CProvinceModifier::GetProvinceName() const
{
    return m_Province != nullptr ? GetMapServices().GetProvinceName(*m_Province) : std::string();
}

void CModifierValues::WriteMembers(CWriter& writer) const
{
    const std::vector<CFixedPoint>& values = m_Source->GetValues();
    // Zeros and slots without a key are left out, so a reader must start from cleared values to
    // get the same set back.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].GetRaw() != 0)
            if (const CModifierDefinition* key = GetModifierKey(static_cast<int>(i)))
                writer.WriteFixedPoint(values[i], key->GetToken());
}

bool CModifierValues::ReadMember(CReader& reader, int token)
{
    // "icon" is no value of a sum.
    if (m_Target == nullptr || token == TOKEN_icon)
    {
        reader.SkipValue();
        return true;
    }
    return m_Target->ReadMember(reader, token);
}

// Gives base * (1 + value), cut toward 0. For 10 and 0.25 the raw numbers are 10000 * 1250 / 1000
// = 12500, which is 12.5. The product needs 64 bits, and the result must fit in 32 again.
CFixedPoint ApplyPercentage(CFixedPoint base, CFixedPoint value)
{
    const int64_t product = int64_t{base.GetRaw()} * (int64_t{CFixedPoint::ONE} + value.GetRaw());
    return CFixedPoint::FromRaw(static_cast<int32_t>(product / CFixedPoint::ONE));
}
