// The battle plans on this machine's map.

#include "application/battle_plan_layer.h"

#include "country/country.h"
#include "gamestate/battle_plan.h"
#include "gamestate/battle_plan_store.h"
#include "graphics/graphics.h"
#include "mapobjects/battle_plan_drawing.h"
#include "rules/directory_settings.h"
#include "screens/battle_plan_tool_settings.h"

#include <algorithm>

// The settings object exists from the start, so GetSettings can dereference it before LoadSettings
// has run. The graphics may be null: Update then queues nothing.
CBattlePlanLayer::CBattlePlanLayer(CGraphics* graphics)
    : m_Graphics(graphics), m_Settings(std::make_unique<CBattlePlanToolSettings>())
{
}

// Defined here because the unique_ptr members need the complete drawing and settings types to
// delete them; the header only declares those types.
CBattlePlanLayer::~CBattlePlanLayer() = default;

void CBattlePlanLayer::LoadSettings()
{
    // A new object, so no value of an earlier load remains. A reference taken from GetSettings
    // before this call is dead afterwards.
    m_Settings = std::make_unique<CBattlePlanToolSettings>();
    const std::string path = CDirectorySettings::Get().GetFilePath(
        DIRECTORY_BATTLEPLANS, std::string("/") + CBattlePlanToolSettings::FILE_NAME);
    m_Settings->Load(path);
    // After Load, since the palette is made from the settings just read.
    m_Settings->BuildPalette();
}

void CBattlePlanLayer::AttachDrawing(CBattlePlan& plan, CGraphics& graphics)
{
    auto drawing = std::make_unique<CBattlePlanDrawing>(graphics);
    drawing->Build(plan.GetRecords());
    drawing->SetChanged(false);
    plan.SetShapes(std::move(drawing));
}

// Every plan is built again after any change: the store changes only when
// a plan is shared or deleted, and a shared plan may take an old plan's
// object and slot.
void CBattlePlanLayer::BuildArrivedPlans(const CBattlePlanStore& store)
{
    // Both are compared because two stores may carry the same revision number.
    if (m_BuiltStore == &store && store.GetRevision() == m_BuiltRevision)
        return;
    m_BuiltStore = &store;
    m_BuiltRevision = store.GetRevision();
    m_Built.clear();
    for (int country = 0; country < store.GetCountryCount(); ++country)
    {
        const auto& slots = store.GetPlans(country);
        for (std::size_t slot = 0; slot < slots.size(); ++slot)
        {
            const CBattlePlan* plan = slots[slot].get();
            if (plan == nullptr)
                continue;
            // The records are copied out and the drawing stays in the layer; the store's plan is
            // not given shapes, as AttachDrawing would do.
            SBattlePlanRecords records;
            plan->StoreShapes(records);
            auto drawing = std::make_unique<CBattlePlanDrawing>(*m_Graphics);
            drawing->Build(records);
            drawing->SetChanged(false);
            m_Built[{country, static_cast<int>(slot)}] = {plan, std::move(drawing)};
        }
    }
}

CBattlePlanDrawing* CBattlePlanLayer::FindBuilt(const CBattlePlan& plan, int slot) const
{
    const auto found = m_Built.find({plan.GetCountry().GetIndex(), slot});
    // The address must match as well as the slot, so a drawing built from another plan of that
    // slot is not returned.
    return found != m_Built.end() && found->second.m_Plan == &plan ? found->second.m_Drawing.get() : nullptr;
}

// The flag, not the list's size, makes the copies count: after an empty list none of the player's
// own plans are drawn. The layer keeps bare pointers, so the plans must outlive their use in
// Update.
void CBattlePlanLayer::SetOwnPlans(std::vector<const CBattlePlan*> own)
{
    m_OwnPlans = std::move(own);
    m_HasOwnPlans = true;
}

