// The positions file.
//
// One member per province, its key the province id: `unit` = { `x` `y` } in
// whole pixels for land provinces; `text_position` = { `x` `y` }, which for a
// sea province is also where its units stand; `city` = { `x` `y` } for land
// provinces; `building_position` = { naval base type = { `x` `y` } } for every
// land province with a port, on the pixel from which the map finds the port's
// sea province. Every point lies in its own province.

#include "worldgen/position_writer.h"

namespace
{
// A map point on a whole pixel, "x = 12.000 y = 30.000".
std::string Point(int x, int y)
{
    return "{ x = " + std::to_string(x) + ".000 y = " + std::to_string(y) + ".000 }";
}
} // namespace

std::string BuildPositions(const SWorldMap& map)
{
    std::string text;
    for (const SWorldProvince& province : map.m_Provinces)
    {
        if (province.m_Id == 0)
            continue;
        text += "#" + province.m_Name + "\n";
        text += std::to_string(province.m_Id) + " = {\n";
        if (!province.m_Sea)
            text += "\tunit = { x = " + std::to_string(province.m_UnitX) + " y = " + std::to_string(province.m_UnitY) +
                    " }\n";
        text += "\ttext_position = " + Point(province.m_UnitX, province.m_UnitY) + "\n";
        if (!province.m_Sea)
            text += "\tcity = " + Point(province.m_UnitX, province.m_UnitY) + "\n";
        if (province.m_HasPort)
        {
            text += "\tbuilding_position = {\n";
            text += "\t\t" + std::string(SAMPLE_NAVAL_BASE) + " = " +
                    Point(province.m_NavalBaseX, province.m_NavalBaseY) + "\n";
            text += "\t}\n";
        }
        text += "}\n\n";
    }
    return text;
}
