#pragma once
// CUnitMapGraphics: the units' presence on the 3-D map. Every unit the map
// meets gets an avatar (its animated model with its counters) chosen from
// its culture, type and historical model, coloured and labelled for its
// owner; the province entries place, show and hide the avatars each frame.
// A unit tells its end as it is destroyed: from then on its address is only
// a key whose avatar the next frame deletes, never a unit to read. Units
// note rebuilds and their end from any thread; the map's frame does the
// graphics work on the main thread.

#include "units/unit_graphics.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CGraphicalMap;
class CKvnAvatar;
class COrvGraphics;
class CSubUnit;

class CUnitMapGraphics : public CUnitGraphics
{
public:
    // The models stand with the lit objects; the counters in the counter group.
    static constexpr int MODEL_GROUP = 0;
    static constexpr int COUNTER_GROUP = 3;
    static constexpr const char* ACTOR_SUFFIX = "_actor";
    static constexpr const char* FALLBACK_ACTOR = "GenericInfantry";
    static constexpr const char* SMALL_COUNTER_PREFIX = "GFX_small_counter_";
    static constexpr const char* MAP_COUNTER_PREFIX = "GFX_map_counter_";

    CUnitMapGraphics(COrvGraphics& graphics, CGraphicalMap& map);
    // Units still attached forget this owner; the avatars go.
    ~CUnitMapGraphics() override;
    CUnitMapGraphics(const CUnitMapGraphics&) = delete;
    CUnitMapGraphics& operator=(const CUnitMapGraphics&) = delete;

    // The unit's avatar, or null when it has none (yet).
    CKvnAvatar* Find(const CUnit& unit) const;
    // The avatar of a unit the map shows: the unit is attached and its
    // avatar built on first need. Null when no model could be made.
    CKvnAvatar* Require(CUnit& unit);
    // Builds the unit's avatar anew: model, attachments, owner colours,
    // counters and label; shown at the unit's location.
    void Build(CUnit& unit);
    // Main thread, once a frame before the entries: avatars of units that
    // ended are deleted, noted units rebuilt or relabelled; with rebuildAll
    // every attached unit is rebuilt (the map options changed).
    void Refresh(bool rebuildAll);
    // The unit's avatar follows it for this frame: its province, heading,
    // animation, counter mode, figures, flags (the unit's counter flags
    // worked out anew) and draw order.
    void UpdateUnit(CUnit& unit, bool zoomedOut, int drawOrder);
    // Adds the province of every unit whose model lies in a province it has
    // left that is marked (a nonzero flag by province id).
    void FindUnitsAwayFromModels(const std::vector<std::uint8_t>& marked, std::vector<int>& provinces) const;
    int GetAvatarCount() const;
    // The selected unit's counters show the plans' state (1 not under a
    // plan, 2 under one) in place of the plain selection mark; a null unit
    // gives the mark back to every unit.
    void SetPlanState(const CUnit* unit, std::uint16_t state);

    void ShowFighting(CUnit& unit, bool asAttacker) override;
    void ShowIdle(CUnit& unit) override;
    void RebuildMapGraphics(CUnit& unit) override;
    void RelabelCounters(CUnit& unit) override;
    void ForgetUnit(const CUnit& unit) override;

    // The actor the unit's model is made of: the historical model's actor,
    // the culture's, the generic one, else FALLBACK_ACTOR (logged). Tells
    // whether the actor takes attachments.
    std::string ChooseActor(const CUnit& unit, bool& takesAttachments) const;

private:
    using Key = const CUnit*;
    bool HasActor(const std::string& name) const;
    // The prefix of the sub-unit's historical actors: builder (or owner)
    // letters, "_", type name, "_".
    static std::string HistoricalPrefix(const CSubUnit& subUnit);
    void Attach(const CUnit& unit, const std::string& modelType, CKvnAvatar& avatar) const;
    void FillCounters(const CUnit& unit, CKvnAvatar& avatar) const;
    static void SetLabel(const CUnit& unit, CKvnAvatar& avatar);
    // The counters' mark of a unit: none, the plain selection, the plans'
    // state of the unit they were shown for, or the mark of a unit below a
    // selected one.
    std::uint16_t SelectionMark(const CUnit& unit) const;
    void DeleteAvatar(Key key);
    // The unit at the key while it lives and names this owner, else null.
    CUnit* FindAttached(Key key) const;
    // Takes the noted keys under the lock.
    std::vector<Key> TakeForgotten();
    std::vector<Key> TakeRebuilds();
    std::vector<Key> TakeRelabels();

    COrvGraphics& m_Graphics;
    CGraphicalMap& m_Map;
    // The avatar of every unit built (null when none could be made).
    std::unordered_map<Key, std::unique_ptr<CKvnAvatar>> m_Avatars;
    mutable std::mutex m_NotesLock;
    // The living units that name this owner; under the lock.
    std::unordered_set<CUnit*> m_Attached;
    std::vector<Key> m_Forgotten;
    std::vector<Key> m_Rebuilds;
    std::vector<Key> m_Relabels;
    Key m_PlanStateUnit = nullptr;
    std::uint16_t m_PlanState = 0;
};
