// The map object: the keys of default.map, the order of the load, the
// province records it creates, and the answers the rest of the game asks of
// the map.

#include "map/map.h"

#include "graphics/loading_screen.h"
#include "map/building.h"
#include "map/climate.h"
#include "map/coastline.h"
#include "map/continent.h"
#include "map/map_province.h"
#include "map/map_terrain.h"
#include "map/port.h"
#include "map/province_position.h"
#include "map/province_template.h"
#include "map/region.h"
#include "map/terrain.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "rules/map_services.h"
#include "text/localised_text.h"
#include "vfs/bitmap.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

namespace
{
// The regions of the strait tests, found once for the life of the map that
// holds them.
struct SSpecialRegion
{
    const char* m_Name;
    // Borrowed from the map's region table. Null until FindSpecialRegions finds the name, and null
    // again once the current map is destroyed.
    CRegion* m_Region;
};
// The order matters: the getters for the Mediterranean, Black Sea and Baltic regions read entries
// 0, 1 and 2 by index.
SSpecialRegion g_SpecialRegions[3] = {
    {"mediterranean_region", nullptr},
    {"black_sea_region", nullptr},
    {"baltic_sea_region", nullptr},
};

// The province names and region look-ups of the rules, answered by the map.
class CMapServiceProvider final : public CMapServices
{
public:
    std::string GetProvinceName(const CProvince& province) const override { return province.GetName(); }

    // The output is cleared first, so a failed look-up leaves an empty list rather than old ids.
    // Having no current map and an unknown name both give false.
    bool GetRegionProvinces(std::string_view name, std::vector<int>& provinces) const override
    {
        provinces.clear();
        const CMap* map = CMap::GetInstance();
        const CRegion* region = map != nullptr ? map->FindRegionByName(std::string(name)) : nullptr;
        if (region == nullptr)
            return false;
        provinces.assign(region->begin(), region->end());
        return true;
    }
};

// Holds no state and looks the current map up on each region query, so one object serves every
// map. The CMap constructor registers it and the destructor of the current map withdraws it.
const CMapServiceProvider g_MapServiceProvider;

// The steady clock does not jump when the system time is set. Its starting point is arbitrary, so
// only differences between two results mean anything.
double GetSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The ending must begin with ">" to close the bracket opened here, as in "It takes <1.5> seconds
// to load mapfiles."
void LogTime(double since, const char* ending)
{
    LOG(LOG_CATEGORY_TIMING) << "It takes <" << GetSeconds() - since << ending << std::endl;
}

// What reading the positions file asks of the map, answered from the
// templates and game provinces.
class CPositionMapAdapter final : public CProvincePositionMap
{
public:
    explicit CPositionMapAdapter(CMap& map) : m_Map(map) {}

    int GetMaxProvinces() const override { return m_Map.GetMaxProvinces(); }
    int GetMapWidth() const override { return m_Map.GetWidth(); }
    int GetMapHeight() const override { return m_Map.GetHeight(); }
    int GetProvinceAtPixel(int x, int y) const override { return m_Map.GetProvinceAtPixel(x, y); }
    CProvincePosition* GetProvincePosition(int id) override
    {
        CProvinceTemplate* provinceTemplate = m_Map.GetProvinceTemplate(id);
        return provinceTemplate != nullptr ? &provinceTemplate->GetPosition() : nullptr;
    }
    bool IsLand(int id) const override
    {
        const CProvinceTemplate* provinceTemplate = m_Map.GetProvinceTemplate(id);
        return provinceTemplate != nullptr && provinceTemplate->IsLand();
    }
    bool IsEnclosedWater(int id) const override
    {
        const CProvinceTemplate* provinceTemplate = m_Map.GetProvinceTemplate(id);
        return provinceTemplate != nullptr && provinceTemplate->IsEnclosedWater(m_Map);
    }
    std::string GetProvinceName(int id) const override
    {
        const CProvinceTemplate* provinceTemplate = m_Map.GetProvinceTemplate(id);
        return provinceTemplate != nullptr ? provinceTemplate->GetName() : std::string();
    }
    // An id without a game province is passed over. Otherwise the province is handed a new port
    // that knows its sea zone.
    void AttachPort(int province, int seaZone) override
    {
        if (CMapProvince* mapProvince = m_Map.GetProvince(province))
            mapProvince->SetPort(std::make_unique<CPort>(seaZone));
    }

private:
    // The map must outlive the adapter; ReadPositions makes one on the stack for a single read.
    CMap& m_Map;
};

// The pairs of low_pressure_zones = { key = value ... }, in file order.
class CIntPairBlock final : public CPersistent
{
public:
    explicit CIntPairBlock(std::vector<std::pair<int, int>>& pairs) : m_Pairs(pairs) {}

