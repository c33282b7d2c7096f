/*
 * Writes a loaded map out as text: a header with sizes, one hash of the province-id image, the sea
 * distances, then a block per province template with its adjacencies and its game province's data.
 * Lists keep their stored order, so two loads that differ just in order also compare as different.
 */
#pragma once
// Everything a load of the map derives, as text, so that two loads can be
// compared whole and a difference reads as the field that differs.

#include "map/continent.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/port.h"
#include "map/province_template.h"
#include "map/region.h"
#include "map/terrain.h"

#include <cstdint>
#include <sstream>
#include <string>

// Needs a loaded map in which each template's id also has a game province, since that province is
// read without a null check.
inline std::string DescribeMap(const CMap& map)
{
    std::ostringstream out;
    out << "size " << map.GetWidth() << "x" << map.GetHeight() << " provinces " << map.GetMaxProvinces()
        << " naval " << map.GetNavalIndexCount() << "\n";
    // Folds all pixel ids row by row into one number that depends on their order. It shows that
    // two images differ, not where; the unsigned product simply wraps.
    std::uint64_t imageHash = 1469598103934665603ull;
    for (int y = 0; y < map.GetHeight(); ++y)
        for (int x = 0; x < map.GetWidth(); ++x)
            imageHash = (imageHash ^ static_cast<std::uint64_t>(map.GetProvinceAtPixel(x, y))) * 1099511628211ull;
    out << "image " << imageHash << "\n";
    out << "sea distances";
    for (const std::uint16_t value : map.GetSeaDistances())
        out << ' ' << value;
    out << "\n";
    for (const CProvinceTemplate* t : map.GetProvinceTemplates())
    {
        // Missing objects are written as "-" so the fields stay aligned. The two coastal flags
        // stand together: "10" is coastal land and not coastal sea.
        out << "#" << t->GetId() << " colour " << t->GetColour() << " land " << t->IsLand() << " lake " << t->IsLake()
            << " strait " << t->IsStrait() << " coastal " << t->IsCoastalLand() << t->IsCoastalSea() << " terrain "
            << (t->GetTerrain() != nullptr ? t->GetTerrain()->GetKey() : std::string("-")) << " climate "
            << t->GetClimateBase().GetRaw() << " box " << t->GetLeft() << "," << t->GetTop() << "," << t->GetWidth()
            << "," << t->GetHeight() << " centre " << t->GetCentreX() << "," << t->GetCentreY() << " size "
            << t->GetSizeClass() << " unit " << t->GetUnitX() << "," << t->GetUnitY() << " high " << t->IsHighHalf()
            << " text " << t->GetTextPosition().GetX() << "," << t->GetTextPosition().GetY() << " city "
            << t->GetCityPosition().GetX() << "," << t->GetCityPosition().GetY() << " port " << t->GetPortSeaZone()
            << " naval " << t->GetNavalIndex() << " name " << t->GetName() << "\n";
        for (const SAdjacency& a : t->GetAdjacencies())
            out << "  " << a.m_Type << " " << a.m_Neighbour << " " << a.m_Through << " " << a.m_Cost << " " << a.m_Angle
                << "\n";
        const CMapProvince* p = map.GetProvince(t->GetId());
        // A province without a port shows -1.
        out << "  continent " << (p->GetContinent() != nullptr ? p->GetContinent()->GetKey() : std::string("-"))
            << " port " << (p->GetPort() != nullptr ? p->GetPort()->GetSeaProvince() : -1) << " regions";
        for (const CRegion* region : p->GetRegions())
            out << ' ' << region->GetKey();
        out << "\n";
    }
    return out.str();
}
