#pragma once
// CPathArrow: an arrow along a list of provinces on the 3-D map, as the
// plans' axes and the convoy routes draw them: its points, and the arrow
// made from them in a group of the graphical map, hung on its first
// province and registered under it.

#include "graphics/device/d3d_maths.h"

#include <cstdint>
#include <string>
#include <vector>

class CGraphicalMap;
class CMap;
class CUnitArrow;

class CPathArrow
{
public:
    // The arrow hangs this far below the province it is placed against.
    static constexpr float BASE_DEPTH = 0.52f;
    // The height of a point over land (or no province) and over sea.
    static constexpr float LAND_HEIGHT = 0.02f;
    static constexpr float SEA_HEIGHT = 0.0f;

    // The point of the map position with the height of the map there.
    static SVector3 PointAt(const CMap& map, int x, int y);
    // How far an arrow runs past its last point: a quarter of the last
    // step, cut towards zero.
    static int Overshoot(int to, int from);
    // The points along the provinces P0 ... Pn-1 that the map knows: P0
    // twice, every province but the first, then the overshoot past the last;
    // one province gives P0 three times. None without a known province.
    static std::vector<SVector3> MakePoints(const std::vector<int>& path, const CMap& map);
    // The arrow of the type along the path in the group, placed against its
    // first known province; null for a path without a known province or a
    // type the graphics lack.
    static CUnitArrow* Build(const std::vector<int>& path, const std::string& type, int group, CGraphicalMap& map);
    // An arrow of the type over the points: added to the group, hung on the
    // province's entry when it has one and registered under the province,
    // placed back by the province's position and lowered by the depth
    // (BASE_DEPTH and the depth below it), at full length and shown; null
    // for a type the graphics lack.
    static CUnitArrow* MakeRegistered(CGraphicalMap& map, const std::string& type, int group,
                                      const std::vector<SVector3>& points, int province, float depth);
    // Hides the arrow, forgets its registration and deletes it from the
    // group; an arrow the group no longer holds is only forgotten.
    static void Remove(CGraphicalMap& map, CUnitArrow* arrow, std::uint64_t sequence, int group);
};
