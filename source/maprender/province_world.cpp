// The province manager of a game world: its construction, the logged world
// build, the province entries and the teardown.

#include "maprender/province_manager.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "core/memory_meter.h"
#include "graphics/device/device.h"
#include "graphics/effect_handler.h"
#include "graphics/device/shader_effect.h"
#include "graphics/graphics.h"
#include "graphics/loading_screen.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/orv_map_cache.h"
#include "map/province_template.h"
#include "mapobjects/views_texture_manager.h"
#include "maprender/beach_manager.h"
#include "maprender/province_collision_object.h"
#include "maprender/river_manager.h"
#include "maths/mersenne_twister.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "text/localised_text.h"

#include <exception>

namespace
{
// Takes a province manager from construction through the world build to teardown. The constructor
// prepares the clock, random numbers, light, font and views textures; BuildWorld then runs the
// build steps in a fixed order, because later ones use what earlier ones leave in members, such as
// the quad counts and the map cache. The shared province list is indexed by province id, with a
// null entry at 0 and at ids that have no province. Loaders mostly log a failure and carry on,
// while an exception during province creation is logged and passed on. The destructor takes things
// down in dependency order.
constexpr const char* SEPARATOR = "     --------------------======================------------------";

// The working set in KB, truncated.
std::int64_t WorkingSetKB()
{
    SProcessMemoryCounters counters;
    GetProcessMemoryCounters(counters);
    return static_cast<std::int64_t>(counters.m_WorkingSetSize / 1024);
}

// This reads GetUsedMemoryKB, not the process counters behind WorkingSetKB, so a difference should
// be taken between two readings of the same function.
std::int64_t UsedMemoryKB() { return static_cast<std::int64_t>(GetUsedMemoryKB()); }

void LogUsedMemory() { LOG(LOG_CATEGORY_MEMORY) << "Used RAM  [" << UsedMemoryKB() << " KB]" << std::endl; }

// Times and measures one step of the build.
class CBuildStep
{
public:
    // Measuring starts at construction, so the object has to be created directly before the step
    // it covers. Both getters take a fresh reading at each call: a value asked for later also
    // includes whatever ran in between. The memory figure can be negative, since a working set may
    // shrink.
    explicit CBuildStep(const CClock& clock) : m_Clock(clock), m_Start(clock.GetTime()), m_StartKB(WorkingSetKB()) {}
    double GetTime() const { return m_Clock.GetTime() - m_Start; }
    std::int64_t GetMemoryKB() const { return WorkingSetKB() - m_StartKB; }

private:
    // Held by reference, so the clock must outlive the step. In BuildWorld the steps are locals
    // and the clock belongs to the manager.
    const CClock& m_Clock;
    double m_Start;
    std::int64_t m_StartKB;
};

std::string VideoMemoryText(const CGraphics& graphics) { return graphics.GetVideoMemoryReport(); }
} // namespace

// The per-province lists are sized by the map's province limit, with a negative limit taken as 0.
// Both overflow flag lists copy their size from m_CornerLists, which therefore has to be declared
// before them in the class, as members are initialised in declaration order.
CProvinceManager::CProvinceManager(CGraphics& graphics, const CMap& map, const TObjectGroups& groups,
                                   CLoadingScreen* loadingScreen)
    : m_Map(map), m_MapCache(nullptr), m_pBorderManager(nullptr),
      m_CornerLists(static_cast<std::size_t>(std::max(map.GetMaxProvinces(), 0))),
      m_CornerOverflowLogged(m_CornerLists.size(), 0), m_CodeOverflowLogged(m_CornerLists.size(), 0),
      m_pGraphics(&graphics), m_pLoadingScreen(loadingScreen), m_ObjectGroups(groups)
{
    // Reserving up front means the vector does not reallocate until it holds more than this many
    // indices.
    m_ScratchIndices.reserve(SCRATCH_INDEX_CAPACITY);
    graphics.RegisterLostDeviceInterface(this);
    // Takes up index 0, so that the first entry CreateProvinces appends, for province 1, lands at
    // index 1.
    m_Provinces.push_back(nullptr);
    CSystem* system = CSystem::GetInstance();
    m_pTimer = system->CreateClock();
    m_pTimer->Start();
    m_pRandom = std::make_unique<CMersenneTwister>();
    // The seed is a constant, so each manager starts from the same random sequence.
    m_pRandom->Seed(static_cast<std::int32_t>(RANDOM_SEED));
    m_pMapLight = graphics.CreateLight(MAP_LIGHT_TYPE);
    m_pTextFont = graphics.GetTypes().Find3dType(TEXT_FONT);
    // The 3D type is preferred; a plain font of the same name is the second choice, and the
    // pointer can still be null after both lookups.
    if (m_pTextFont == nullptr)
        m_pTextFont = graphics.GetTypes().FindFont(TEXT_FONT);
    m_pViewsTextureManager = std::make_unique<CViewsTextureManager>(*this, graphics);
    // At this point the list holds just the null entry from above; the provinces are added later,
    // in BuildWorld.
    m_pViewsTextureManager->RefreshProvinces(m_Provinces, true);
    m_pSettings = &CSettings::GetInstance();
    SetDevice(graphics.GetDevice());
}

