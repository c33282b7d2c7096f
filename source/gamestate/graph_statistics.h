#pragma once
// Named number series for the statistics charts: income, nation size and
// inflation. Each series is one country's values (y) and the points in time
// they belong to (x), kept as two parallel lists.

#include "persistence/persistent.h"

#include <string>
#include <vector>

struct SGraphStatisticsItem : public CPersistent
{
    static constexpr const char* DEFAULT_NAME = "Empty";

    // ledger_data_y, ledger_data_x (neither when empty), then name.
    void WriteMembers(CWriter& writer) const override;
    // name, ledger_data_x and ledger_data_y; other keys are skipped silently.
    bool ReadMember(CReader& reader, int token) override;

    // Every y value has its x value.
    bool IsConsistent() const { return m_Y.size() == m_X.size(); }

    std::string m_Name = DEFAULT_NAME;
    std::vector<int> m_Y;
    std::vector<int> m_X;
};

class CGraphStatistics : public CPersistent
{
public:
    // Appends (y, x) to the first series of exactly that name, or a new
    // series of the one point when none has it.
    void AddPoint(const std::string& name, int y, int x);
    void Clear() { m_Series.clear(); }

    const std::vector<SGraphStatisticsItem>& GetSeries() const { return m_Series; }

    // One ledger_data block per series, in order.
    void WriteMembers(CWriter& writer) const override;
    // The series of the block are appended only when every one of them holds
    // as many x values as y values; otherwise the block is logged and the
    // collection stays as it was.
    void Read(CReader& reader) override;
    bool ReadMember(CReader& reader, int token) override;

private:
    std::vector<SGraphStatisticsItem> m_Series;
    // The series of the block being read, and whether one of them was broken.
    std::vector<SGraphStatisticsItem> m_Reading;
    bool m_ReadFailed = false;
};
