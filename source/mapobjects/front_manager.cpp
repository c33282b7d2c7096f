// The front manager: building the units' fronts from their plans and drawing them.

#include "mapobjects/front_manager.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gamestate/unit_discard_hook.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/primitives_container.h"
#include "graphics/texture_handler.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/unit_plan.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/directory_settings.h"
#include "units/unit.h"

#include <cstdlib>
#include <cstring>

// Builds the front meshes of units and draws them all with one effect. BuildFront reads the map
// through a CGameFrontMap made for the owning country, sends the area through the front line
// functions and hands each band to AddFront, so one unit can own several meshes. Meshes and unit
// ids sit in two lists with matching indices, which AddFront and RemoveEntry change together.
// Initialise has to come before fronts are built, since a mesh gets its buffers only when there is
// a device. Fronts go when they are rebuilt, when the unit discard hook fires or through
// RemoveDeadFronts.
bool IsFrontFacing(const CDiplomacyStatus* status)
{
    return status == nullptr || (!status->IsFightingWarTogether() && !status->HasAlliance() && !status->IsVassal() &&
                                 !status->IsOverlord());
}

CGameFrontMap::CGameFrontMap(const CCountry& owner) : m_Owner(owner) {}

// Copies a province's neighbour ids out of the map on first request and answers from that copy
// afterwards.
const std::vector<int>& CGameFrontMap::GetNeighbours(int province) const
{
    static const std::vector<int> none;
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || province < 0 || province >= map->GetMaxProvinces())
        return none;
    const std::size_t id = static_cast<std::size_t>(province);
    if (m_Known.size() <= id)
    {
        // Sized for the whole map at once, because callers keep a reference to one list while
        // asking for another; growing the outer list step by step would leave such references
        // dangling.
        m_Known.resize(static_cast<std::size_t>(map->GetMaxProvinces()), 0);
        m_Neighbours.resize(m_Known.size());
    }
    if (m_Known[id] == 0)
    {
        // Marked before the lookup, so a province without a template keeps an empty list and is
        // not looked up again.
        m_Known[id] = 1;
        if (const CProvinceTemplate* province = map->GetProvinceTemplate(static_cast<int>(id)))
            for (const SAdjacency& adjacency : province->GetAdjacencies())
                m_Neighbours[id].push_back(adjacency.m_Neighbour);
    }
    return m_Neighbours[id];
}

bool CGameFrontMap::IsForeign(int province) const
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* land = map != nullptr ? map->GetProvinceTemplate(province) : nullptr;
    const CProvince* game = CCurrentGameState::Get().GetProvince(province);
    if (land == nullptr || !land->IsLand() || game == nullptr)
        return false;
    // The controller decides, not the owner: land the country itself holds is never foreign, and
    // for other land its relation with the controller counts.
    const int controller = game->GetController().GetIndex();
    if (controller == m_Owner.GetTag().GetIndex())
        return false;
    return IsFrontFacing(m_Owner.GetRelation(controller));
}

SVector2 CGameFrontMap::GetPosition(int province) const
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* land = map != nullptr ? map->GetProvinceTemplate(province) : nullptr;
    if (land == nullptr)
        return {};
    const CPoint<int>& centre = land->GetPosition().GetCentre();
    return {static_cast<float>(centre.m_X), static_cast<float>(centre.m_Y)};
}

CFrontManager::CFrontManager()
{
    // The hook holds a pointer to this manager, so it must not outlast it; the destructor clears
    // it before anything is released.
    SetUnitDiscardHook([this](const CID& unit) { RemoveFront(unit); });
}

CFrontManager::~CFrontManager()
{
    SetUnitDiscardHook(nullptr);
    for (std::unique_ptr<CPrimitivesContainer>& mesh : m_Meshes)
        mesh->Release();
    if (m_Declaration != nullptr)
        m_Declaration->Release();
    ReleaseArrowTexture();
}

std::string CFrontManager::GetEffectPath() { return CDirectorySettings::Get().GetFilePath(DIRECTORY_GFX, EFFECT_FILE); }

std::string CFrontManager::GetArrowTexturePath()
{
    return CDirectorySettings::Get().GetFilePath(DIRECTORY_GFX, ARROW_TEXTURE_FILE);
}