// The order matters. ClearProvinceEntries still calls the views texture manager, so it runs before
// that manager is reset. The border manager is unregistered from the graphics while it still
// exists. The map cache goes last, after the river and border managers that were constructed with
// it.
CProvinceManager::~CProvinceManager()
{
    ReleaseAreaCircles();
    m_pRiverManager.reset();
    for (const std::unique_ptr<CPrimitivesContainer>& buffer : m_TreeSlotBuffers)
        buffer->Release();
    m_TreeIndices.Release();
    if (m_pGraphics != nullptr)
        m_pGraphics->UnregisterLostDeviceInterface(this);
    // The border manager is null if the build never got as far as CreateBorders, and then there is
    // no registration to undo.
    if (m_pGraphics != nullptr && m_pOwnedBorderManager != nullptr)
        m_pGraphics->UnregisterLostDeviceInterface(m_pOwnedBorderManager.get());
    if (m_pGraphics != nullptr)
    {
        CTextureHandler& textures = m_pGraphics->GetTextureHandler();
        // A negative slot means that no texture was loaded, so there is nothing to give back.
        for (int* slot : {&m_WaterBorderTexture, &m_WaterDiagBorderTexture})
            if (*slot >= 0)
                textures.ReleaseTexture(*slot);
        for (const int slot : m_TerrainTextures)
            if (slot >= 0)
                textures.ReleaseTexture(slot);
        for (const int slot : m_TreeTextures)
            if (slot >= 0)
                textures.ReleaseTexture(slot);
    }
    ClearProvinceEntries();
    ReleaseQuadTextures();
    ReleaseQuadMeshesAndDeclarations();
    m_pViewsTextureManager.reset();
    m_pOwnedBeachManager.reset();
    m_pOwnedBorderManager.reset();
    m_pMapCache.reset();
}

// Without a loading screen this does nothing, and the text is not even looked up.
void CProvinceManager::ShowLoadingText(const char* key, bool advance)
{
    if (m_pLoadingScreen != nullptr)
        m_pLoadingScreen->DrawLoadingText(GetLocalisedText(key), advance);
}

