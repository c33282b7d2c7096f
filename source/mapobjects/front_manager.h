#pragma once
// CFrontManager: the fronts of the units whose plans have an operations area,
// drawn once per frame after the map as bands of repeating arrows along the
// edge between the area and the land of other sides. The in-game shell makes
// it with the game, asks it for a unit's front, removes the fronts of units
// that need none any more and draws it. Units are kept by identity: a unit
// that leaves the game between frames leaves no dangling entry.

#include "graphics/device/d3d_maths.h"
#include "mapobjects/front_lines.h"
#include "persistence/id.h"

#include <memory>
#include <string>
#include <vector>

class CCountry;
class CGraphics;
class CPrimitivesContainer;
class CUnit;
class CVertexDeclaration;

class CFrontManager
{
public:
    static constexpr const char* EFFECT_NAME = "Front";
    static constexpr const char* EFFECT_FILE = "/FX/front.fx";
    static constexpr const char* ARROW_TEXTURE_FILE = "/mapitems/front_arrow.tga";
    static constexpr const char* DECLARATION_NAME = "FrontVertexDecl";

    CFrontManager();
    CFrontManager(const CFrontManager&) = delete;
    CFrontManager& operator=(const CFrontManager&) = delete;
    ~CFrontManager();

    // The declaration (a failure ends the program, as the map's do), the
    // effect and the arrow texture. Runs again on the console's reload.
    void Initialise(CGraphics& graphics);
    // The unit's fronts made anew from its plan.
    void BuildFront(const CUnit& unit);
    // The same for an area of provinces and an owner; what BuildFront does
    // once it has the unit's plan.
    void BuildFront(const CID& unit, const CCountry& owner, const std::vector<int>& area);
    // One more front line of the unit, from its band.
    void AddFront(const CID& unit, const SFrontBand& band);
    // Every front of the unit.
    void RemoveFront(const CID& unit);
    // The fronts of units that left the game or that no computer opponent
    // commands any more.
    void RemoveDeadFronts();
    // All fronts in one pass loop; nothing without a current camera or an
    // effect. The camera position is on the map plane.
    void Draw(const SVector2& cameraPosition);

    int GetFrontCount() const { return static_cast<int>(m_Units.size()); }
    const std::vector<CID>& GetUnits() const { return m_Units; }
    const CPrimitivesContainer& GetMesh(int index) const { return *m_Meshes[static_cast<std::size_t>(index)]; }
    CVertexDeclaration* GetDeclaration() const { return m_Declaration; }
    int GetArrowSlot() const { return m_ArrowSlot; }

    // The paths under the gfx folder of the directory settings.
    static std::string GetEffectPath();
    static std::string GetArrowTexturePath();

private:
    void RemoveEntry(std::size_t index);
    void ReleaseArrowTexture();

    std::vector<CID> m_Units;
    std::vector<std::unique_ptr<CPrimitivesContainer>> m_Meshes;
    CVertexDeclaration* m_Declaration = nullptr;
    int m_EffectId = 0;
    CGraphics* m_Graphics = nullptr;
    int m_ArrowSlot = -1;
    bool m_MissingEffectLogged = false;
};

// The game's map and diplomacy as the fronts of one owner see them.
class CGameFrontMap : public CFrontMapView
{
public:
    explicit CGameFrontMap(const CCountry& owner);

    const std::vector<int>& GetNeighbours(int province) const override;
    // Land whose controller is not the owner and does not fight beside it,
    // is not its ally, its vassal or its overlord.
    bool IsForeign(int province) const override;
    SVector2 GetPosition(int province) const override;

private:
    const CCountry& m_Owner;
    mutable std::vector<std::vector<int>> m_Neighbours;
    mutable std::vector<std::uint8_t> m_Known;
};

// Whether the owner faces a controller whose status towards it is this one.
class CDiplomacyStatus;
bool IsFrontFacing(const CDiplomacyStatus* status);