    // The keys are numbers rather than keywords, so the token is ignored and the key's text is
    // parsed. A pair is added only when both its key and its value can be read.
    bool ReadMember(CReader& reader, int) override
    {
        const std::string key(reader.GetKeyText());
        char* end = nullptr;
        const long number = std::strtol(key.c_str(), &end, 10);
        // The whole key must be a number: for "12a" the parse stops at the "a" and the pair is
        // refused. The range test keeps the cast to int below from changing the value.
        if (key.empty() || end == key.c_str() || *end != '\0' || number < INT32_MIN || number > INT32_MAX)
        {
            reader.ReportMalformed();
            reader.SkipValue();
            return true;
        }
        int value = 0;
        if (reader.ReadInt(value))
            m_Pairs.emplace_back(static_cast<int>(number), value);
        return true;
    }

private:
    std::vector<std::pair<int, int>>& m_Pairs;
};

// A file name that default.map gives must be one plain name of the map folder.
bool IsPlainFileName(const std::string& name)
{
    // "terrain.bmp" passes, while "sub/terrain.bmp" and "..\\terrain.bmp" do not, because a
    // separator or a colon could lead out of the map folder. An embedded null character is refused
    // since it would cut the name short wherever it is used as a C string.
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}
} // namespace

// Sets up empty tables and the file paths that do not depend on default.map, then makes this the
// current map. No map data is read here; that happens when CreateMap reads default.map and
// PostRead starts the load.
CMap::CMap()
    : m_ColourBuckets(COLOUR_BUCKET_COUNT), m_MapTerrain(std::make_unique<CMapTerrain>()),
      m_Continents(std::make_unique<CContinentList>()), m_Regions(std::make_unique<CRegionTable>())
{
    m_Provinces.reserve(RESERVED_PROVINCES);
    m_DefaultMapPath = ResolveMapPath(DEFAULT_MAP_NAME);
    m_TimeCachePath = ResolveMapPath("cache/time");
    m_SeaDistanceCachePath = ResolveMapPath("cache/navaldist.bin");
    m_ClimateCachePath = ResolveMapPath("cache/climate.bin");
    m_ProvinceCachePath = ResolveMapPath("cache/provincecache.bin");
    m_AdjacencyCachePath = ResolveMapPath("cache/adjacencies.bin");
    // The newest map becomes the current one even while an older one still exists, for instance
    // during a replacement.
    s_Instance = this;
    SetMapServices(&g_MapServiceProvider);
    RegisterForReload(RELOAD_NAME, this);
}

CMap::~CMap()
{
    // Withdrawn before anything is torn down, so that a reload cannot reach a map that is half
    // destroyed.
    UnregisterForReload();
    // A map that a newer one has already replaced must leave the instance, the services and the
    // special regions alone, as they now serve the newer map.
    if (s_Instance == this)
    {
        s_Instance = nullptr;
        SetMapServices(nullptr);
        // The regions die with the map; a later map looks them up again.
        for (SSpecialRegion& special : g_SpecialRegions)
            special.m_Region = nullptr;
    }
    // The map owns provinces and templates through raw pointers, so they are deleted by hand here,
    // just as CreateProvinces and CreateTemplates do before they refill the lists.
    for (CMapProvince* province : m_Provinces)
        delete province;
    for (CProvinceTemplate* provinceTemplate : m_Templates)
        delete provinceTemplate;
}

// Reads default.map into a new map and gives the caller ownership of it. The load runs from
// PostRead; m_LoadStarted shows whether reading has already called it, so it is started once. A
// map whose load failed is returned as well, with m_Loaded false.
CMap* CMap::CreateMap(CLoadingScreen* loadingScreen)
{
    auto map = std::make_unique<CMap>();
    // Set before the read, because Load can run inside it and draws its progress text on this
    // screen.
    map->m_LoadingScreen = loadingScreen;
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(map->m_DefaultMapPath));
        map->Read(reader);
    }
    // A malformed value in default.map is logged by the reader and keeps its
    // default; the map is loaded all the same rather than left empty.
    if (!map->m_LoadStarted)
        map->PostRead();
    return map.release();
}

std::string CMap::ResolveMapPath(const std::string& name)
{
    return CDirectorySettings::Get().GetFilePath(DIRECTORY_MAP, "/" + name);
}

// Outside the default mode the cache goes to the mod's own folder, so a mod's map.bin does not
// overwrite the one made for the base map.
std::string CMap::GetMapCachePath()
{
    const CDirectorySettings& settings = CDirectorySettings::Get();
    if (settings.GetMode(DIRECTORY_MAP) == DIRECTORY_MODE_DEFAULT)
        return settings.GetFolder(DIRECTORY_MAP) + "/cache/map.bin";
    return settings.GetModPath(DIRECTORY_MAP) + "/cache/map.bin";
}

// Turns a file name value of default.map into a full path. An unreadable value or a name that is
// not plain gives an empty path, which also replaces any path an earlier use of the same key had
// stored.
std::string CMap::ResolveFileName(CReader& reader)
{
    std::string name;
    if (!reader.ReadString(name))
        return {};
    if (!IsPlainFileName(name))
    {
        LOG(LOG_CATEGORY_ERROR) << "Map file name '" << name << "' for '" << reader.GetKeyText()
                                << "' is not a plain file name of the map folder; the file is not read (file "
                                << reader.GetPath() << ", line " << reader.GetLine() << ")" << std::endl;
        return {};
    }
    return ResolveMapPath(name);
}