// Meant for a manager whose province list holds only its null entry: CreateProvinces appends, so
// entries left from an earlier build would push the new ones away from the index that equals their
// id.
void CProvinceManager::BuildWorld()
{
    const CClock& clock = *m_pTimer;
    LOG(LOG_CATEGORY_MEMORY) << SEPARATOR << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "Used RAM before World is created [" << WorkingSetKB() << " KB]" << std::endl;
    // The beach manager is constructed from these four values, so they have to be set before it.
    m_QuadWidth = QUAD_SIZE;
    m_QuadHeight = QUAD_SIZE;
    m_QuadsAcross = CountQuads(m_Map.GetWidth());
    m_QuadsDown = CountQuads(m_Map.GetHeight());
    LOG(LOG_CATEGORY_MEMORY) << "Used video memory before World is created: " << VideoMemoryText(*m_pGraphics)
                             << std::endl;
    CheckProvinceIdLimits();

    LOG(LOG_CATEGORY_SETUP) << "COrvMapCache creation." << std::endl;
    const CBuildStep cacheStep(clock);
    m_pMapCache = std::make_unique<COrvMapCache>(m_Map);
    // A plain pointer to the cache that m_pMapCache owns. The border step reads this one and the
    // river step the owner, so both must be set before those steps.
    m_MapCache = m_pMapCache.get();
    LOG(LOG_CATEGORY_TIMING) << "COrvMapCache creation <" << cacheStep.GetTime() << ">" << std::endl;
    // Taken now and kept for the summary after the cleanup. Asking cacheStep again at that point
    // would count the growth of all the later steps too.
    const std::int64_t cacheKB = cacheStep.GetMemoryKB();
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] COrvMapCache. [" << cacheKB << " KB]" << std::endl;
    LogUsedMemory();

    const CBuildStep effectStep(clock);
    LoadEffects();
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] loading .fx [" << effectStep.GetMemoryKB() << " KB]" << std::endl;
    LogUsedMemory();

    const CBuildStep textureStep(clock);
    LoadTerrainTextures();
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] terrain textures. [" << textureStep.GetMemoryKB() << " KB]"
                             << std::endl;
    LogUsedMemory();

    LOG(LOG_CATEGORY_SETUP) << "Creating beach manager." << std::endl;
    const CBuildStep beachStep(clock);
    m_pOwnedBeachManager =
        std::make_unique<CBeachManager>(m_QuadWidth, m_QuadHeight, *m_pGraphics, m_QuadsAcross, m_QuadsDown);
    SetBeachManager(m_pOwnedBeachManager.get());
    LOG(LOG_CATEGORY_TIMING) << "Finished creating beach manager <" << beachStep.GetTime() << ">" << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] Beach manager. [" << beachStep.GetMemoryKB() << " KB]" << std::endl;
    LogUsedMemory();

    LOG(LOG_CATEGORY_SETUP) << "Creating province collision data." << std::endl;
    const CBuildStep provinceStep(clock);
    CreateProvinces();
    LOG(LOG_CATEGORY_SETUP) << "Finished creating province collision data." << std::endl;
    LOG(LOG_CATEGORY_TIMING) << "Province collision meshes <" << provinceStep.GetTime() << ">" << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] Province collision meshes [" << provinceStep.GetMemoryKB() << " KB]"
                             << std::endl;
    LogUsedMemory();

    ShowLoadingText("CREATING_BORDERS", false);
    LOG(LOG_CATEGORY_MEMORY) << "Used video memory before CreateBorders(): " << VideoMemoryText(*m_pGraphics)
                             << std::endl;
    const CBuildStep borderStep(clock);
    CreateBorders();
    LOG(LOG_CATEGORY_TIMING) << "Creating borders <" << borderStep.GetTime() << ">" << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] CreateBorders() [" << borderStep.GetMemoryKB() << " KB]" << std::endl;
    LogUsedMemory();

    CreateProvinceData();

    ShowLoadingText("CREATING_TEXTS", true);
    LOG(LOG_CATEGORY_MEMORY) << "Used video memory before CreateProvinceTexts(): " << VideoMemoryText(*m_pGraphics)
                             << std::endl;
    const CBuildStep textStep(clock);
    CreateProvinceTexts();
    CreateTextBuffers();
    LOG(LOG_CATEGORY_TIMING) << "Creating texts <" << textStep.GetTime() << ">" << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] CreateProvinceTexts() [" << textStep.GetMemoryKB() << " KB]"
                             << std::endl;
    LogUsedMemory();

    // The layer's visibility is read once, here. If the trees are hidden, the flag is not set and
    // the loading text and log lines are skipped along with the trees.
    if (m_pSettings->GetMapRenderingOptions().IsLayerVisible(CMapRenderingOptions::LAYER_TREES))
    {
        m_TreesCreated = true;
        ShowLoadingText("CREATING_TREES", false);
        LOG(LOG_CATEGORY_MEMORY) << "Used video memory before CreateProvinceTrees(): "
                                 << VideoMemoryText(*m_pGraphics) << std::endl;
        const CBuildStep treeStep(clock);
        CreateProvinceTrees();
        LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] CreateProvinceTrees() [" << treeStep.GetMemoryKB() << " KB]"
                                 << std::endl;
        LogUsedMemory();
        LOG(LOG_CATEGORY_TIMING) << "Creating trees <" << treeStep.GetTime() << ">" << std::endl;
    }

    ShowLoadingText("CREATING_RIVERS", false);
    LOG(LOG_CATEGORY_MEMORY) << "Used video memory before CreateRivers(): " << VideoMemoryText(*m_pGraphics)
                             << std::endl;
    const CBuildStep riverStep(clock);
    // The constructor call dereferences the cache, so this cannot move ahead of the cache creation
    // or behind a point where the cache is dropped.
    m_pRiverManager = std::make_unique<CRiverManager>(*this, *m_pGraphics, *m_pMapCache);
    LOG(LOG_CATEGORY_TIMING) << "Creating rivers <" << riverStep.GetTime() << ">" << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] CreateRivers() [" << riverStep.GetMemoryKB() << " KB]" << std::endl;
    LogUsedMemory();

    ShowLoadingText("CREATING_THE_WORLD", true);
    LOG(LOG_CATEGORY_MEMORY) << "Used video memory before CreateMesh(): " << VideoMemoryText(*m_pGraphics)
                             << std::endl;
    const CBuildStep meshStep(clock);
    CreateMesh();
    // Switched on only after CreateMesh has returned, so the mesh build itself does not see the
    // flag set by this line.
    m_BeachesEnabled = true;
    LOG(LOG_CATEGORY_TIMING) << "Creating the world <" << meshStep.GetTime() << ">" << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] CreateMesh() [" << meshStep.GetMemoryKB() << " KB]" << std::endl;
    LogUsedMemory();
    // Started ahead of the loading text, so the time logged for the time file also covers drawing
    // that text and reading the video memory report.
    const CBuildStep afterMesh(clock);

    ShowLoadingText("MAP_PROPERLY_INIT", false);
    LOG(LOG_CATEGORY_MEMORY) << "Used video memory after World is created: " << VideoMemoryText(*m_pGraphics)
                             << std::endl;

    m_Map.WriteTimeStamp();
    LOG(LOG_CATEGORY_TIMING) << "Writing timefile for map<" << afterMesh.GetTime() << ">" << std::endl;

    const CBuildStep cleanStep(clock);
    const std::int64_t beforeCleanKB = UsedMemoryKB();
    DeleteInitData();
    // The subtraction is before minus after, the reverse of CBuildStep, so that freed memory
    // counts as positive: 900000 KB before and 850000 KB after give 50000.
    const std::int64_t freedKB = beforeCleanKB - UsedMemoryKB();
    LOG(LOG_CATEGORY_TIMING) << "Cleaning up provincemanager<" << cleanStep.GetTime() << ">" << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] DeleteInitData() [" << freedKB << " KB]" << std::endl;
    // What the cache step added less what the cleanup gave back: 80000 KB added and 50000 KB freed
    // are logged as 30000. The figure is negative if the cleanup frees more than the cache step
    // added.
    LOG(LOG_CATEGORY_MEMORY) << "[RAM usage] OrvMapCache memory usage after cleanup [" << cacheKB - freedKB << " KB]"
                             << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "Used RAM after World is created [" << UsedMemoryKB() << " KB]" << std::endl;
}

