#pragma once
// A moved acting capital rebuilds the area groups at once (their supply
// sources follow the seat). A step that hands over many provinces opens a
// hold: while one is open a moved seat only owes the rebuild, which the
// step's Regroup pays, or the last hold's end when a seat moved after it.
// Main thread only (country_capital.cpp).

class CSeatRegroupHold
{
public:
    CSeatRegroupHold();
    ~CSeatRegroupHold();
    CSeatRegroupHold(const CSeatRegroupHold&) = delete;
    CSeatRegroupHold& operator=(const CSeatRegroupHold&) = delete;

    // Rebuilds the area groups now; nothing is owed afterwards.
    void Regroup();

    // A seat moved: the groups are rebuilt now, or owed while a hold is open.
    static void SeatMoved();
};