// File keys only store a path; the files are opened later by Load, so the order of the keys in
// default.map does not matter. An unknown key is logged and its value skipped, so that reading
// goes on with the next key.
bool CMap::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_max_provinces: reader.ReadInt(m_MaxProvinces); return true;
    case TOKEN_definitions: m_FilePaths[FILE_DEFINITIONS] = ResolveFileName(reader); return true;
    case TOKEN_provinces: m_FilePaths[FILE_PROVINCES] = ResolveFileName(reader); return true;
    case TOKEN_positions: m_FilePaths[FILE_POSITIONS] = ResolveFileName(reader); return true;
    case TOKEN_terrain: m_FilePaths[FILE_TERRAIN] = ResolveFileName(reader); return true;
    case TOKEN_rivers: m_FilePaths[FILE_RIVERS] = ResolveFileName(reader); return true;
    case TOKEN_terrain_definition: m_FilePaths[FILE_TERRAIN_DEFINITION] = ResolveFileName(reader); return true;
    case TOKEN_tree_definition: m_FilePaths[FILE_TREE_DEFINITION] = ResolveFileName(reader); return true;
    case TOKEN_tree: reader.ReadInt(m_TreeViewDistance); return true;
    case TOKEN_continent: m_FilePaths[FILE_CONTINENT] = ResolveFileName(reader); return true;
    case TOKEN_adjacencies: m_FilePaths[FILE_ADJACENCIES] = ResolveFileName(reader); return true;
    case TOKEN_climate: m_FilePaths[FILE_CLIMATE] = ResolveFileName(reader); return true;
    case TOKEN_region: m_FilePaths[FILE_REGION] = ResolveFileName(reader); return true;
    case TOKEN_coastlines: m_FilePaths[FILE_COASTLINES] = ResolveFileName(reader); return true;
    case TOKEN_sea_starts: ReadIntVector(reader, m_SeaStarts); return true;
    case TOKEN_high_pressure_zones: ReadIntVector(reader, m_HighPressureZones); return true;
    case TOKEN_low_pressure_zones:
    {
        // The block only refers to m_LowPressureZones and appends to it directly, so it can be
        // dropped as soon as the read ends.
        CIntPairBlock block(m_LowPressureZones);
        reader.ReadBlock(block);
        return true;
    }
    case TOKEN_border_heights: ReadIntVector(reader, m_BorderHeights); return true;
    case TOKEN_terrain_sheet_heights: ReadIntVector(reader, m_TerrainSheetHeights); return true;
    case TOKEN_border_cutoff: reader.ReadFloat(m_BorderCutoff); return true;
    default:
        LOG(LOG_CATEGORY_ERROR) << "Unknown field '" << reader.GetKeyText() << "' in mapfile" << std::endl;
        reader.SkipValue();
        return true;
    }
}

// Starts the load once the keys are in. During Reload it returns at once, which keeps the loaded
// templates, provinces and images in place. m_LoadStarted is set before Load runs, so CreateMap
// does not try again after a failed load.
void CMap::PostRead()
{
    if (m_Reloading)
        return;
    m_LoadStarted = true;
    m_Loaded = Load();
}

// Applies the keys of default.map again without loading the map files. Returns false when the
// reader met errors or the file could not be read; keys applied before that keep their new values.
bool CMap::Reload()
{
    // Every key is applied again; the lists start empty so that they do not
    // hold their members twice.
    m_SeaStarts.clear();
    m_HighPressureZones.clear();
    m_LowPressureZones.clear();
    m_BorderHeights.clear();
    m_TerrainSheetHeights.clear();
    const int loadedProvinces = m_MaxProvinces;
    m_Reloading = true;
    bool ok = false;
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(m_DefaultMapPath));
        Read(reader);
        ok = !reader.HasErrors();
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "File exception:\n" << exception.GetDescription() << std::endl;
    }
    m_Reloading = false;
    // The templates, provinces and tables stay as loaded, so the number of
    // province ids that indexes them stays too.
    if (m_Loaded)
        m_MaxProvinces = loadedProvinces;
    return ok;
}

