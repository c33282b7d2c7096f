// Fuzzes the positions file of the map: any bytes as "map/positions.txt",
// read into a small map of land, sea and a lake. What was read is written
// the way the map writes it, and that text must be read and written again
// without change.

#include "fuzz_input.h"
#include "map/building.h"
#include "map/province_position.h"
#include "rules/modifier_key.h"
#include "text/text_database.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Land 1, 2 and 6; sea 3, 4 and 7; lake 5 inside province 1.
const char* const ROWS[] = {"1111223333", "1551223333", "1551223333", "1111224444", "1111224444", "7777664444"};
constexpr int WIDTH = 10;
constexpr int HEIGHT = 6;
constexpr int MAX_PROVINCES = 9;

class CFuzzMap : public CProvincePositionMap
{
public:
    CFuzzMap() : m_Positions(MAX_PROVINCES)
    {
        const int buildings = CBuildingDataBase::GetInstance().GetCount();
        for (CProvincePosition& position : m_Positions)
            position.SetCentre(2, 2, 3, 2, HEIGHT, buildings);
    }

    int GetMaxProvinces() const override { return MAX_PROVINCES; }
    int GetMapWidth() const override { return WIDTH; }
    int GetMapHeight() const override { return HEIGHT; }
    int GetProvinceAtPixel(int x, int y) const override
    {
        return x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT ? 0 : ROWS[y][x] - '0';
    }
    CProvincePosition* GetProvincePosition(int id) override
    {
        return id >= 0 && id < MAX_PROVINCES ? &m_Positions[static_cast<std::size_t>(id)] : nullptr;
    }
    bool IsLand(int id) const override { return id != 3 && id != 4 && id != 5 && id != 7; }
    bool IsEnclosedWater(int id) const override { return id == 5; }
    std::string GetProvinceName(int id) const override { return "P" + std::to_string(id); }
    void AttachPort(int province, int seaZone) override
    {
        fuzz::Require(province > 0 && province < MAX_PROVINCES && !IsLand(seaZone) && !IsEnclosedWater(seaZone),
                      "a port opens into open sea");
        m_Ports.emplace_back(province, seaZone);
    }

    // Whether every unit stands on the image. The reader keeps a unit
    // position far outside it, which is written as a decimal that need not
    // read back as the same integer, or as an integer at all.
    bool UnitsOnImage() const
    {
        for (const CProvincePosition& position : m_Positions)
        {
            const CPoint<int>& unit = position.GetUnitPosition();
            if (unit.m_X < 0 || unit.m_Y < 0 || unit.m_X > WIDTH || unit.m_Y > HEIGHT)
                return false;
        }
        return true;
    }

    // The positions of every province as the map writes the file.
    std::string Write()
    {
        return fuzz::WriteText([this](CWriter& writer) {
            for (int id = 1; id < MAX_PROVINCES; ++id)
            {
                writer.WriteMemberNameText(std::to_string(id));
                writer.BeginBlock();
                m_Positions[static_cast<std::size_t>(id)].WriteMembers(writer, IsLand(id));
                writer.EndBlock();
                writer.WriteNewline();
            }
        });
    }

    std::vector<CProvincePosition> m_Positions;
    std::vector<std::pair<int, int>> m_Ports;
};

// The positions read from the text into a new map, written again; false
// when a unit ends up off the image.
bool Reread(const std::string& text, std::string& written)
{
    CFuzzMap map;
    const auto reader = fuzz::MakeTextReader(text, "map/positions.txt");
    ReadProvincePositions(*reader, map);
    if (reader->HasErrors())
        fuzz::RequireSame(text, "", "Written positions that read with errors and nothing");
    written = map.Write();
    return map.UnitsOnImage();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterModifierKeys();
    CTextDatabase::SetInstance(CTextDatabase::Build("ANY_ALL;All\n", 1));
    CBuildingDataBase::GetInstance().Load(fuzz::MakeTextReader("fort = { onmap = yes }\n"
                                                               "naval_base = { naval_capacity = 1 onmap = yes }\n"
                                                               "air_base = { air_capacity = 1 onmap = yes }\n",
                                                               "common/buildings.txt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzMap map;
    const int navalIndices = ReadProvincePositions(*fuzz::MakeTextReader(data, size, "map/positions.txt"), map);
    fuzz::Require(navalIndices >= 0 && navalIndices < MAX_PROVINCES, "naval indices fit the provinces");
    // The first rewrite may still move things: a sea province's unit stands
    // where its text is, which the file may have said otherwise, and text
    // positions are rounded to a tenth. From then on nothing changes.
    std::string written;
    if (!map.UnitsOnImage() || !Reread(map.Write(), written))
        return 0;
    std::string again;
    Reread(written, again);
    fuzz::RequireSame(written, again, "The positions written before and after a reread");
    return 0;
}
