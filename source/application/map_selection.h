#pragma once
// CMapSelection: what the map shows of the selection: "selection_projection"
// laid over the province and, for the selected unit (or the land unit
// standing in a selected province), the unit's chain of command and the
// arrow of its path ("moveArrow").

#include "graphics/device/d3d_maths.h"
#include "mapobjects/hierarchy_lines.h"

#include <memory>
#include <vector>

class CGraphicalMap;
class CGraphicalProvince;
class CGraphics;
class CMapCamera;
class CProjectionObject;
class CUnit;
class CUnitArrow;

class CMapSelection
{
public:
    static constexpr const char* PROJECTION_TYPE = "selection_projection";
    static constexpr const char* ARROW_TYPE = "moveArrow";

    CMapSelection(CGraphics& graphics, CGraphicalMap& map);
    ~CMapSelection();
    CMapSelection(const CMapSelection&) = delete;
    CMapSelection& operator=(const CMapSelection&) = delete;

    // The province's marker, the unit given (else its first land unit
    // standing on its own) and that unit's arrow; null clears the selection.
    // A unit given has no marker while the counters always show, and a
    // hidden one while it is a fleet in port or an air unit at its base.
    // A unit given stays until the next selection; one found standing goes
    // when it leaves the province.
    void Select(CGraphicalProvince* entry, const CUnit* unit = nullptr);
    // The marker, the chain and the arrow around the camera's map position.
    void Draw(const CMapCamera& camera);

    const CUnit* GetSelectedUnit() const { return m_pUnit; }
    CProjectionObject* GetProjection() const { return m_Projection.get(); }
    CUnitArrow* GetArrow() const { return m_Arrow.get(); }
    const CHierarchyLines& GetHierarchyLines() const { return m_Lines; }
    // The chain's declaration, effect and texture made again (the console's
    // reload).
    void ReloadHierarchyLines() { m_Lines.Init(m_Graphics); }

    // The map points of a unit's path from its province: the province
    // positions, with a control point before the first and after the last
    // so that the arrow runs the whole way. Ids the map does not know are
    // passed over; a step across the seam runs past the map's edge.
    static std::vector<SVector3> MakeArrowPath(const CUnit& unit);
    // The arrow's x translation around the camera: its start is drawn on the
    // camera's side of the seam.
    static float ArrowShift(const CUnitArrow& arrow, float cameraX, int mapWidth);

private:
    CGraphics& m_Graphics;
    CGraphicalMap& m_Map;
    std::unique_ptr<CProjectionObject> m_Projection;
    std::unique_ptr<CUnitArrow> m_Arrow;
    CHierarchyLines m_Lines;
    const CUnit* m_pUnit = nullptr;
    bool m_UnitGiven = false;
    CGraphicalProvince* m_pEntry = nullptr;
};
