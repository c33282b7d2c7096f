#pragma once
// CConvoyArrows: the routes of the player's convoys as arrows on the map in
// the supply and naval modes: the player's own convoys in list order, then,
// for every country the player gives lend-lease to, the first convoy there
// that carries the player's lend-lease. Each route is drawn a little deeper
// than the one before, so that routes on a shared path lie side by side; a
// supply convoy's route runs three map units aside from a resource convoy's
// on the same path. A route that crosses the east-west seam is drawn as two
// pieces. Display state of this machine only.

#include "graphics/device/d3d_maths.h"

#include <cstdint>
#include <string>
#include <vector>

class CConvoy;
class CCountry;
class CGraphicalMap;
class CMap;
class CUnitArrow;

// One arrow of a route: its points (x, height, y) and the province it hangs
// on, whose position it is placed against.
struct SConvoyRoutePiece
{
    std::vector<SVector3> m_Points;
    int m_Province = 0;
};

// A drawn piece: its arrow (null without a map or an arrow type of the
// name), the type's name and the depth it was drawn at.
struct SConvoyArrow
{
    CUnitArrow* m_pArrow = nullptr;
    std::uint64_t m_Sequence = 0;
    std::string m_Type;
    float m_Depth = 0.0f;
    SConvoyRoutePiece m_Piece;
};

class CConvoyArrows
{
public:
    // Each further convoy's route is drawn this much higher than the one
    // before (its depth falls by the step).
    static constexpr float DEPTH_STEP = 0.1f;
    // A supply convoy's route runs this far aside (map units, x and y).
    static constexpr int SUPPLY_ROUTE_SHIFT = 3;
    static constexpr const char* LEND_LEASE_ARROW = "unitInvasionArrow";
    static constexpr const char* SUPPLY_ARROW = "attackArrow";
    static constexpr const char* RESOURCE_ARROW = "moveArrow";

    // Without a map the counts are kept and nothing is drawn.
    explicit CConvoyArrows(CGraphicalMap* map);
    ~CConvoyArrows();
    CConvoyArrows(const CConvoyArrows&) = delete;
    CConvoyArrows& operator=(const CConvoyArrows&) = delete;

    // The convoys whose routes the player's map shows, in drawing order.
    static std::vector<const CConvoy*> FindDrawnConvoys(const CCountry& player);
    // The pieces of the convoy's route over the map; none for an empty path.
    // A province index outside the map's table ends the route there.
    static std::vector<SConvoyRoutePiece> TraceRoute(const CConvoy& convoy, const CMap& map);
    static const char* ChooseArrowType(const CConvoy& convoy);

    // Every arrow removed, then the routes of the drawn convoys made again.
    void Place(const CCountry& player);
    // Every arrow removed; the next Place starts from nothing.
    void Clear();
    // Whether the frame places the routes again: never placed since the last
    // clear, more convoys due than were drawn at the last placement, or the
    // player's convoys changed.
    bool IsPlacementDue(int dueConvoys, bool convoysChanged) const;

    // Every piece drawn since the last clear, in drawing order.
    const std::vector<SConvoyArrow>& GetArrows() const { return m_Arrows; }
    // The convoys drawn at the last placement (those with an empty path too).
    int GetPlacedConvoyCount() const { return m_PlacedConvoys; }
    bool IsPlaced() const { return m_Placed; }
    // How often the routes were placed since the arrows were made.
    int GetPlacementCount() const { return m_Placements; }

private:
    void BuildConvoyArrows(const CConvoy& convoy, float depth);
    CUnitArrow* MakeArrow(const SConvoyRoutePiece& piece, const std::string& type, float depth);

    CGraphicalMap* m_pMap;
    std::vector<SConvoyArrow> m_Arrows;
    int m_PlacedConvoys = 0;
    int m_Placements = 0;
    bool m_Placed = false;
};