// Only logs; the build goes on either way. The largest id is one below the province limit, so a
// limit of 5000 means ids up to 4999. The colour limit is tested first, and an id that breaks both
// limits is reported only for the colour textures.
void CProvinceManager::CheckProvinceIdLimits() const
{
    const int largest = m_Map.GetMaxProvinces() - 1;
    if (largest > CViewsTextureManager::MAX_COLOR_TEXTURE_ID)
        LOG(LOG_CATEGORY_ERROR) << "Province ids up to " << largest << " do not fit the province colour textures;"
                                << " ids above " << CViewsTextureManager::MAX_COLOR_TEXTURE_ID << " are left out"
                                << std::endl;
    else if (largest > CViewsTextureManager::MAX_BORDER_TEXTURE_ID)
        LOG(LOG_CATEGORY_ERROR) << "Province ids up to " << largest << " do not fit the border texture;"
                                << " ids above " << CViewsTextureManager::MAX_BORDER_TEXTURE_ID << " are left out"
                                << std::endl;
}

// The position in the entry table is used both as the index into m_Effects and as the EMapEffect
// value, so the table has to keep the order of the enum. A failed effect or a missing technique is
// logged and the loop goes on with the next entry.
void CProvinceManager::LoadEffects()
{
    CDevice* device = m_pGraphics->GetDevice();
    const std::vector<SMapEffectEntry>& entries = GetMapEffectEntries();
    for (std::size_t e = 0; e < entries.size(); ++e)
    {
        const SMapEffectEntry& entry = entries[e];
        SMapEffect& effect = m_Effects[e];
        const std::string path = CDirectorySettings::Get().GetFilePath(DIRECTORY_GFX, entry.m_File);
        if (device != nullptr)
            effect.m_EffectId = m_pGraphics->GetEffectHandler().LoadEffect(path, entry.m_Name, *device);
        // Runs without a device as well, so that the handle lists get their sizes. The error
        // checks after it are skipped in that case, because no load was attempted.
        ReadEffectHandles(static_cast<EMapEffect>(e));
        if (device == nullptr)
            continue;
        if (effect.m_pEffect == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "The effect " << path << " could not be loaded; the map passes that use it"
                                    << " draw nothing" << std::endl;
            continue;
        }
        std::string missing;
        // Gathers the names into one message: if the first and third techniques are missing, the
        // text is the two names with a comma between them.
        for (std::size_t t = 0; t < entry.m_Techniques.size(); ++t)
            if (effect.m_Techniques[t] < 0)
                missing += std::string(missing.empty() ? "" : ", ") + entry.m_Techniques[t];
        if (!missing.empty())
            LOG(LOG_CATEGORY_ERROR) << "The effect " << path << " lacks the techniques " << missing
                                    << "; their passes draw nothing" << std::endl;
    }
}

