#pragma once
// What the shell keeps of one air order dialog for the next: priority,
// stance, target shape and the mission type ("none" at first).

struct SAirOrderSettings
{
    static constexpr int NO_MISSION = 397;

    int m_Priority = 0;
    int m_Stance = 0;
    int m_Shape = 0;
    int m_Mission = NO_MISSION;
};
