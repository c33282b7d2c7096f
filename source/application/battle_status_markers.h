#pragma once
// CBattleStatusMarkers: the in-game shell's part of the battles. A land battle
// the player's country fights shows, from its fourth round, a marker between
// the two sides: the "combat_status" and "combat_status_close" billboards,
// whose frame tells who is winning and whose label is the attacking side's
// share of the battle's combat value in percent. The markers are the shell's
// own, kept by battle; the battle only asks for them. A battle that goes
// clears the selection when it was selected.

#include "application/graphical_province.h"
#include "combat/combat_services.h"

#include <functional>
#include <string>
#include <unordered_map>

class CGraphicalMap;

class CBattleStatusMarkers : public CCombatServices
{
public:
    static constexpr const char* STATUS_TYPE = "combat_status";
    static constexpr const char* CLOSE_TYPE = "combat_status_close";
    // How high over the map the marker stands.
    static constexpr float MARKER_HEIGHT = 1.5f;

    using FClearSelection = std::function<void()>;
    CBattleStatusMarkers(CGraphicalMap& map, FClearSelection clearSelection);
    ~CBattleStatusMarkers() override;
    CBattleStatusMarkers(const CBattleStatusMarkers&) = delete;
    CBattleStatusMarkers& operator=(const CBattleStatusMarkers&) = delete;

    void UpdateStatusMarker(CCombat& battle) const override;
    void ReleaseMarkers(CCombat& battle) const override;
    void ClearSelection() const override;
    // The shell's battle window, reached through the doors it sets; none
    // without them.
    using FShowCombatView = std::function<void(CCombat*)>;
    using FGetCombatView = std::function<const CCombat*()>;
    void SetCombatViewDoors(FShowCombatView show, FGetCombatView get);
    void ShowCombatView(CCombat* battle) const override;
    const CCombat* GetCombatView() const override;
    // The shell's map order to one of the player's units of a battle,
    // through the door it sets; none without it.
    using FOrderUnit = std::function<void(CUnit&, CProvince&, bool queued)>;
    void SetOrderDoor(FOrderUnit order) { m_OrderUnit = std::move(order); }
    void OrderUnit(CUnit& unit, CProvince& target, int flag) const override;
    // Every marker taken off the map (the shell leaves the game).
    void ReleaseAll();

    struct SMarker
    {
        SIconSlot m_Status;
        SIconSlot m_Close;
    };
    // The battle's marker, null before its first update.
    const SMarker* Find(const CCombat& battle) const;
    std::size_t GetMarkerCount() const { return m_Markers.size(); }

private:
    bool MakeMarker(CCombat& battle, SMarker& marker) const;
    void PlaceMarker(const CCombat& battle, const SMarker& marker) const;
    void Release(SMarker& marker) const;

    CGraphicalMap& m_Map;
    FClearSelection m_ClearSelection;
    FShowCombatView m_ShowCombatView;
    FGetCombatView m_GetCombatView;
    FOrderUnit m_OrderUnit;
    // Keyed by the battle's address only: a battle asks for its release from
    // its destructor.
    mutable std::unordered_map<const CCombat*, SMarker> m_Markers;
};