std::vector<const CBattlePlan*> CBattlePlanLayer::FindCurrentPlans(const CBattlePlanStore& store,
                                                                   const CCountryTag& player)
{
    std::vector<const CBattlePlan*> plans;
    // The player's own plans are taken whether shared or not; IsShared matters for allies alone.
    for (const auto& plan : store.GetPlans(player.GetIndex()))
        if (plan)
            plans.push_back(plan.get());
    const CCountry* own = player.GetCountry();
    if (own == nullptr)
        return plans;
    for (int country = 1; country < store.GetCountryCount(); ++country)
    {
        if (country == player.GetIndex())
            continue;
        const auto& slots = store.GetPlans(country);
        // The first plan present supplies the country's tag, so the alliance is asked once per
        // country and a country with only empty slots is passed over.
        const auto first = std::find_if(slots.begin(), slots.end(), [](const auto& plan) { return plan != nullptr; });
        if (first == slots.end() || !own->CalculateIsAllied((*first)->GetCountry()))
            continue;
        for (const auto& plan : slots)
            if (plan && plan->IsShared())
                plans.push_back(plan.get());
    }
    return plans;
}

void CBattlePlanLayer::Update(const CBattlePlanStore& store, const CCountryTag& player)
{
    // Reset ahead of the early returns, so the count is 0 in a frame that draws nothing.
    m_DrawnPlans = 0;
    if (m_Graphics == nullptr)
        return;
    // Runs even while plans are off the map, so the drawings are ready when they are switched on.
    BuildArrivedPlans(store);
    CDevice* device = m_Graphics->GetDevice();
    if (!(m_PlansOnMap || m_WindowOpen) || device == nullptr)
        return;
    // Working copies are drawn from the shapes attached to them, not from m_Built. A copy without
    // such a drawing yields null, which DrawPlan skips.
    if (m_HasOwnPlans)
        for (std::size_t slot = 0; slot < m_OwnPlans.size(); ++slot)
            if (const CBattlePlan* own = m_OwnPlans[slot])
                DrawPlan(dynamic_cast<CBattlePlanDrawing*>(own->GetShapes()), own->GetCountry().GetIndex(),
                         static_cast<int>(slot), *device);
    for (const CBattlePlan* plan : FindCurrentPlans(store, player))
    {
        const int country = plan->GetCountry().GetIndex();
        // The working copies already stand for these; drawing the store's too would show the
        // player's plans twice.
        if (m_HasOwnPlans && country == player.GetIndex())
            continue;
        const auto& slots = store.GetPlans(country);
        int slot = 0;
        // The list has dropped the empty slots, so a plan's place in it is not its slot: plans in
        // slots 0 and 2 come at places 0 and 1. The slot is found again by address, as m_Built and
        // m_HiddenPlans are keyed by it.
        while (slot < static_cast<int>(slots.size()) && slots[static_cast<std::size_t>(slot)].get() != plan)
            ++slot;
        DrawPlan(FindBuilt(*plan, slot), country, slot, *device);
    }
}

void CBattlePlanLayer::DrawPlan(CBattlePlanDrawing* drawing, int countryIndex, int slot, CDevice& device)
{
    if (drawing == nullptr || !IsPlanShown(countryIndex, slot))
        return;
    drawing->Draw(device);
    ++m_DrawnPlans;
}

// Hidden plans are the ones recorded, so a plan nobody touched is shown. The key is country and
// slot, not the plan: a new plan in a hidden slot stays hidden, and a working copy shares the mark
// of the store's plan in its slot.
bool CBattlePlanLayer::IsPlanShown(int countryIndex, int slot) const
{
    return m_HiddenPlans.count({countryIndex, slot}) == 0;
}

void CBattlePlanLayer::SetPlanShown(int countryIndex, int slot, bool shown)
{
    if (shown)
        m_HiddenPlans.erase({countryIndex, slot});
    else
        m_HiddenPlans.insert({countryIndex, slot});
}
