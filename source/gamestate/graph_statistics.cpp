// Statistics series of the charts.

#include "gamestate/graph_statistics.h"

#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "platform/log.h"

#include <algorithm>
#include <utility>

void SGraphStatisticsItem::WriteMembers(CWriter& writer) const
{
    // The order matters only for the written text, since ReadMember picks each list by its key.
    WriteIntVector(writer, TOKEN_ledger_data_y, m_Y);
    WriteIntVector(writer, TOKEN_ledger_data_x, m_X);
    writer.WriteStringMember(TOKEN_name, m_Name);
}

bool SGraphStatisticsItem::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_ledger_data_x: ReadIntVector(reader, m_X); return true;
    case TOKEN_ledger_data_y: ReadIntVector(reader, m_Y); return true;
    // Skipping consumes the unknown value, so reading can go on at the next key.
    default: reader.SkipValue(); return true;
    }
}

void CGraphStatistics::AddPoint(const std::string& name, int y, int x)
{
    const auto it = std::find_if(m_Series.begin(), m_Series.end(),
                                 [&name](const SGraphStatisticsItem& item) { return item.m_Name == name; });
    if (it != m_Series.end())
    {
        // Both lists grow together, which keeps IsConsistent true: a third point makes both sizes
        // 3.
        it->m_Y.push_back(y);
        it->m_X.push_back(x);
        return;
    }
    SGraphStatisticsItem& item = m_Series.emplace_back();
    item.m_Name = name;
    item.m_Y.push_back(y);
    item.m_X.push_back(x);
}

void CGraphStatistics::WriteMembers(CWriter& writer) const
{
    for (const SGraphStatisticsItem& item : m_Series)
        writer.WriteObjectMember(TOKEN_ledger_data, item);
}

void CGraphStatistics::Read(CReader& reader)
{
    // New series are gathered in m_Reading, so a broken block cannot leave half of its series in
    // m_Series. Both members are reset because they outlive a single call.
    m_Reading.clear();
    m_ReadFailed = false;
    CPersistent::Read(reader);
    if (m_ReadFailed)
    {
        LOG(LOG_CATEGORY_ERROR) << "Statistics in \"" << reader.GetPath() << "\" near line " << reader.GetLine()
                                << ": a series has not as many x values as y values; the statistics are not read."
                                << std::endl;
    }
    else
    {
        // Series are appended without being merged by name. If a name then occurs twice, AddPoint
        // extends only the first series.
        for (SGraphStatisticsItem& item : m_Reading)
            m_Series.push_back(std::move(item));
    }
    m_Reading.clear();
}

bool CGraphStatistics::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_ledger_data)
    {
        reader.SkipValue();
        return true;
    }
    SGraphStatisticsItem item;
    // One series with 3 y values and 2 x values fails the whole block. Later series are still
    // parsed, so the reader gets past them.
    if (!reader.ReadBlock(item) || !item.IsConsistent())
        m_ReadFailed = true;
    else
        m_Reading.push_back(std::move(item));
    return true;
}