// Fills the handle lists in parallel with the entry's name lists, so one index serves both. An
// empty parameter name or a technique of -1 marks something the effect does not have; LoadEffects
// relies on the negative value to report missing techniques.
void CProvinceManager::ReadEffectHandles(EMapEffect which)
{
    const SMapEffectEntry& entry = GetMapEffectEntries()[static_cast<std::size_t>(which)];
    SMapEffect& effect = m_Effects[static_cast<std::size_t>(which)];
    effect.m_pEffect = m_pGraphics != nullptr ? m_pGraphics->GetEffectHandler().GetEffect(effect.m_EffectId) : nullptr;
    // Both lists get their full size and their "not found" values before the early return, so they
    // can be indexed even when the effect is missing.
    effect.m_Parameters.assign(entry.m_Parameters.size(), std::string());
    effect.m_Techniques.assign(entry.m_Techniques.size(), -1);
    if (effect.m_pEffect == nullptr)
        return;
    for (std::size_t p = 0; p < entry.m_Parameters.size(); ++p)
        if (effect.m_pEffect->HasParameter(entry.m_Parameters[p]))
            effect.m_Parameters[p] = entry.m_Parameters[p];
    for (std::size_t t = 0; t < entry.m_Techniques.size(); ++t)
        effect.m_Techniques[t] = effect.m_pEffect->GetTechniqueByName(entry.m_Techniques[t]);
}

// The directory mode decides which two folders are handed on. Extending passes the mod folder and
// the base folder; replacing passes the mod folder twice and the default the base folder twice,
// which leaves the fallback no other place to look.
int CProvinceManager::LoadMapTexture(const std::string& name)
{
    const CDirectorySettings& settings = CDirectorySettings::Get();
    const std::string& base = settings.GetFolder(DIRECTORY_MAP);
    const std::string& mod = settings.GetModPath(DIRECTORY_MAP);
    switch (settings.GetMode(DIRECTORY_MAP))
    {
    case DIRECTORY_MODE_EXTEND:
        return LoadTextureWithFallback(name, mod, base);
    case DIRECTORY_MODE_REPLACE:
        return LoadTextureWithFallback(name, mod, mod);
    default:
        return LoadTextureWithFallback(name, base, base);
    }
}

void CProvinceManager::LoadTerrainTextures()
{
    // One texture per level; a map with fewer draws the higher levels with
    // its last one.
    const auto loadNumbered = [this](std::vector<int>& slots, std::size_t bands, const std::string& stem) {
        // The first texture has no number in its name, and its slot is stored even if loading
        // failed, so the list has at least one element.
        slots.assign(1, LoadMapTexture(stem + ".tga"));
        // A list of n heights separates n + 1 levels. With two heights the names end in nothing, 2
        // and 3, as k = 1 loads number 2.
        for (std::size_t k = 1; k <= bands; ++k)
        {
            const int slot = LoadMapTexture(stem + std::to_string(k + 1) + ".tga");
            // Loading stops at the first gap, because the position in the list is the level and a
            // skipped number would shift the rest. With three heights and number 3 missing, k is
            // 2: the log says 2 of the 4 textures, and number 4 is not tried.
            if (slot < 0)
            {
                LOG(LOG_CATEGORY_ERROR) << "The map has " << k << " of the " << bands + 1 << " textures " << stem
                                        << "<n>.tga its heights need; the higher levels use the last" << std::endl;
                break;
            }
            slots.push_back(slot);
        }
    };
    loadNumbered(m_TerrainSheetTextures, m_Map.GetTerrainSheetHeights().size(), "/terrain/texturesheet");
    loadNumbered(m_BorderTextures, m_Map.GetBorderHeights().size(), "/terrain/borders");
    m_WaterBorderTexture = LoadMapTexture("/terrain/water_borders.tga");
    m_WaterDiagBorderTexture = LoadMapTexture("/terrain/water_diag_borders.tga");
    m_SeaNormalTexture = LoadMapTexture("/terrain/sea_normal.dds");
    m_OverlayTexture = LoadMapTexture("/terrain/map_overlay_tile.dds");
}

