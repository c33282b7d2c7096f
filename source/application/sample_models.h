#pragma once
// The sample world's three small models (a static box, a vertex-animated flag
// and a skinned column) standing side by side in one province of the map
// view: a debug aid to see the model types draw and animate on the map. The
// objects live in the group of the units' models, drawn through the
// province's tree; the skinned one joins the animation kit, so the map frame
// plays its sets. Behind them one unit model of each graphical culture of
// the world walks on the spot (the culture's "Infantry" actor type, playing
// "move").

#include <array>
#include <cstdint>
#include <vector>

class C3dObject;
class CGraphicalMap;
class CGraphicalProvince;
class CGraphics;

class CSampleModels
{
public:
    static constexpr std::array<const char*, 3> TYPES = {"sample_box", "sample_flag", "sample_skinned"};
    // The models stand this far apart along the map's x axis.
    static constexpr float SPACING = 3.0f;
    static constexpr int GROUP = 0;
    // The unit model each culture shows, and its motion.
    static constexpr const char* UNIT_MODEL = "Infantry";
    static constexpr const char* UNIT_MOTION = "move";

    CSampleModels(CGraphics& graphics, CGraphicalMap& map);
    ~CSampleModels();
    CSampleModels(const CSampleModels&) = delete;
    CSampleModels& operator=(const CSampleModels&) = delete;

    // Places the models in the province, or takes them away when they stand
    // anywhere already. A type the .gfx files lack is logged and left out.
    void Toggle(CGraphicalProvince& entry);
    void Clear();
    bool IsShown() const { return m_Shown; }
    int GetShownCount() const;
    // The cultures' unit models shown.
    int GetUnitCount() const { return static_cast<int>(m_Units.size()); }

private:
    CGraphics& m_Graphics;
    CGraphicalMap& m_Map;
    struct SShown
    {
        C3dObject* m_Object = nullptr;
        std::uint64_t m_Sequence = 0;
    };
    // The models in a row along x, one row further along z.
    void PlaceUnits(CGraphicalProvince& entry);
    void Forget(SShown& shown);

    std::array<SShown, TYPES.size()> m_Objects{};
    std::vector<SShown> m_Units;
    bool m_Shown = false;
};