void CFrontManager::ReleaseArrowTexture()
{
    // The slot belongs to the texture handler of the current m_Graphics. Resetting it to -1
    // afterwards makes a second call do nothing.
    if (m_Graphics != nullptr && m_ArrowSlot >= 0 && m_ArrowSlot < CTextureHandler::SLOT_COUNT)
        m_Graphics->GetTextureHandler().ReleaseTexture(m_ArrowSlot);
    m_ArrowSlot = -1;
}

void CFrontManager::Initialise(CGraphics& graphics)
{
    // Must run before m_Graphics is replaced, or the slot would be released in the wrong texture
    // handler.
    ReleaseArrowTexture();
    m_Graphics = &graphics;
    CDevice* device = graphics.GetDevice();
    if (device == nullptr)
        return;
    // The declaration is made once and kept when Initialise runs again. Its offsets mirror
    // SFrontVertex: the position at byte 0 and the texture coordinates at byte 8.
    if (m_Declaration == nullptr)
    {
        const std::vector<SVertexElement> elements = {
            {0, 0, DECLTYPE_FLOAT2, DECLUSAGE_POSITION, 0},
            {0, 8, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 0},
        };
        if (device->CreateVertexDeclaration(elements, m_Declaration) != DEVICE_OK || m_Declaration == nullptr)
        {
            const std::string text = std::string("CreateVertexDeclaration failed!! (") + DECLARATION_NAME + ")";
            LOG(LOG_CATEGORY_ERROR) << text << std::endl;
            if (CSystem* system = CSystem::GetInstance())
                system->ShowMessageBox("ERROR", text);
            std::exit(1);
        }
    }
    CEffectHandler& effects = graphics.GetEffectHandler();
    effects.ReloadEffect(EFFECT_NAME, *device);
    m_EffectId = effects.LoadEffect(GetEffectPath(), EFFECT_NAME, *device);
    // Lets Draw report a missing effect once more after this new attempt to load it.
    m_MissingEffectLogged = false;
    m_ArrowSlot = graphics.GetTextureHandler().LoadTexture(GetArrowTexturePath(), true);
}

void CFrontManager::BuildFront(const CUnit& unit)
{
    // Done before the owner is checked, so a unit without an owner still loses its old fronts.
    RemoveFront(unit.GetId());
    const CCountry* owner = unit.GetOwner().GetCountry();
    if (owner == nullptr)
        return;
    std::vector<int> area;
    for (const CProvince* province : unit.GetPlan().GetOpsArea())
        area.push_back(province->GetProvinceID());
    BuildFront(unit.GetId(), *owner, area);
}

void CFrontManager::BuildFront(const CID& unit, const CCountry& owner, const std::vector<int>& area)
{
    RemoveFront(unit);
    const CMap* world = CMap::GetInstance();
    int dropped = 0;
    // Without a map the province count is 0, so every id in the area is dropped and reported, and
    // no front is built.
    const std::vector<int> clean = CleanFrontArea(area, world != nullptr ? world->GetMaxProvinces() : 0, dropped);
    if (dropped > 0)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The operations area of a unit of " << owner.GetTag().ToString()
                                           << " names " << dropped << " provinces outside the map: left out"
                                           << std::endl;
    if (clean.empty())
        return;
    // Lives for this one build, so the neighbour lists it gathers are shared by all steps below
    // and then discarded.
    const CGameFrontMap map(owner);
    for (const CFrontLine& line : BuildFrontLines(map, clean))
        for (const SFrontBand& band : BuildFrontBands(SmoothFrontLine(GetFrontLinePoints(map, line))))
            AddFront(unit, band);
}

void CFrontManager::AddFront(const CID& unit, const SFrontBand& band)
{
    auto mesh = std::make_unique<CPrimitivesContainer>();
    mesh->SetManaged(true);
    mesh->SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    if (CDevice* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr)
    {
        mesh->CreateVertexBuffer(*device, static_cast<int>(band.m_Vertices.size()), sizeof(SFrontVertex), 0, false);
        mesh->CreateIndexBuffer(*device, static_cast<int>(band.m_Indices.size()));
        if (void* vertices = mesh->LockVertices())
        {
            std::memcpy(vertices, band.m_Vertices.data(), band.m_Vertices.size() * sizeof(SFrontVertex));
            mesh->UnlockVertices();
        }
        if (std::uint16_t* indices = mesh->LockIndices())
        {
            std::memcpy(indices, band.m_Indices.data(), band.m_Indices.size() * sizeof(std::uint16_t));
            mesh->UnlockIndices();
        }
    }
    // The entry is recorded even when there is no device and the mesh has no buffers, which keeps
    // the two lists the same length.
    m_Meshes.push_back(std::move(mesh));
    m_Units.push_back(unit);
}