// Needs the map cache, which is dereferenced here. The manager is owned by m_pOwnedBorderManager,
// while SetBorderManager receives a plain pointer to it; the registration made here is undone in
// the destructor.
void CProvinceManager::CreateBorders()
{
    m_pOwnedBorderManager = std::make_unique<CBorderManager>(m_Map, *m_MapCache);
    m_pOwnedBorderManager->FillBitmap();
    m_pOwnedBorderManager->SetViewsTextureManager(m_pViewsTextureManager.get());
    m_pGraphics->RegisterLostDeviceInterface(m_pOwnedBorderManager.get());
    SetBorderManager(m_pOwnedBorderManager.get());
}

// Adds one entry for each id from 1 up to the limit, in order, which keeps index and id equal.
// With a limit of 4 and no province 2, the list becomes null, province 1, null, province 3.
void CProvinceManager::CreateProvinces()
{
    ShowLoadingText("CREATING_PROVINCE", false);
    try
    {
        for (int i = 1; i < m_Map.GetMaxProvinces(); ++i)
        {
            CProvinceTemplate* province = m_Map.GetProvinceTemplate(i);
            if (province == nullptr)
            {
                // Entry i stays province i: an id without a province has a null entry.
                m_Provinces.push_back(nullptr);
                continue;
            }
            const int x = province->GetCentreX();
            const int z = province->GetCentreY();
            CProvinceCollisionObject* object = nullptr;
            if (province->IsSea())
                object = new CProvinceWaterObject(x, z, m_pGraphics, i);
            else
                object = new CProvinceObject(x, z, m_pGraphics, i);
            // A province with no width or no height covers no area, so it is marked as never in
            // view.
            object->SetNeverInView(province->GetWidth() == 0 || province->GetHeight() == 0);
            object->Show();
            // Every object starts out shown but not in view.
            object->SetInView(false);
            auto* entry = new CGraphicalProvince(province->GetProvince(), object, province);
            entry->m_PrimaryColor = static_cast<std::uint32_t>(province->GetColour());
            m_Provinces.push_back(entry);
        }
    }
    catch (const std::exception&)
    {
        // The exception is passed on after logging, which ends BuildWorld as well. Entries made
        // before the failure stay in the list until ClearProvinceEntries deletes them.
        LOG(LOG_CATEGORY_ERROR) << "Fatal error while creating provinces!" << std::endl;
        throw;
    }
}

void CProvinceManager::ClearProvinceEntries()
{
    // The views textures keep a copy of the list: it must not outlive the entries.
    if (m_pViewsTextureManager != nullptr)
        m_pViewsTextureManager->ForgetProvinces();
    // Index 0 is always the null entry, so the loop starts at 1. Null entries further on need no
    // test, since deleting a null pointer does nothing.
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
        delete m_Provinces[i];
    // Puts the list back to its state after construction, so new entries would again start at
    // index 1. The view and text lists are emptied with it, as they would otherwise describe
    // entries that are gone.
    m_Provinces.assign(1, nullptr);
    m_EntriesInView.clear();
    m_EntryInView.clear();
    m_EntriesWithTexts.clear();
    m_EntryFrame = 0;
}

// Passes over null entries, entries without a province and provinces whose controller has index 0.
// The camera pointer is cleared first, even if no entry is refreshed.
void CProvinceManager::RefreshProvinceModels(CGraphicalMap& graphicalMap)
{
    m_pMapCamera = nullptr;
    for (CGraphicalProvince* entry : m_Provinces)
    {
        if (entry == nullptr || entry->m_pProvince == nullptr || entry->m_pProvince->GetController().GetIndex() == 0)
            continue;
        graphicalMap.RefreshCapitalAndBuildings(*entry, *entry->m_pProvince);
        graphicalMap.RefreshSupplyDepot(*entry, *entry->m_pProvince);
    }
}

// A fixed time takes precedence over the clock and does not advance. Otherwise the time comes from
// the clock the constructor started, the same one that times the build, so it is already running
// when the world is finished.
double CProvinceManager::GetMapTime() const
{
    if (m_MapTimeFixed)
        return m_FixedMapTime;
    return m_pTimer != nullptr ? m_pTimer->GetTime() : 0.0;
}
