// Arrows along provinces on the 3-D map.

#include "application/path_arrow.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "graphics/3d_object_group.h"
#include "graphics/arrow_type.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "map/map.h"
#include "map/province_template.h"
#include "mapobjects/unit_arrow.h"

namespace
{
// Turns a list of province ids into an arrow object on the map and takes it off again. Build maps
// the ids to points through MakePoints, and MakeRegistered makes the arrow from them, adds it to a
// group, ties it to a province and shows it. Remove undoes this, and needs the creation sequence
// the caller kept. FindPlace is the shared filter: ids of zero or below, and ids the map does not
// know, give null.
const CProvinceTemplate* FindPlace(const CMap& map, int id)
{
    return id > 0 ? map.GetProvinceTemplate(id) : nullptr;
}
} // namespace

// The map's y becomes the point's z, and the point's own y is the height.
SVector3 CPathArrow::PointAt(const CMap& map, int x, int y)
{
    const CProvinceTemplate* place = map.GetProvinceTemplate(map.GetProvinceAtPixel(x, y));
    const float height = place != nullptr && place->IsSea() ? SEA_HEIGHT : LAND_HEIGHT;
    return {static_cast<float>(x), height, static_cast<float>(y)};
}

int CPathArrow::Overshoot(int to, int from)
{
    // From 100 to 110 gives 2.5, cut to 2; from 110 to 100 gives -2.
    return static_cast<int>(static_cast<float>(to - from) * 0.25f);
}

// Provinces that come from saves and commands: an id the map has no
// province for is passed over.
std::vector<SVector3> CPathArrow::MakePoints(const std::vector<int>& path, const CMap& map)
{
    std::vector<const CProvinceTemplate*> places;
    for (const int id : path)
        if (const CProvinceTemplate* place = FindPlace(map, id))
            places.push_back(place);
    std::vector<SVector3> points;
    if (places.empty())
        return points;
    const auto at = [&map](const CProvinceTemplate& place) {
        return PointAt(map, place.GetUnitX(), place.GetUnitY());
    };
    points.push_back(at(*places.front()));
    // The loop runs one behind, so the first province is added again and the last is left to the
    // lines below. Provinces at x 100, 140 and 200 give 100, 100, 140, 200 and 215.
    for (std::size_t k = 1; k < places.size(); ++k)
        points.push_back(at(*places[k - 1]));
    const CProvinceTemplate& last = *places.back();
    // A single province serves as its own predecessor, which makes the overshoot zero.
    const CProvinceTemplate& before = places.size() >= 2 ? *places[places.size() - 2] : last;
    points.push_back(at(last));
    points.push_back(PointAt(map, last.GetUnitX() + Overshoot(last.GetUnitX(), before.GetUnitX()),
                             last.GetUnitY() + Overshoot(last.GetUnitY(), before.GetUnitY())));
    return points;
}

CUnitArrow* CPathArrow::Build(const std::vector<int>& path, const std::string& type, int group, CGraphicalMap& map)
{
    const CMap* world = CMap::GetInstance();
    if (world == nullptr)
        return nullptr;
    const std::vector<SVector3> points = MakePoints(path, *world);
    if (points.empty())
        return nullptr;
    int first = 0;
    // The same filter as in MakePoints, so this id belongs to the province of the first point.
    for (const int id : path)
        if (FindPlace(*world, id) != nullptr)
        {
            first = id;
            break;
        }
    return MakeRegistered(map, type, group, points, first, 0.0f);
}

CUnitArrow* CPathArrow::MakeRegistered(CGraphicalMap& map, const std::string& type, int group,
                                       const std::vector<SVector3>& points, int province, float depth)
{
    CGraphics& graphics = map.GetGraphics();
    // The cast also gives null for a type of another kind, and nothing has been allocated yet at
    // that point.
    auto* arrowType = dynamic_cast<CArrowType*>(graphics.GetTypes().Find3dType(type));
    const CMap* world = CMap::GetInstance();
    if (arrowType == nullptr || world == nullptr)
        return nullptr;
    auto* arrow = new CUnitArrow(arrowType, &graphics, nullptr, world, points, false);
    map.GetGroup(group).AddObject(arrow);
    if (CGraphicalProvince* entry = map.FindEntry(province))
        map.PlaceObjectInProvince(*entry, *arrow, false);
    map.RegisterMapObject(*arrow, province);
    const CProvinceTemplate* place = FindPlace(*world, province);
    // The points hold map positions, so the shift makes them relative to the province: with the
    // province at x 300, a point at 340 lands at 40. An unknown province shifts by nothing
    // sideways.
    const float x = place != nullptr ? static_cast<float>(place->GetUnitX()) : 0.0f;
    const float y = place != nullptr ? static_cast<float>(place->GetUnitY()) : 0.0f;
    arrow->SetLocalMatrix(MatrixTranslation(-x, -(depth + BASE_DEPTH), -y));
    arrow->UpdateWorldMatrix();
    arrow->SetProgress(1.0f);
    // The arrow hangs below the province's point and is drawn over the land
    // it crosses.
    arrow->SetDeferred(true);
    arrow->Show();
    return arrow;
}

void CPathArrow::Remove(CGraphicalMap& map, CUnitArrow* arrow, std::uint64_t sequence, int group)
{
    if (arrow == nullptr)
        return;
    map.ForgetMapObject(arrow);
    C3dObjectGroup& objects = map.GetGroup(group);
    // The arrow may already have been deleted with its group, so it is looked up by sequence and
    // compared by address before it is dereferenced.
    const auto held = objects.GetObjects().find(sequence);
    if (held == objects.GetObjects().end() || held->second != arrow)
        return;
    arrow->Hide();
    map.GetGraphics().DeleteObject(arrow, &objects);
    map.SetRedraw();
}
