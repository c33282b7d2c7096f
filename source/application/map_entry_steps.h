#pragma once
// CMapEntrySteps: the in-game shell's answer to the intelligence passes that
// redraw a province's map entry. A pass raises the local player's view of
// provinces on worker threads; each redraw only marks that the view moved
// on, and the shell's next frame works the map's fog out anew from the game
// (once, however many provinces the pass touched). Display state of this
// machine: nothing of the game is written.

#include "gamestate/simulation_steps.h"

#include <atomic>

class CMapEntrySteps : public CSimulationSteps
{
public:
    // Any thread.
    void RefreshMapEntry(CProvince& province) override;
    // Whether a redraw came since the last call; clears the mark.
    bool TakeRedrawn();

private:
    std::atomic<bool> m_Redrawn{false};
};