// Runs the steps in the order their data needs: the province-id image before the templates' boxes,
// boxes before centres, centres before the positions file, and positions before terrain and
// climate, which sample the images at them. Returns false when max_provinces is out of range or
// the province-id image cannot be loaded; both tests come before any template or province is made.
bool CMap::Load()
{
    const double start = GetSeconds();
    if (m_MaxProvinces < 1 || m_MaxProvinces > MAX_PROVINCE_IDS)
    {
        LOG(LOG_CATEGORY_ERROR) << "max_provinces = " << m_MaxProvinces << " in " << m_DefaultMapPath
                                << " lies outside 1 to " << MAX_PROVINCE_IDS
                                << ": province ids are held in 16 bits. The map is not loaded." << std::endl;
        // With zero no id lies below the limit, so range tests against m_MaxProvinces refuse every
        // id.
        m_MaxProvinces = 0;
        return false;
    }

    // 1. Sea flags.
    m_SeaFlags.assign(static_cast<std::size_t>(m_MaxProvinces), 0);
    for (const int id : m_SeaStarts)
    {
        // Id 0 stands for no province, so with max_provinces = 100 the valid ids are 1 to 99. The
        // test also keeps the write below inside the flag table.
        if (id < 1 || id >= m_MaxProvinces)
        {
            LOG(LOG_CATEGORY_ERROR) << "sea_starts names province " << id << ", which is not a province id below "
                                    << m_MaxProvinces << "; skipped" << std::endl;
            continue;
        }
        m_SeaFlags[static_cast<std::size_t>(id)] = 1;
    }
    CheckProvinceIds();

    // 2. Stamp and staleness.
    m_Stamp = ComputeStamp();
    // Decided once, before any cache is opened. It governs whether the adjacency cache is tried,
    // whether the loading text is drawn and whether the crossings are computed again.
    m_Stale = IsStale(m_Stamp);

    // 3. Colour space.
    ReadColourSpace();
    LogTime(start, "> seconds to generate colorspace.");
    const double afterColours = GetSeconds();

    // 4-11. The province-id image and the map files.
    if (!LoadProvinceIdImage())
        return false;
    ReadRiversImage();
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(m_FilePaths[FILE_TREE_DEFINITION]));
        m_MapTerrain->ReadTreeTypes(reader);
    }
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(m_FilePaths[FILE_TERRAIN_DEFINITION]));
        m_MapTerrain->ReadTerrainDefinition(reader);
    }
    // Must follow the terrain definition, whose movement costs it copies into a table.
    FillMovementCosts();
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(m_FilePaths[FILE_CONTINENT]));
        m_Continents->Read(reader, m_MaxProvinces);
    }
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(m_FilePaths[FILE_REGION]));
        m_Regions->Read(reader, m_MaxProvinces);
    }
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(m_FilePaths[FILE_COASTLINES]));
        // Must follow the region file, because the coastline names are looked up among the regions
        // just read.
        m_Coastlines = ReadCoastlinesFile(reader, m_Regions->GetRegions());
    }
    ReadTerrainImage();
    LogTime(afterColours, "> seconds to load mapfiles.");
    const double afterFiles = GetSeconds();

    // 12-13. Templates and game provinces.
    // The adjacency cache is tried before the pixels are scanned: when it
    // cannot be read the pixel lists must be kept, or the neighbours found
    // from the image would be lost.
    CreateTemplates();
    CreateProvinces();
    LogTime(afterFiles, "> seconds to generate provinces.");
    const double afterProvinces = GetSeconds();

    bool adjacencyRead = false;
    if (!m_Stale)
        adjacencyRead = ReadAdjacencyCache();

    // 14. Bounding boxes and pixel lists.
    ComputeBoundingBoxes(!adjacencyRead);
    LogTime(afterProvinces, "> seconds to generate bounding boxes.");

    // 15. Adjacency.
    m_AdjacencyRebuilt = false;
    if (!adjacencyRead)
    {
        GenerateAdjacencies();
        ReadAdjacencyFile();
        // Remembered for step 21: when the caches are not stale but the adjacency cache could not
        // be read, the crossings still have to be computed and the cache written again.
        m_AdjacencyRebuilt = true;
    }

    // 16. Continents and regions.
    AssignContinentsAndRegions();

    // 17. Centres, default positions, the positions file and the ports.
    SetCentres();
    ReadPositions();
    // Taken only now that the positions file has been applied, so the new number stands for the
    // final positions.
    TakeNextCentreRevision();

    // 18.
    if (m_Stale && m_LoadingScreen != nullptr)
        m_LoadingScreen->DrawLoadingText(GetLocalisedText("CALC_PATHS"), false);

    // 19-20. Terrain, coastal flags, links and climate.
    AssignTerrain();
    // Must follow AssignTerrain, since the base temperature starts from the terrain's temperature.
    AssignClimate();
    const double afterClimate = GetSeconds();

    // 21. Costs and angles of the crossings.
    if (m_Stale || m_AdjacencyRebuilt)
    {
        // Id 0 is no province and is left out. The geometry is computed before WriteAdjacencyCache
        // so that the cache is written from finished crossings.
        for (std::size_t id = 1; id < m_Templates.size(); ++id)
            m_Templates[id]->ComputeAdjacencyGeometry(*this);
        WriteAdjacencyCache();
    }
    LogTime(afterClimate, "> seconds to calculate paths.");
    const double afterPaths = GetSeconds();

    // 22. Sea distances.
    ComputeSeaDistances();
    LogTime(afterPaths, "> seconds to fix naval distances.");

    // 23-25.
    CheckNames();
    LogTime(start, "> in total to init map-logics.");
    FindSpecialRegions();
    // CreateProvinces already took a number, but the adjacencies were filled in after that, so the
    // finished neighbours get a new one.
    TakeNextNeighbourRevision();
    return true;
}

