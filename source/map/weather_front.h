#pragma once
// A weather front: born at a low-pressure zone, it drifts across the map in a
// slowly turning direction, lowers the pressure where it passes and carries
// humidity, wind and temperature into the provinces it enters. The weather
// manager owns the fronts; a front only points at its provinces.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <string>
#include <vector>

class CProvince;
class CWeather;

class CWeatherFront : public CPersistent
{
public:
    // Distance from its first province to its home beyond which a small front dies.
    static constexpr int MAX_DRIFT = 4000;

    // An empty front, to be read.
    CWeatherFront() = default;
    // A front born at the home province: it covers the home, moves at once,
    // and the home's pressure falls by the low-pressure draw (one counted draw).
    CWeatherFront(CProvince& home, CFixedPoint direction, CFixedPoint rotation);

    // direction, rotation, speed and home, then the provinces as a block of ids.
    void WriteMembers(CWriter& writer) const override;
    // The same keys; an id that names no province of the map is remembered
    // (HasBadProvince) and the load that read it fails.
    bool ReadMember(CReader& reader, int token) override;
    bool HasBadProvince() const { return m_BadProvince; }

    // The hourly step: counts down, then moves on to the neighbours in its
    // direction. False when the front has died.
    bool Update();
    // "WEATHER_FRONT" with DIR the compass text of the direction.
    std::string GetTooltip() const;

    // Every province of the front points at it.
    void PointProvinces();

    CFixedPoint GetDirection() const { return m_Direction; }
    CFixedPoint GetRotation() const { return m_Rotation; }
    int GetSpeed() const { return m_Speed; }
    void SetSpeed(int speed) { m_Speed = speed; }
    CProvince* GetHome() const { return m_Home; }
    const std::vector<CProvince*>& GetProvinces() const { return m_Provinces; }

    // The heading x lies within the half-width w of the angle a, on a circle
    // of 1000 units (x and the window's ends taken as remainders 0 to 999).
    static bool IsWithinAngle(CFixedPoint x, int angle, CFixedPoint halfWidth);
    // The source's air moves into the target weathers.
    static void SpreadTo(CWeather& source, const std::vector<CWeather*>& targets);

private:
    CProvince* ReadProvince(int id);
    bool IsTooFarFromHome() const;
    // Takes the neighbours of the old province F in the front's direction.
    void TakeNeighbours(CProvince& from, CFixedPoint halfWidth, std::size_t heldBefore);

    CFixedPoint m_Direction;
    std::vector<CProvince*> m_Provinces;
    CProvince* m_Home = nullptr;
    CFixedPoint m_Rotation;
    std::int32_t m_Speed = 0;
    bool m_BadProvince = false;
    // The provinces before a move, kept to spare an allocation each move.
    std::vector<CProvince*> m_Old;
    std::vector<CWeather*> m_Taken;
};
