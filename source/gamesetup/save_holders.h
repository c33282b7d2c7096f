#pragma once
// Which players hold the saved game chosen for the start. Every machine
// reports its load with the checksum of the bytes it loaded; a player holds
// the game while its latest report is a load of the bytes the host sent.

#include <cstdint>
#include <map>
#include <optional>

class CSaveHolders
{
public:
    enum class EHolding
    {
        UNKNOWN,
        HOLDS,
        FAILED,
    };

    // A new choice: the reports so far were of another load.
    void Clear();
    // The checksum of the bytes the host sent; until it is known no load
    // counts as holding.
    void Expect(std::int32_t checksum) { m_Expected = checksum; }
    std::optional<std::int32_t> GetExpected() const { return m_Expected; }
    // The player's latest report replaces its earlier ones; the answer is
    // what the player now holds.
    EHolding Report(int playerId, bool loaded, std::int32_t checksum);
    // The game can no longer reach the player (its transfer failed).
    void Fail(int playerId) { Report(playerId, false, 0); }
    void Forget(int playerId) { m_Reports.erase(playerId); }
    EHolding GetHolding(int playerId) const;
    bool Holds(int playerId) const { return GetHolding(playerId) == EHolding::HOLDS; }

private:
    struct SReport
    {
        bool m_Loaded = false;
        std::int32_t m_Checksum = 0;
    };

    std::optional<std::int32_t> m_Expected;
    std::map<int, SReport> m_Reports;
};