// Bad entries are logged in a first pass and removed in a second, since remove_if does not keep
// the removed values readable. The kept entries stay in file order. For low pressure zones only
// the first number of a pair is tested as a province id.
void CMap::CheckProvinceIds()
{
    // Ids that the weather reads later: an id outside the map is dropped here.
    const auto outside = [this](int id) { return id < 1 || id >= m_MaxProvinces; };
    for (const int id : m_HighPressureZones)
        if (outside(id))
            LOG(LOG_CATEGORY_ERROR) << "high_pressure_zones names province " << id
                                    << ", which is not a province id below " << m_MaxProvinces << "; skipped"
                                    << std::endl;
    m_HighPressureZones.erase(std::remove_if(m_HighPressureZones.begin(), m_HighPressureZones.end(), outside),
                              m_HighPressureZones.end());
    for (const auto& zone : m_LowPressureZones)
        if (outside(zone.first))
            LOG(LOG_CATEGORY_ERROR) << "low_pressure_zones names province " << zone.first
                                    << ", which is not a province id below " << m_MaxProvinces << "; skipped"
                                    << std::endl;
    const auto zoneOutside = [&outside](const std::pair<int, int>& zone) { return outside(zone.first); };
    m_LowPressureZones.erase(std::remove_if(m_LowPressureZones.begin(), m_LowPressureZones.end(), zoneOutside),
                             m_LowPressureZones.end());
}

void CMap::ReadRiversImage()
{
    m_RiversImage = LoadBitmap(m_FilePaths[FILE_RIVERS]);
}

void CMap::ReadTerrainImage()
{
    m_TerrainImage = LoadBitmap(m_FilePaths[FILE_TERRAIN]);
}

// Never returns null: a bitmap that fails to load is logged and its object returned all the same,
// so AssignClimate can use the result without a test.
std::unique_ptr<CBitmap> CMap::LoadBitmap(const std::string& path)
{
    CFile file(CStream::TYPE_BINARY, path, false);
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->Load(file, false))
        LOG(LOG_CATEGORY_ERROR) << "The bitmap " << path << " could not be read; it counts as empty" << std::endl;
    return bitmap;
}

// Copies the cost of each terrain index from 0 to 255, so that GetMovementCostAtPixel needs only a
// table look-up. Costs are kept as raw fixed-point numbers; an index without a terrain costs 0.
void CMap::FillMovementCosts()
{
    for (int index = 0; index < 256; ++index)
    {
        const CTerrain* terrain = m_MapTerrain->GetTerrainAtIndex(index);
        m_MovementCostByIndex[static_cast<std::size_t>(index)] =
            terrain != nullptr ? terrain->GetMovementCost().GetRaw() : 0;
    }
}

void CMap::CreateTemplates()
{
    // Pixel lists grow as the scan fills them: most provinces hold far fewer
    // pixels than a fixed reservation would take for every id.
    for (CProvinceTemplate* provinceTemplate : m_Templates)
        delete provinceTemplate;
    m_Templates.clear();
    m_Templates.reserve(static_cast<std::size_t>(m_MaxProvinces));
    // Starts at 0 although that id is no province, so that a template's place in the list equals
    // its id; the rest of the map indexes by id directly. Land is simply the absence of a sea
    // flag.
    for (int id = 0; id < m_MaxProvinces; ++id)
        m_Templates.push_back(new CProvinceTemplate(m_ProvinceColours[static_cast<std::size_t>(id)], id,
                                                    m_SeaFlags[static_cast<std::size_t>(id)] == 0, false));
}

void CMap::CreateProvinces()
{
    for (CMapProvince* province : m_Provinces)
        delete province;
    m_Provinces.clear();
    // The old total belonged to the provinces just deleted. OnVictoryPointsChanged builds it up
    // again from the changes of the new ones.
    m_TotalVictoryPoints = 0;
    for (int id = 0; id < m_MaxProvinces; ++id)
        m_Provinces.push_back(new CMapProvince(id));
    TakeNextNeighbourRevision();
}

// The counter is shared by all maps of the process, so a later map never repeats the number of an
// earlier one, and data kept under an old number cannot pass for current. The first number given
// is 1.
void CMap::TakeNextCentreRevision()
{
    static std::atomic<std::uint64_t> s_LastRevision{0};
    m_CentreRevision = ++s_LastRevision;
}

// Has a counter of its own, so new centres do not make data that depends only on neighbours look
// outdated.
void CMap::TakeNextNeighbourRevision()
{
    static std::atomic<std::uint64_t> s_LastRevision{0};
    m_NeighbourRevision = ++s_LastRevision;
}

// Scans the province-id image once, stretching each province's box over its pixels. The pixel
// lists are filled only when keepPixels is set, that is when the adjacencies must be worked out
// from the image.
void CMap::ComputeBoundingBoxes(bool keepPixels)
{
    std::vector<int> tooLarge;
    const std::size_t limit = static_cast<std::size_t>(MAX_KEPT_PIXELS);
    for (int y = 0; y < m_Height; ++y)
    {
        const std::uint16_t* row =
            m_ProvinceIds.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width);
        for (int x = 0; x < m_Width; ++x)
        {
            const int id = row[x];
            if (id == 0)
                continue;
            // The id is used as an index without a test, so the image must hold only ids below
            // m_MaxProvinces.
            CProvinceTemplate& provinceTemplate = *m_Templates[static_cast<std::size_t>(id)];
            if (keepPixels)
            {
                std::vector<CPoint<int>>& pixels = provinceTemplate.GetPixels();
                // The test comes before the push, so a list stops at MAX_KEPT_PIXELS + 1 entries.
                // Further pixels still stretch the box; only the list stays short.
                if (pixels.size() <= limit)
                    pixels.emplace_back(x, y);
                else if (tooLarge.empty() || tooLarge.back() != id)
                    tooLarge.push_back(id);
            }
            provinceTemplate.IncludePixel(x, y);
        }
    }
    // The test against the last entry drops only repeats in a row. A province met again on later
    // image rows can be listed many times, so sorting and removing duplicates leaves one message
    // for each.
    std::sort(tooLarge.begin(), tooLarge.end());
    tooLarge.erase(std::unique(tooLarge.begin(), tooLarge.end()), tooLarge.end());
    for (const int id : tooLarge)
        LOG(LOG_CATEGORY_ERROR) << "To large province " << id << std::endl;
}

