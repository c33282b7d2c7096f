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

class CMap;
class CProvince;
class CWeatherFront;

// A step of a high-pressure walk: a neighbour that has a template, with its
// size class.
struct SPressureStep
{
    CProvince* m_Province;
    int m_Id;
    int m_SizeClass;
};

// The distances of the high-pressure walks. An entry counts only while its
// stamp is the current walk's, so a walk starts without clearing anything.
// The steps out of every province are kept side by side, so that a walk
// reads a neighbour's province only when it may raise its pressure.
class CPressureWalk
{
public:
    // Sizes the arrays for the map's ids and starts a new walk; the steps
    // are taken again for another map or a map whose neighbours changed.
    void Begin(const CMap& map);
    // The next walk takes the steps again.
    void ForgetSteps() { m_StepsMap = nullptr; }
    // The steps of the province's template's adjacencies, in their order;
    // an id outside the map has none.
    bool HasSteps(int id) const { return id >= 0 && static_cast<std::size_t>(id) + 1 < m_StepStarts.size(); }
    const SPressureStep* StepsBegin(int id) const { return m_Steps.data() + m_StepStarts[static_cast<std::size_t>(id)]; }
    const SPressureStep* StepsEnd(int id) const { return m_Steps.data() + m_StepStarts[static_cast<std::size_t>(id) + 1]; }
    // 99999 for a province the walk has not reached.
    int GetDistance(int id) const;
    void SetDistance(int id, int distance);
    std::vector<CProvince*>& GetQueue() { return m_Queue; }

private:
    struct SReach
    {
        int m_Distance;
        std::uint32_t m_Stamp;
    };
    void TakeSteps(const CMap& map);

    std::vector<SReach> m_Reach;
    std::uint32_t m_Generation = 0;
    std::vector<CProvince*> m_Queue;
    std::vector<std::uint32_t> m_StepStarts;
    std::vector<SPressureStep> m_Steps;
    const CMap* m_StepsMap = nullptr;
    std::uint64_t m_StepsRevision = 0;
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
    // A caller that may change the list: the next hour takes the fronts off
    // the whole map.
    std::vector<std::unique_ptr<CWeatherFront>>& GetFronts()
    {
        m_SweepDue = true;
        return m_Fronts;
    }
    std::vector<int>& GetTimers() { return m_Timers; }
    const std::vector<int>& GetTimers() const { return m_Timers; }
    std::vector<CFixedPoint>& GetDirections() { return m_Directions; }
    const std::vector<CFixedPoint>& GetDirections() const { return m_Directions; }
    bool IsInitialised() const { return m_Initialised; }

private:
    int CountFrontsFrom(const CProvince& home) const;
    void ClearTimersOf(const CProvince* home);
    void TakeFrontsOffProvinces(const CMap& map);

    std::vector<std::unique_ptr<CWeatherFront>> m_Fronts;
    std::vector<int> m_Timers;
    std::vector<CFixedPoint> m_Directions;
    CPressureWalk m_Walk;
    bool m_Initialised = false;
    bool m_BadProvince = false;
    // The hour's own steps leave a front only on the provinces of the fronts
    // it keeps; after anything else (a load, a new game, a list changed from
    // outside) the first hour takes the fronts off every province.
    bool m_SweepDue = true;
};
