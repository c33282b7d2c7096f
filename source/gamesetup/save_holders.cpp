// The record of who holds the setup's saved game.

#include "gamesetup/save_holders.h"

void CSaveHolders::Clear()
{
    m_Expected.reset();
    m_Reports.clear();
}

CSaveHolders::EHolding CSaveHolders::Report(int playerId, bool loaded, std::int32_t checksum)
{
    m_Reports[playerId] = SReport{loaded, checksum};
    return GetHolding(playerId);
}

// A load of other bytes than those sent is as good as none: that machine
// would play another game.
CSaveHolders::EHolding CSaveHolders::GetHolding(int playerId) const
{
    const auto found = m_Reports.find(playerId);
    if (found == m_Reports.end())
        return EHolding::UNKNOWN;
    const SReport& report = found->second;
    if (!report.m_Loaded)
        return EHolding::FAILED;
    if (!m_Expected)
        return EHolding::UNKNOWN;
    return report.m_Checksum == *m_Expected ? EHolding::HOLDS : EHolding::FAILED;
}
