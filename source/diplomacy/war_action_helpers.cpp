// Ending a pair's casus belli for good.

#include "diplomacy/war_action_helpers.h"

#include "diplomacy/casus_belli_use.h"

#include <vector>

namespace
{
// The pointer is dead once this returns. The deletion comes after the two calls that still need
// the object.
void EndWarActionCasusBelli(CDiplomacyStatus& status, CCasusBelli* casusBelli)
{
    LoseCasusBelli(*casusBelli, status, false);
    CCurrentGameState::Get().GetDiplomacy().RemoveRelation(casusBelli);
    delete casusBelli;
    status.SetChanged(true);
}
} // namespace

void EndAllCasusBelli(CDiplomacyStatus& status)
{
    // Ending a casus belli takes it off the status's list, so the loop that ends them runs over a
    // copy of the pointers.
    std::vector<CCasusBelli*> held;
    for (CCasusBelli* casusBelli : status.GetCasusBelli())
        held.push_back(casusBelli);
    for (CCasusBelli* casusBelli : held)
        EndWarActionCasusBelli(status, casusBelli);
    status.SetChanged(true);
}

bool EndCasusBelliOfType(CDiplomacyStatus& status, int typeIndex)
{
    for (CCasusBelli* casusBelli : status.GetCasusBelli())
        if (casusBelli->GetTypeIndex() == typeIndex)
        {
            // The list has just changed, so the loop must not go on.
            EndWarActionCasusBelli(status, casusBelli);
            return true;
        }
    return false;
}