// A province gets at most one continent but may lie in several regions. Both go on the game
// province, whereas the lake flag goes on the template.
void CMap::AssignContinentsAndRegions()
{
    const int count = static_cast<int>(m_Provinces.size());
    const std::vector<CContinent*> continents = m_Continents->AssignProvinces(count);
    for (int id = 0; id < count && id < static_cast<int>(continents.size()); ++id)
    {
        CContinent* continent = continents[static_cast<std::size_t>(id)];
        if (continent == nullptr)
            continue;
        m_Provinces[static_cast<std::size_t>(id)]->SetContinent(continent);
        // The template holds the flag because questions about the map's shape, such as
        // IsEnclosedWater, are put to it.
        if (continent->IsLake())
            m_Templates[static_cast<std::size_t>(id)]->SetLake(true);
    }
    const std::vector<std::vector<CRegion*>> regions = m_Regions->GetProvinceRegions(count);
    for (int id = 0; id < count && id < static_cast<int>(regions.size()); ++id)
        for (CRegion* region : regions[static_cast<std::size_t>(id)])
            m_Provinces[static_cast<std::size_t>(id)]->AddRegion(region);
}

// Derives each province's default positions from its box, so ComputeBoundingBoxes must have run.
// ReadPositions comes after it and can then replace the defaults.
void CMap::SetCentres()
{
    // The count is taken now and passed to every position, so the building types must be loaded
    // before the map.
    const int buildingTypes = CBuildingDataBase::GetInstance().GetCount();
    for (CProvinceTemplate* provinceTemplate : m_Templates)
    {
        CProvincePosition& position = provinceTemplate->GetPosition();
        position.SetCentre(provinceTemplate->GetLeft(), provinceTemplate->GetTop(), provinceTemplate->GetWidth(),
                           provinceTemplate->GetHeight(), m_Height, buildingTypes);
        // The list is empty when the adjacencies came from the cache, because the pixels were not
        // kept then.
        position.MakePixelsRelative(provinceTemplate->GetPixels());
    }
}

// The file's entries reach the templates through the adapter, which also attaches the ports to the
// game provinces, so both lists must exist by now.
void CMap::ReadPositions()
{
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(m_FilePaths[FILE_POSITIONS]));
    CPositionMapAdapter adapter(*this);
    m_NavalIndexCount = ReadProvincePositions(reader, adapter);
}

// Chooses a terrain for each province from its unit and text positions, then sets the coastal
// flags from its neighbours. The adjacencies and the positions file must be complete before this
// runs.
void CMap::AssignTerrain()
{
    // One query per template in id order, so that terrains[id] below answers for the template at
    // the same index.
    std::vector<SProvinceTerrainQuery> queries;
    queries.reserve(m_Templates.size());
    for (const CProvinceTemplate* provinceTemplate : m_Templates)
    {
        SProvinceTerrainQuery query;
        query.m_Id = provinceTemplate->GetId();
        query.m_Land = provinceTemplate->IsLand();
        query.m_UnitX = provinceTemplate->GetUnitX();
        query.m_UnitY = provinceTemplate->GetUnitY();
        query.m_TextX = provinceTemplate->GetTextPosition().GetX();
        query.m_TextY = provinceTemplate->GetTextPosition().GetY();
        queries.push_back(query);
    }
    // Only borrows the id image and the terrain bitmap for the call below.
    SMapImages images;
    images.m_ProvinceIds = m_ProvinceIds.data();
    images.m_Width = m_Width;
    images.m_Height = m_Height;
    images.m_Terrain = m_TerrainImage.get();
    const std::vector<CTerrain*> terrains = m_MapTerrain->ChooseProvinceTerrains(queries, images);

    std::vector<bool> neighboursLand;
    for (std::size_t id = 0; id < m_Templates.size(); ++id)
    {
        CProvinceTemplate& provinceTemplate = *m_Templates[id];
        neighboursLand.clear();
        for (const SAdjacency& adjacency : provinceTemplate.GetAdjacencies())
            neighboursLand.push_back(!IsSea(adjacency.m_Neighbour));
        // A neighbour counts as land whenever IsSea is false, which includes an id outside the
        // flag table.
        const SCoastalFlags coastal = GetCoastalFlags(provinceTemplate.IsLand(), neighboursLand);
        if (coastal.m_CoastalLand)
            provinceTemplate.SetCoastalLand(true);
        if (coastal.m_CoastalSea)
            provinceTemplate.SetCoastalSea(true);
        SetTerrain(provinceTemplate, id < terrains.size() ? terrains[id] : nullptr);
        // Ties the template to the game province of the same id; CreateProvinces must have filled
        // m_Provinces to the same length.
        provinceTemplate.SetProvince(m_Provinces[id]);
    }
}

