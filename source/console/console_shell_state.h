#pragma once
// What the console reads and turns of the in-game shell's interface state:
// the four painting modes (the shell's map modes read the continents'), the
// selection as the shell last gave it to a typed line, and the local
// clipboard text. Interface state of one machine, never part of the game.

#include <cstdint>
#include <string>
#include <vector>

struct SConsoleShellState
{
    bool m_PaintMap = false;
    bool m_PaintRegions = false;
    bool m_PaintContinents = false;
    bool m_PaintInfrastructure = false;
    // The selected provinces' ids in selection order.
    std::vector<int> m_SelectedProvinces;
    // The identity number of the first selected unit; 0 when none.
    std::uint32_t m_SelectedUnit = 0;
    // The text "copyprov" put on the clipboard last.
    std::string m_ClipboardText;
};

SConsoleShellState& GetConsoleShellState();
// Every mode off, nothing selected.
void ResetConsoleShellState();
