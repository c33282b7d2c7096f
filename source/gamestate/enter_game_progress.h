#pragma once
// The phases of taking up a game, as the loading screen and the time log see
// them. Whoever takes a game up (the in-game shell, the simulator, a test)
// may watch them: the shell logs a timing line as each phase ends and builds
// its screen at the point where the world is ready and the intelligence not
// yet updated.

enum class EEnterGamePhase
{
    Countries,
    Provinces,
    InformationCaches,
    Supply,
    // A new game's only: the weather run ahead, then its first day with the
    // economy's settling.
    Weather,
    IntelSetup,
    // The world is taken up; the intelligence update follows. No timing line.
    WorldReady,
    IntelUpdate,
};

// The time-log text of a phase's end; null for WorldReady.
const char* GetEnterGamePhaseText(EEnterGamePhase phase);

class IEnterGameProgress
{
public:
    virtual ~IEnterGameProgress() = default;
    virtual void OnEnterGamePhaseDone(EEnterGamePhase phase) = 0;
};