// Takes the climate values from the cache, or samples the climate image at the unit positions and
// writes the cache. The cache holds climate values, not temperatures, so a change to a terrain's
// temperature takes effect without rebuilding it.
void CMap::AssignClimate()
{
    std::vector<std::int32_t> values;
    if (!ReadClimateCache(values))
    {
        m_ClimateImage = LoadBitmap(m_FilePaths[FILE_CLIMATE]);
        std::vector<CPoint<int>> unitPositions;
        unitPositions.reserve(m_Templates.size());
        for (const CProvinceTemplate* provinceTemplate : m_Templates)
            unitPositions.emplace_back(provinceTemplate->GetUnitX(), provinceTemplate->GetUnitY());
        values = SampleClimateValues(*m_ClimateImage, unitPositions);
        values.resize(m_Templates.size(), NEUTRAL_CLIMATE_VALUE);
        WriteClimateCache(values);
    }
    for (std::size_t id = 0; id < m_Templates.size(); ++id)
    {
        CProvinceTemplate& provinceTemplate = *m_Templates[id];
        // A province without a terrain starts from zero, so only the climate offset remains.
        const CFixedPoint temperature =
            provinceTemplate.GetTerrain() != nullptr ? provinceTemplate.GetTerrain()->GetTemperature() : CFixedPoint();
        provinceTemplate.SetClimateBase(ComputeClimateBase(temperature, values[id]));
    }
}

// Only reports; nothing is changed. Run after the continents are assigned, or every land province
// would be logged as lacking one.
void CMap::CheckNames() const
{
    int land = 0;
    int sea = 0;
    for (std::size_t id = 1; id < m_Templates.size(); ++id)
    {
        const CProvinceTemplate& provinceTemplate = *m_Templates[id];
        // A name that is just "PROV" and the id counts as missing: province 12 is reported when
        // its name is "PROV12".
        if (provinceTemplate.GetNameRef() == "PROV" + std::to_string(id))
        {
            LOG(LOG_CATEGORY_ERROR) << "Province #" << id << " lacks a name." << std::endl;
            if (provinceTemplate.IsLand())
                ++land;
            else
                ++sea;
        }
        // Sea provinces may lack a continent, so only land is reported.
        if (provinceTemplate.IsLand() && m_Provinces[id]->GetContinent() == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Continent unassigned for #" << id << std::endl;
    }
    if (land + sea > 0)
        LOG(LOG_CATEGORY_ERROR) << "There is a total of " << land + sea << " provinces lacking names. ("
                                << " land = " << land << " naval = " << sea << " )" << std::endl;
}

// Fills only the entries that are still null. A name the region file lacks stays null, so the
// getters below can return null even after a complete load.
void CMap::FindSpecialRegions() const
{
    for (SSpecialRegion& special : g_SpecialRegions)
        if (special.m_Region == nullptr)
            special.m_Region = FindRegionByName(special.m_Name);
}

// Null before the load has looked the region up, so callers must test the result.
CRegion* CMap::GetMediterraneanRegion()
{
    return g_SpecialRegions[0].m_Region;
}

CRegion* CMap::GetBlackSeaRegion()
{
    return g_SpecialRegions[1].m_Region;
}

CRegion* CMap::GetBalticSeaRegion()
{
    return g_SpecialRegions[2].m_Region;
}

// An id outside the flag table, negative ones included, is answered with false rather than read.
bool CMap::IsSea(int id) const
{
    return id >= 0 && static_cast<std::size_t>(id) < m_SeaFlags.size() && m_SeaFlags[static_cast<std::size_t>(id)] != 0;
}

// Land lies slightly above the sea. A pixel without a template gets the height of land.
float CMap::GetSurfaceHeightAtPixel(int x, int y) const
{
    const CProvinceTemplate* provinceTemplate = GetProvinceTemplate(GetProvinceAtPixel(x, y));
    if (provinceTemplate == nullptr || provinceTemplate->IsLand())
        return 0.02f;
    return 0.0f;
}

// Called after the change: it reads the new points from the province and adds the difference. A
// province going from 3 points to 5 adds 2, and one going from 5 to 0 takes 5 away.
void CMap::OnVictoryPointsChanged(const CProvince& province, int before)
{
    // Provinces outside the map (those of tests, or the map's being
    // replaced) keep no total.
    if (GetProvince(province.GetProvinceID()) == &province)
        m_TotalVictoryPoints += static_cast<std::int64_t>(province.GetVictoryPoints()) - before;
}

int CMap::GetProvinceColour(int id) const
{
    if (id < 0 || static_cast<std::size_t>(id) >= m_ProvinceColours.size())
        return 0;
    return m_ProvinceColours[static_cast<std::size_t>(id)];
}

// A province's pixels on demand, from the province-id image.
void CMap::GetProvincePixels(int id, std::vector<CPoint<int>>& pixels) const
{
    pixels.clear();
    const CProvinceTemplate* provinceTemplate = GetProvinceTemplate(id);
    if (provinceTemplate == nullptr || id == 0)
        return;
    // The box is clipped to the image, and each pixel is still compared, since the boxes of
    // neighbouring provinces overlap. This works after ReleaseLoadingData too, because it reads
    // the id image rather than the templates' lists.
    const int left = std::max(provinceTemplate->GetLeft(), 0);
    const int top = std::max(provinceTemplate->GetTop(), 0);
    const int right = std::min(provinceTemplate->GetLeft() + provinceTemplate->GetWidth(), m_Width);
    const int bottom = std::min(provinceTemplate->GetTop() + provinceTemplate->GetHeight(), m_Height);
    for (int y = top; y < bottom; ++y)
    {
        const std::uint16_t* row = m_ProvinceIds.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width);
        for (int x = left; x < right; ++x)
            if (row[x] == id)
                pixels.emplace_back(x, y);
    }
}

