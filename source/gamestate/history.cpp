// History entries and containers: dated insertion, the walk between two
// dates, and the history grammar of files and blocks.

#include "gamestate/history.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/goods_keys.h"

#include <algorithm>

namespace
{
// The position in this table is the goods number, and both lookups below depend on it: index 2
// holds TOKEN_money, so good 2 and the money key map to each other.
constexpr int GOODS_KEYS[GOODS_TRADED_COUNT] = {TOKEN_supplies, TOKEN_fuel,  TOKEN_money,         TOKEN_crude_oil,
                                                TOKEN_metal,    TOKEN_energy, TOKEN_rare_materials};

// The members of one date block, each handed to the container with the date.
class CDateBlock : public CPersistent
{
public:
    CDateBlock(CHistoryContainer& container, const COrvDate& date) : m_Container(container), m_Date(date) {}
    bool ReadMember(CReader& reader, int token) override
    {
        m_Container.ReadEntry(m_Date, reader, token);
        return true;
    }

private:
    // Held by reference, so the block must not outlive its container; ReadMember uses it only as a
    // local.
    CHistoryContainer& m_Container;
    COrvDate m_Date;
};
} // namespace

int GetGoodsOfHistoryKey(int token)
{
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        if (GOODS_KEYS[goods] == token)
            return goods;
    return -1;
}

int GetHistoryKeyOfGoods(int goods)
{
    return goods >= 0 && goods < GOODS_TRADED_COUNT ? GOODS_KEYS[goods] : TOKEN_none;
}

bool CHistoryEntry::IsUndatedDate(const COrvDate& date)
{
    // Widened to 64 bits before the subtraction, so that the difference cannot overflow an int.
    const std::int64_t days =
        (std::int64_t{date.GetHours()} - CGregorianDate::YEAR_ZERO_HOURS) / CGregorianDate::HOURS_PER_DAY;
    // Integer division drops the part year: a date 2 * DAYS_PER_YEAR days after year zero gives 2
    // and is dated, while one day less gives 1 and is undated. Dates before year zero count as
    // undated too.
    return days / CGregorianDate::DAYS_PER_YEAR < 2;
}

void CHistoryContainer::WriteMembers(CWriter& writer) const
{
    for (const std::unique_ptr<CHistoryEntry>& entry : m_Entries)
    {
        if (!entry->HasMembers())
            continue;
        if (entry->IsUndated())
            entry->WriteMembers(writer);
        else
            writer.WriteMember(entry->GetDate().ToString(), *entry);
    }
}

bool CHistoryContainer::ParseDateKey(std::string_view key, COrvDate& date)
{
    // Only the leading number decides. "1936.1.1" is a date and so is "-5.1.1", but "0.1.1", "-0"
    // and "money" are not, and ReadMember treats those as ordinary keys.
    std::size_t pos = 0;
    const bool negative = pos < key.size() && key[pos] == '-';
    if (negative)
        ++pos;
    bool nonZero = false;
    bool digits = false;
    for (; pos < key.size() && key[pos] >= '0' && key[pos] <= '9'; ++pos)
    {
        digits = true;
        nonZero = nonZero || key[pos] != '0';
    }
    if (!digits || !nonZero)
        return false;
    date.FromString(key);
    return true;
}

bool CHistoryContainer::ReadMember(CReader& reader, int token)
{
    COrvDate date;
    if (!ParseDateKey(reader.GetKeyText(), date))
    {
        ReadEntry(CHistoryEntry::GetDefaultDate(), reader, token);
        return true;
    }
    // A date must open a block. A plain value after it is reported and skipped, and reading
    // continues.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return true;
    }
    CDateBlock block(*this, date);
    reader.ReadBlock(block);
    return true;
}

void CHistoryContainer::ReadEntry(const COrvDate&, CReader& reader, int)
{
    reader.ReportUnexpected();
    reader.SkipValue();
}

void CHistoryContainer::AddEntry(std::unique_ptr<CHistoryEntry> entry)
{
    // Unless the container keeps entry dates, this replaces even the date that AddDated has just
    // set. It must come before the insertion, which sorts by that date.
    if (!KeepsEntryDates())
        entry->SetDate(m_Date);
    InsertInDateOrder(m_Entries, std::move(entry));
}

void CHistoryContainer::AddDated(std::unique_ptr<CHistoryEntry> entry, const COrvDate& date)
{
    entry->SetDate(date);
    AddEntry(std::move(entry));
}

void CHistoryContainer::ExecuteAll(bool forward)
{
    // Undoing runs from the last entry to the first, so each entry puts back what it found when it
    // was applied. If A sets 1 and B then sets 2, undoing B restores 1 before A restores the older
    // value.
    if (forward)
        for (const std::unique_ptr<CHistoryEntry>& entry : m_Entries)
            entry->Execute(true);
    else
        for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
            (*it)->Execute(false);
}

void CHistoryContainer::ExecuteBetween(const COrvDate& from, const COrvDate& to)
{
    // Equal dates select no entry, because no date is both after and up to the same day.
    ExecuteEntriesBetween(m_Entries, from, to);
}

void CHistoryContainer::SetDate(const COrvDate& date)
{
    m_Date = date;
    if (!KeepsEntryDates())
        for (const std::unique_ptr<CHistoryEntry>& entry : m_Entries)
            entry->SetDate(date);
}

void CHistoryContainer::DropEntriesAfter(const COrvDate& date)
{
    std::erase_if(m_Entries, [&date](const std::unique_ptr<CHistoryEntry>& entry) { return entry->GetDate() > date; });
}

std::vector<std::unique_ptr<CHistoryEntry>> CHistoryContainer::TakeEntriesUpTo(const COrvDate& date)
{
    std::vector<std::unique_ptr<CHistoryEntry>> taken;
    // Entries dated exactly on the date are taken too. Moving them out leaves null slots, which
    // the erase below must remove before anything reads a date through them.
    for (std::unique_ptr<CHistoryEntry>& entry : m_Entries)
        if (entry->GetDate() <= date)
            taken.push_back(std::move(entry));
    std::erase(m_Entries, nullptr);
    return taken;
}
