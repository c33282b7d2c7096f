#pragma once
// The battle plans on this machine's map: the layer builds its own map
// objects of every plan the game state holds once it arrives (loaded or
// received), and each frame queues the shown plans of the player's current
// list, the player's own and the allies' shared ones. The game state's
// plans keep their records as every machine saves them: the layer only
// reads them. Which plans are shown, and whether plans lie on the map at
// all, is this machine's display choice; it never reaches the game state
// or a save.

#include "persistence/country_tag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CBattlePlan;
class CBattlePlanDrawing;
class CBattlePlanStore;
class CBattlePlanToolSettings;
class CDevice;
class CGraphics;

class CBattlePlanLayer
{
public:
    explicit CBattlePlanLayer(CGraphics* graphics);
    ~CBattlePlanLayer();
    CBattlePlanLayer(const CBattlePlanLayer&) = delete;
    CBattlePlanLayer& operator=(const CBattlePlanLayer&) = delete;

    // Reads the tool settings of the battle plans' folder (the mod's by its
    // mode) and sets the plan palette from them.
    void LoadSettings();
    const CBattlePlanToolSettings& GetSettings() const { return *m_Settings; }

    // Builds what arrived since the last frame; queues the current list's
    // shown plans while plans lie on the map or the plan window is open.
    void Update(const CBattlePlanStore& store, const CCountryTag& player);
    // The plan window's working copies stand for the player's own plans,
    // slot for slot (a slot may be empty); without them the store's are drawn.
    void SetOwnPlans(std::vector<const CBattlePlan*> own);
    void SetWindowOpen(bool open) { m_WindowOpen = open; }
    // The plan's map objects, built from its records, unchanged.
    static void AttachDrawing(CBattlePlan& plan, CGraphics& graphics);
    // The player's own plans, then the shared plans of the player's allies,
    // in country and slot order.
    static std::vector<const CBattlePlan*> FindCurrentPlans(const CBattlePlanStore& store, const CCountryTag& player);

    bool ArePlansOnMap() const { return m_PlansOnMap; }
    void SetPlansOnMap(bool on) { m_PlansOnMap = on; }
    bool IsPlanShown(int countryIndex, int slot) const;
    void SetPlanShown(int countryIndex, int slot, bool shown);
    // How many plans were queued in the last frame.
    int GetDrawnPlanCount() const { return m_DrawnPlans; }

private:
    // The map objects of a store's plan, with the plan they were built from.
    struct SBuiltPlan
    {
        const CBattlePlan* m_Plan = nullptr;
        std::unique_ptr<CBattlePlanDrawing> m_Drawing;
    };

    void BuildArrivedPlans(const CBattlePlanStore& store);
    // The layer's map objects of the store's plan in the slot; null when
    // none were built for that plan.
    CBattlePlanDrawing* FindBuilt(const CBattlePlan& plan, int slot) const;
    void DrawPlan(CBattlePlanDrawing* drawing, int countryIndex, int slot, CDevice& device);

    CGraphics* m_Graphics;
    std::unique_ptr<CBattlePlanToolSettings> m_Settings;
    const CBattlePlanStore* m_BuiltStore = nullptr;
    std::uint32_t m_BuiltRevision = 0;
    // By country index and slot.
    std::map<std::pair<int, int>, SBuiltPlan> m_Built;
    bool m_PlansOnMap = true;
    bool m_WindowOpen = false;
    bool m_HasOwnPlans = false;
    std::vector<const CBattlePlan*> m_OwnPlans;
    std::set<std::pair<int, int>> m_HiddenPlans;
    int m_DrawnPlans = 0;
};