int CMap::GetTerrainIndexAtPixel(int x, int y) const
{
    return CMapTerrain::GetTerrainIndexAt(m_TerrainImage.get(), x, y);
}

// Gives the first byte of the pixel, or 255 when the position lies outside the image or the image
// has been released.
int CMap::GetRiverAtPixel(int x, int y) const
{
    if (m_RiversImage == nullptr || x < 0 || y < 0 || x >= m_RiversImage->GetWidth() || y >= m_RiversImage->GetHeight())
        return 255;
    const std::uint8_t* pixels = m_RiversImage->GetPixels();
    // Rows are stepped by their stored length, not by width times pixel size, because bitmap rows
    // may be padded.
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_RiversImage->GetRowBytes()) +
                  static_cast<std::size_t>(x) * static_cast<std::size_t>(m_RiversImage->GetBytesPerPixel())];
}

// The index is not tested here, so it must lie in the range of 0 to 255 that FillMovementCosts
// fills.
std::int32_t CMap::GetMovementCostAtPixel(int x, int y) const
{
    return m_MovementCostByIndex[static_cast<std::size_t>(GetTerrainIndexAtPixel(x, y))];
}

// Frees what only the load needs. Afterwards GetRiverAtPixel answers 255 everywhere and the
// terrain queries by pixel pass a null image, so code that needs these images must run first. The
// province-id image stays.
void CMap::ReleaseLoadingData()
{
    for (CProvinceTemplate* provinceTemplate : m_Templates)
        provinceTemplate->GetPixels().clear();
    m_RiversImage.reset();
    m_ClimateImage.reset();
    m_TerrainImage.reset();
}

const std::vector<CTerrain*>& CMap::GetTerrainTypes() const
{
    return m_MapTerrain->GetTerrainTypes();
}

CTerrain* CMap::FindTerrainByName(const std::string& name) const
{
    return m_MapTerrain->FindTerrainByName(name);
}

const std::vector<CTerrainGraphical*>& CMap::GetTerrainGraphicals() const
{
    return m_MapTerrain->GetTerrainGraphicals();
}

std::vector<CTerrainGraphical*> CMap::GetUsedTerrainGraphicals() const
{
    return m_MapTerrain->GetUsedTerrainGraphicals();
}

bool CMap::IsWaterAtPixel(int x, int y) const
{
    return m_MapTerrain->IsWaterAtPixel(m_TerrainImage.get(), x, y);
}

std::vector<CTree> CMap::GetTreeTypes() const
{
    return m_MapTerrain->GetTreeTypes();
}

int CMap::GetTerrainTileCount() const
{
    return m_MapTerrain->GetTerrainTileCount();
}

// The terrain may be null: AssignTerrain passes null for an id that got no choice.
void CMap::SetTerrain(CProvinceTemplate& provinceTemplate, CTerrain* terrain)
{
    provinceTemplate.SetTerrain(terrain);
}

const std::vector<CContinent*>& CMap::GetContinents() const
{
    return m_Continents->GetContinents();
}

const std::vector<CRegion*>& CMap::GetRegions() const
{
    return m_Regions->GetRegions();
}

CRegion* CMap::FindRegionByName(const std::string& name) const
{
    return m_Regions->FindRegionByName(name);
}

CContinent* CMap::FindContinentByKey(const std::string& key) const
{
    return m_Continents->FindContinentByKey(key);
}

// Writes every province from id 1 up, in id order, to the same path that ReadPositions reads. The
// result of Close is returned, so a failure it reports reaches the caller; a file exception is
// logged and gives false.
bool CMap::WritePositions() const
{
    try
    {
        CWriter writer(m_FilePaths[FILE_POSITIONS]);
        for (std::size_t id = 1; id < m_Templates.size(); ++id)
            m_Templates[id]->Write(writer);
        return writer.Close();
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "File exception:\n" << exception.GetDescription() << std::endl;
        return false;
    }
}

// Hands the pointer to the provinces that exist at this moment, so it belongs after the load has
// created them.
void CMap::SetIdler(CPlayerScreen* idler)
{
    m_Idler = idler;
    for (CMapProvince* province : m_Provinces)
        province->SetIdler(idler);
}