// Fills the gap with the last entry instead of shifting the rest: removing index 0 from A, B, C
// leaves C, B. The order of entries is not kept, and a caller going through the list must look at
// the same index again.
void CFrontManager::RemoveEntry(std::size_t index)
{
    m_Meshes[index]->Release();
    m_Meshes[index] = std::move(m_Meshes.back());
    m_Meshes.pop_back();
    m_Units[index] = m_Units.back();
    m_Units.pop_back();
}

// Goes through the whole list, since a unit has one entry for each band. The id must not be a
// reference into m_Units, because RemoveEntry overwrites elements there while the loop still
// compares against it.
void CFrontManager::RemoveFront(const CID& unit)
{
    // The entry moved into a freed place is looked at again.
    for (std::size_t i = 0; i < m_Units.size();)
    {
        if (m_Units[i] == unit)
            RemoveEntry(i);
        else
            ++i;
    }
}

namespace
{
// A unit that a computer opponent commands: it or a sibling after it has an
// agent.
bool IsCommandedByAI(const CUnit& unit)
{
    if (unit.GetAIAgent() != nullptr)
        return true;
    const CUnit* parent = unit.GetParent();
    if (parent == nullptr)
        return false;
    const std::vector<CUnit*>& siblings = parent->GetChildren();
    bool after = false;
    for (const CUnit* sibling : siblings)
    {
        if (after && sibling->GetAIAgent() != nullptr)
            return true;
        // Set after the test above, so the unit itself and the siblings before it do not count.
        // With children X, U, Y, an agent on Y makes the answer true for U, while one on X alone
        // does not.
        after = after || sibling == &unit;
    }
    return false;
}
} // namespace

// A unit that still exists also loses its fronts here when IsCommandedByAI says no.
void CFrontManager::RemoveDeadFronts()
{
    for (std::size_t i = 0; i < m_Units.size();)
    {
        const CUnit* unit = FindObjectById(m_Units[i]);
        if (unit == nullptr || !IsCommandedByAI(*unit))
            RemoveEntry(i);
        else
            ++i;
    }
}

void CFrontManager::Draw(const SVector2& cameraPosition)
{
    if (m_Graphics == nullptr || m_Graphics->GetCurrentCamera() == nullptr || m_Graphics->GetDevice() == nullptr)
        return;
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectId);
    if (effect == nullptr)
    {
        // Logged a single time, as this would otherwise repeat with every call until Initialise
        // clears the flag.
        if (!m_MissingEffectLogged)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The fronts have no effect (" << GetEffectPath()
                                               << "); they are not drawn" << std::endl;
        m_MissingEffectLogged = true;
        return;
    }
    CDevice& device = *m_Graphics->GetDevice();
    const C3dCamera& eye = m_Graphics->GetCurrentCamera()->Get3dCamera();
    // With depth writing and testing off, the bands cover what has already been drawn, whatever
    // its depth. Both states stay off when this method returns. They are set after the early
    // returns, so a skipped draw leaves the device as it was.
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    device.SetRenderState(RS_ZENABLE, 0);
    effect->SetTechniqueByName(EFFECT_NAME);
    const int passes = effect->Begin();
    const float position[2] = {cameraPosition.x, cameraPosition.y};
    // The vertices hold plain map-plane positions, so the effect is given the camera's position
    // apart from the combined matrix.
    effect->SetFloatArray("CameraPosition", position, 2);
    effect->SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix()));
    device.SetVertexDeclaration(m_Declaration);
    effect->SetTexture("ArrowTexture", m_Graphics->GetTextureHandler().GetTexture(m_ArrowSlot));
    for (int pass = 0; pass < passes; ++pass)
    {
        effect->BeginPass(pass);
        // The values set on the effect must be committed before the meshes of the pass are drawn.
        effect->CommitChanges();
        for (const std::unique_ptr<CPrimitivesContainer>& mesh : m_Meshes)
            mesh->Draw(device);
        effect->EndPass();
    }
    effect->End();
}
