#pragma once
// The weather manager: the fronts of the map, one timer and one direction per
// low-pressure zone, and the hourly step that spreads high pressure, gives
// birth to fronts and moves them. A member of the game state, saved as its
// `weather` block.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CProvince;
class CWeatherFront;

// The distances of the high-pressure walks. An entry counts only while its
// stamp is the current walk's, so a walk starts without clearing anything.
class CPressureWalk
{
public:
    // Sizes the arrays for the ids 0 to count - 1 and starts a new walk.
    void Begin(std::size_t count);
    // 99999 for a province the walk has not reached.
    int GetDistance(int id) const;
    void SetDistance(int id, int distance);
    std::vector<CProvince*>& GetQueue() { return m_Queue; }

private:
    std::vector<int> m_Distances;
    std::vector<std::uint32_t> m_Stamps;
    std::uint32_t m_Generation = 0;
    std::vector<CProvince*> m_Queue;
};

class CWeatherManager : public CPersistent
{
public:
    static constexpr int UNREACHED = 99999;

    CWeatherManager();
    ~CWeatherManager() override;
    CWeatherManager(const CWeatherManager&) = delete;
    CWeatherManager& operator=(const CWeatherManager&) = delete;

    // One `front` block per front in list order, then the zones' timers
    // (`time`) and directions (`heading`, thousandths), so that a loaded or
    // joining game goes on as the running one.
    void WriteMembers(CWriter& writer) const override;
    // `front`, `time` and `heading`; older blocks without the arrays read as
    // before. A front naming a province outside the map fails (HasBadProvince).
    bool ReadMember(CReader& reader, int token) override;
    bool HasBadProvince() const { return m_BadProvince; }

    // Copies the weather defines into the working constants and sizes both
    // arrays to the map's low-pressure zones, keeping the entries they hold
    // (those of a save). Zero divisors in the defines are logged once each.
    void Init();
    // Every timer and direction back to 0.
    void Reset();
    // Deletes the fronts and empties both arrays, as a new game state.
    void Clear();
    // The hour: timers down, high pressure spread, fronts born and moved.
    void MoveFronts();
    // After a load, when the game is taken up: Init, then PointFronts.
    void RefreshAfterLoad();
    // Every province a front lists points at it, in list order.
    void PointFronts();
    // A front born at the first free low-pressure zone of the season; false
    // when none may have one.
    bool SpawnFront();
    // Before the first hour of a new game: every province at its target
    // temperature, then (when running ahead) the defines' hours ahead of
    // fronts and weather.
    void Prime(bool runAhead = true);

    const std::vector<std::unique_ptr<CWeatherFront>>& GetFronts() const { return m_Fronts; }
    std::vector<std::unique_ptr<CWeatherFront>>& GetFronts() { return m_Fronts; }
    std::vector<int>& GetTimers() { return m_Timers; }
    const std::vector<int>& GetTimers() const { return m_Timers; }
    std::vector<CFixedPoint>& GetDirections() { return m_Directions; }
    const std::vector<CFixedPoint>& GetDirections() const { return m_Directions; }
    bool IsInitialised() const { return m_Initialised; }

private:
    int CountFrontsFrom(const CProvince& home) const;
    void ClearTimersOf(const CProvince* home);

    std::vector<std::unique_ptr<CWeatherFront>> m_Fronts;
    std::vector<int> m_Timers;
    std::vector<CFixedPoint> m_Directions;
    CPressureWalk m_Walk;
    bool m_Initialised = false;
    bool m_BadProvince = false;
};
