#pragma once
// Whether fleets reach provinces, with the answers a planning run has found
// so far. A list of searches runs side by side on the worker threads: a
// search reads only the hour's state, which stands still while the computer
// opponents plan, so every answer is the one a search on this thread would
// give, whatever the thread count.

#include <cstddef>
#include <cstdint>
#include <vector>

class CNavy;
class CProvince;

struct SFleetTrip
{
    CNavy* m_Fleet = nullptr;
    CProvince* m_Target = nullptr;
};

class CFleetReach
{
public:
    // Searches the trips not answered yet, side by side; one runs here.
    void Learn(const std::vector<SFleetTrip>& trips);
    // The answer found before, or a search on this thread.
    bool Reaches(CNavy& fleet, CProvince& target);
    // The first of the targets, in their order, that the fleet reaches,
    // searched in batches of one, two, four ... up to the threads the game
    // may use; null when it reaches none.
    CProvince* FindFirstReached(CNavy& fleet, const std::vector<CProvince*>& targets);

private:
    struct SAnswer
    {
        SFleetTrip m_Trip;
        bool m_Reached = false;
    };
    const SAnswer* Find(const CNavy& fleet, const CProvince& target) const;

    std::vector<SAnswer> m_Answers;
};
