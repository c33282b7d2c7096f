#pragma once
// The marks of the map read straight from a generated world, without a game:
// the country labels' view of its province image, owners and names, and the
// fronts' view of its neighbours, for the frame tests and the benchmarks. Both
// may magnify the world (scale pixels a pixel of its image), so that the names
// of a small world fit its countries.

#include "map/adjacency.h"
#include "mapobjects/country_names.h"
#include "mapobjects/front_lines.h"
#include "worldgen/country_writer.h"
#include "worldgen/world_map.h"

#include <string>
#include <vector>

class CGeneratedLabelSource : public CCountryLabelSource
{
public:
    // Country index i + 1 is countries[i]; the font serves every faction.
    CGeneratedLabelSource(const SWorldMap& map, const std::vector<SWorldCountry>& countries, CBitmapFont* font,
                          int scale = 1)
        : m_Map(map), m_Countries(countries), m_Font(font), m_Scale(scale), m_Owners(map.m_Provinces.size(), 0),
          m_Adjacencies(map.m_Provinces.size())
    {
        for (std::size_t c = 0; c < countries.size(); ++c)
            for (const int id : countries[c].m_Provinces)
                m_Owners[static_cast<std::size_t>(id)] = static_cast<int>(c) + 1;
        for (std::size_t id = 0; id < map.m_Provinces.size(); ++id)
            for (const int neighbour : map.m_Provinces[id].m_Neighbours)
            {
                SAdjacency adjacency;
                adjacency.m_Neighbour = neighbour;
                m_Adjacencies[id].push_back(adjacency);
            }
    }

    int GetWidth() const override { return m_Map.m_Width * m_Scale; }
    int GetHeight() const override { return m_Map.m_Height * m_Scale; }
    int GetProvinceAt(int x, int y) const override
    {
        return x < 0 || y < 0 ? 0 : m_Map.GetProvinceAt(x / m_Scale, y / m_Scale);
    }
    int GetProvinceCount() const override { return m_Map.GetMaxProvinces(); }
    bool GetBox(int province, int& left, int& top, int& width, int& height) const override
    {
        if (province <= 0 || province >= m_Map.GetMaxProvinces())
            return false;
        const SWorldProvince& p = m_Map.m_Provinces[static_cast<std::size_t>(province)];
        left = p.m_Left * m_Scale;
        top = p.m_Top * m_Scale;
        width = (p.m_Right - p.m_Left + 1) * m_Scale;
        height = (p.m_Bottom - p.m_Top + 1) * m_Scale;
        return width > 0 && height > 0;
    }
    bool IsLand(int province) const override
    {
        return province > 0 && province < m_Map.GetMaxProvinces() && !m_Map.m_Provinces[static_cast<std::size_t>(province)].m_Sea &&
               !m_Map.m_Provinces[static_cast<std::size_t>(province)].m_Lake;
    }
    const std::vector<SAdjacency>* GetAdjacencies(int province) const override
    {
        if (province <= 0 || province >= m_Map.GetMaxProvinces())
            return nullptr;
        return &m_Adjacencies[static_cast<std::size_t>(province)];
    }
    int GetOwner(int province) const override
    {
        return province > 0 && province < m_Map.GetMaxProvinces() ? m_Owners[static_cast<std::size_t>(province)] : 0;
    }
    int GetCountryCount() const override { return static_cast<int>(m_Countries.size()) + 1; }
    bool HasLabel(int country) const override
    {
        return country > 0 && country <= static_cast<int>(m_Countries.size()) &&
               m_Countries[static_cast<std::size_t>(country - 1)].m_Tag != "REB" &&
               !m_Countries[static_cast<std::size_t>(country - 1)].m_Provinces.empty();
    }
    int GetCapital(int country) const override
    {
        return HasLabel(country) ? m_Countries[static_cast<std::size_t>(country - 1)].m_Capital : 0;
    }
    std::string GetName(int country) const override
    {
        return HasLabel(country) ? m_Countries[static_cast<std::size_t>(country - 1)].m_Name : std::string();
    }
    int GetFactionNumber(int) const override { return 0; }
    CBitmapFont* GetFont(int) const override { return m_Font; }

private:
    const SWorldMap& m_Map;
    const std::vector<SWorldCountry>& m_Countries;
    CBitmapFont* m_Font;
    int m_Scale;
    std::vector<int> m_Owners;
    std::vector<std::vector<SAdjacency>> m_Adjacencies;
};

// The fronts of one country of a generated world: every land province of
// another country is foreign; positions are the provinces' unit pixels.
class CGeneratedFrontMap : public CFrontMapView
{
public:
    CGeneratedFrontMap(const SWorldMap& map, const std::vector<SWorldCountry>& countries, int country, int scale = 1)
        : m_Map(map), m_Scale(static_cast<float>(scale)), m_Foreign(map.m_Provinces.size(), 0)
    {
        for (std::size_t c = 0; c < countries.size(); ++c)
            if (static_cast<int>(c) + 1 != country)
                for (const int id : countries[c].m_Provinces)
                    m_Foreign[static_cast<std::size_t>(id)] = 1;
    }
    const std::vector<int>& GetNeighbours(int province) const override
    {
        static const std::vector<int> none;
        if (province <= 0 || province >= m_Map.GetMaxProvinces())
            return none;
        return m_Map.m_Provinces[static_cast<std::size_t>(province)].m_Neighbours;
    }
    bool IsForeign(int province) const override
    {
        return province > 0 && province < m_Map.GetMaxProvinces() && m_Foreign[static_cast<std::size_t>(province)] != 0;
    }
    SVector2 GetPosition(int province) const override
    {
        if (province <= 0 || province >= m_Map.GetMaxProvinces())
            return {};
        const SWorldProvince& p = m_Map.m_Provinces[static_cast<std::size_t>(province)];
        return {(static_cast<float>(p.m_UnitX) + 0.5f) * m_Scale, (static_cast<float>(p.m_UnitY) + 0.5f) * m_Scale};
    }

private:
    const SWorldMap& m_Map;
    float m_Scale;
    std::vector<std::uint8_t> m_Foreign;
};

// An operations area of a country: its provinces that touch another
// country's land, in id order, with their own neighbours behind them.
inline std::vector<int> GetBorderArea(const SWorldMap& map, const CGeneratedFrontMap& view, const SWorldCountry& country)
{
    std::vector<int> area;
    for (const int id : country.m_Provinces)
    {
        const std::vector<int>& neighbours = map.m_Provinces[static_cast<std::size_t>(id)].m_Neighbours;
        for (const int neighbour : neighbours)
            if (view.IsForeign(neighbour))
            {
                area.push_back(id);
                break;
            }
    }
    return area;
}
