#pragma once
// The live form of a battle plan: its arrows, borders, labels along arrows,
// icons and free texts as map objects in one object group, built from the
// plan's records and giving records back when the plan is written. The
// plan editor draws with it: it starts and finishes arrows and borders,
// places icons and texts, writes labels, selects shapes under the mouse and
// removes them. Points are in the map plane (x, world z); every shape lies
// at a translation, the origin the editor passes, and its points relative
// to it.

#include "gamestate/battle_plan.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/d3d_maths.h"

#include <string>
#include <vector>

class CBattleArrowObject;
class CDevice;
class CGraphics;
class CMapIconObject;

class CBattlePlanDrawing : public CBattlePlanShapes
{
public:
    // The map-object type of free texts and labels.
    static constexpr const char* TEXT_TYPE = "mi_text";

    explicit CBattlePlanDrawing(CGraphics& graphics);
    ~CBattlePlanDrawing() override;
    CBattlePlanDrawing(const CBattlePlanDrawing&) = delete;
    CBattlePlanDrawing& operator=(const CBattlePlanDrawing&) = delete;

    // Adds the records' shapes. A shape whose type the table lacks is not
    // drawn (one log line) but kept as its record: StoreRecords gives it
    // back after the drawn shapes of its kind, so writing the plan loses
    // nothing this machine cannot show.
    void Build(const SBattlePlanRecords& records);
    void StoreRecords(SBattlePlanRecords& records) const override;
    // Deletes every object, the ones being drawn among them, and the kept
    // records.
    void Clear();
    const SBattlePlanRecords& GetUndrawnRecords() const { return m_Undrawn; }
    void RemoveArrow(CBattleArrowObject* arrow);
    void RemoveBorder(CBattleArrowObject* border);
    void RemoveMapItem(CMapIconObject* item);

    // Starts an arrow at the origin; branched, it takes the points of the
    // nearest point's arrow up to that point.
    void BeginArrow(const SVector2& click, const SVector2& origin, bool branch, const std::string& type, int color);
    // Smooths and commits the arrow being drawn, selected; an arrow under
    // two points is dropped. False when nothing was committed.
    bool FinishArrow();
    void BeginBorder(const SVector2& origin, const std::string& type, int color);
    bool FinishBorder();
    // The arrow or border being drawn follows the point (relative to the
    // origin) from its own translation.
    void ExtendDrawnArrow(const SVector2& point, const SVector2& origin);
    void ExtendDrawnBorder(const SVector2& point, const SVector2& origin);
    void BeginIcon(const std::string& type, int color);
    void MoveIcon(const SVector2& origin, const SVector2& position, float rotation);
    bool FinishIcon();
    void BeginText();
    void MoveText(const SVector2& origin, const SVector2& position, float size, const std::string& text,
                  float rotation);
    // A text left empty is dropped.
    bool FinishText();
    // The text being placed goes without a trace.
    void DropPlacedText();
    CBattleArrowObject* GetDrawnArrow() const { return m_DrawnArrow; }
    CBattleArrowObject* GetDrawnBorder() const { return m_DrawnBorder; }
    CMapIconObject* GetPlacedIcon() const { return m_PlacedIcon; }
    CMapIconObject* GetPlacedText() const { return m_PlacedText; }

    // Sets, replaces or (with an empty text) removes the arrow's label.
    void SetArrowText(CBattleArrowObject* arrow, const std::string& text);
    std::string GetArrowText(const CBattleArrowObject* arrow) const;

    void DeselectAll();
    // Marks the shape under the point (relative to the origin): an icon or
    // text first, else the nearest arrow in reach, else a border.
    void SelectAt(const SVector2& click, float scale, const SVector2& origin);
    void GetSelectedArrows(std::vector<CBattleArrowObject*>& out) const;
    void GetSelectedBorders(std::vector<CBattleArrowObject*>& out) const;
    void GetSelectedIcons(std::vector<CMapIconObject*>& out) const;
    void GetSelectedTexts(std::vector<CMapIconObject*>& out) const;
    CMapIconObject* GetSelectedIcon() const;
    CMapIconObject* GetSelectedText() const;
    int CountSelectedTexts() const;

    // Queues every shown object for this frame's marker pass.
    void Draw(CDevice& device);

    const std::vector<CBattleArrowObject*>& GetArrows() const { return m_Arrows; }
    const std::vector<CBattleArrowObject*>& GetBorders() const { return m_Borders; }
    const std::vector<CMapIconObject*>& GetLabels() const { return m_Labels; }
    const std::vector<CMapIconObject*>& GetMapItems() const { return m_MapItems; }
    C3dObjectGroup& GetGroup() { return m_Group; }
    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }

private:
    template <class T>
    T* Create(const std::string& typeName);
    void Place(C3dObject& object, float x, float y);
    void Delete(C3dObject* object);
    CBattleArrowObject* CreateLine(const SBattlePlanArrowData& record);
    CMapIconObject* MakeLabel(CBattleArrowObject& arrow, const std::string& text);
    float ItemRadius(const CMapIconObject& item) const;

    CGraphics& m_Graphics;
    CBattleArrowObject* m_DrawnArrow = nullptr;
    CBattleArrowObject* m_DrawnBorder = nullptr;
    CMapIconObject* m_PlacedIcon = nullptr;
    CMapIconObject* m_PlacedText = nullptr;
    std::vector<CBattleArrowObject*> m_Arrows;
    std::vector<CBattleArrowObject*> m_Borders;
    std::vector<CMapIconObject*> m_Labels;
    std::vector<CMapIconObject*> m_MapItems;
    SBattlePlanRecords m_Undrawn;
    C3dObjectGroup m_Group;
    bool m_Changed = true;
};
