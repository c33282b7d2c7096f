// The map's terrain definitions and the choice of each province's terrain type.

#include "map/map_terrain.h"

#include "map/map_point.h"
#include "map/terrain.h"
#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "vfs/bitmap.h"

#include <algorithm>
#include <memory>

namespace
{
// The square counted around a province's name: 20 x 20 pixels from -10 to +9.
constexpr int COUNT_SQUARE_LOW = -10;
constexpr int COUNT_SQUARE_HIGH = 9;
} // namespace

bool CTree::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_texture: reader.ReadString(m_Texture); return true;
    case TOKEN_tree_density:
    {
        // Read as thousandths, so every machine gets the same density from the same text.
        CFixedPoint density;
        // A failed read leaves the density as it was: 1.0 unless an earlier key in the block set
        // it.
        if (reader.ReadFixedPoint(density))
            m_TreeDensity = static_cast<float>(density.GetRaw()) / 1000.0f;
        return true;
    }
    default: reader.SkipValue(); return true;
    }
}

CMapTerrain::CMapTerrain()
{
    // Value-initialisation fills the table with 0, which is the position of the first tree type,
    // so "no tree" has to be written in as -1.
    m_TreeTypeByIndex.fill(-1);
}

CMapTerrain::~CMapTerrain()
{
    Clear();
}

// The two lists own their objects through raw pointers, while the index table only borrows the
// looks. It must be emptied together with the lists, or GetGraphicalAtIndex would hand out deleted
// looks. Afterwards the object is as the constructor left it and can be read into again; pointers
// handed out earlier are dead.
void CMapTerrain::Clear()
{
    for (CTerrainGraphical* graphical : m_Graphicals)
        delete graphical;
    m_Graphicals.clear();
    for (CTerrain* terrain : m_TerrainTypes)
        delete terrain;
    m_TerrainTypes.clear();
    m_GraphicalByIndex.fill(nullptr);
    m_TreeTypeByIndex.fill(-1);
    m_TreeTypes.clear();
    m_TileCount = 0;
}

void CMapTerrain::ReadTreeTypes(CReader& reader)
{
    std::string name;
    while (ReadNextNamedBlock(reader, name))
    {
        CTree tree(name);
        reader.ReadBlock(tree);
        // Equal names are not refused: both entries stay and AddGraphical takes the first match.
        // The index table stores positions in this list, so its order must not change once looks
        // have been read.
        m_TreeTypes.push_back(tree);
        LOG(LOG_CATEGORY_SETUP) << "Tree #" << (m_TreeTypes.size() - 1) << " name = " << tree.GetName()
                                << " with texture " << tree.GetTexture() << " added." << std::endl;
    }
}

// Sorts each entry by its key and by whether its value is a block. A `terrain` key with a block
// value falls through to the last branch and becomes a look of that name, while a `categories` key
// with a plain value is reported as unknown.
void CMapTerrain::ReadTerrainDefinition(CReader& reader)
{
    while (NextFileMember(reader))
    {
        const int key = reader.GetKey();
        if (key == TOKEN_terrain && !reader.IsValueBlock())
        {
            int count = 0;
            if (!reader.ReadInt(count))
                continue;
            // The renderer divides the 256 indices among the tiles.
            if (count < 1 || count > INDEX_COUNT)
            {
                LOG(LOG_CATEGORY_ERROR) << "Terrain tile count " << count << " is not one of 1 to 256 in file "
                                        << reader.GetPath() << " near line " << reader.GetLine() << std::endl;
                // A refused count leaves the earlier one in force, or 0 when none has been read.
                continue;
            }
            m_TileCount = count;
        }
        else if (!reader.IsValueBlock() || key == TOKEN_OPEN_BRACE)
        {
            LOG(LOG_CATEGORY_ERROR) << "Unknown terrain entry '" << reader.GetKeyText() << "' in file "
                                    << reader.GetPath() << " near line " << reader.GetLine() << std::endl;
            reader.SkipValue();
        }
        else if (key == TOKEN_categories)
            ReadCategories(reader);
        else
            AddGraphical(reader, std::string(reader.GetKeyText()));
        LogCollectedReaderErrors(reader);
    }
}

void CMapTerrain::ReadCategories(CReader& reader)
{
    while (NextBlockMember(reader))
    {
        if (!reader.IsValueBlock() || reader.GetKey() == TOKEN_OPEN_BRACE)
        {
            LOG(LOG_CATEGORY_ERROR) << "Terrain category '" << reader.GetKeyText() << "' is no named block in file "
                                    << reader.GetPath() << " near line " << reader.GetLine() << std::endl;
            reader.SkipValue();
            continue;
        }
        // The type's index is its position in m_TerrainTypes. ChooseProvinceTerrain relies on this
        // when it uses GetIndex() to address its counts and then the list itself, so types may
        // only be appended.
        auto terrain = std::make_unique<CTerrain>(std::string(reader.GetKeyText()),
                                                  static_cast<int>(m_TerrainTypes.size()));
        // Making room first means the push_back below cannot throw after release() has given up
        // ownership, which would leak the type. If ReadBlock throws, the unique_ptr still deletes
        // it.
        m_TerrainTypes.reserve(m_TerrainTypes.size() + 1);
        reader.ReadBlock(*terrain);
        m_TerrainTypes.push_back(terrain.release());
    }
}

// Reads one look, appends it and enters it in both index tables. The tree is looked up here once
// by name, so a tree type added later is not found by looks already read.
void CMapTerrain::AddGraphical(CReader& reader, std::string name)
{
    auto owned = std::make_unique<CTerrainGraphical>(name, static_cast<int>(m_Graphicals.size()), this);
    // Room is made before release(), for the same reason as in ReadCategories.
    m_Graphicals.reserve(m_Graphicals.size() + 1);
    CTerrainGraphical* graphical = owned.get();
    reader.ReadBlock(*graphical);
    m_Graphicals.push_back(owned.release());

    const std::vector<int>& colors = graphical->GetColors();
    if (colors.empty())
        LOG(LOG_CATEGORY_ERROR) << "Terrain <" << name << "> has no colors assigned to it." << std::endl;
    // Stays -1 when the look's tree name matches no tree type; that is no error here.
    int tree = -1;
    for (std::size_t i = 0; i < m_TreeTypes.size(); ++i)
        if (m_TreeTypes[i].GetName() == graphical->GetTree())
        {
            tree = static_cast<int>(i);
            break;
        }
    for (const int index : colors)
    {
        // The look reads only indices 0 to 255.
        CTerrainGraphical*& slot = m_GraphicalByIndex[static_cast<std::size_t>(index)];
        // A look that lists the same index twice meets itself in the slot and gives no message.
        if (slot != nullptr && slot != graphical)
            LOG(LOG_CATEGORY_ERROR) << "Terrain <" << name << "> attempts to use index (" << index
                                    << "), which is already used." << std::endl;
        slot = graphical;
        // Written together with the slot, even when the tree is -1, so that an index taken over
        // from another look does not keep that look's tree.
        m_TreeTypeByIndex[static_cast<std::size_t>(index)] = tree;
    }
    LOG(LOG_CATEGORY_SETUP) << "Terrain #" << graphical->GetIndex() << " name = " << name << " with "
                            << colors.size() << " colors assigned." << std::endl;
}

CTerrain* CMapTerrain::FindTerrainByName(std::string_view name) const
{
    for (CTerrain* terrain : m_TerrainTypes)
        if (terrain->GetKey() == name)
            return terrain;
    return nullptr;
}

CTerrainGraphical* CMapTerrain::GetGraphicalAtIndex(int index) const
{
    return index >= 0 && index < INDEX_COUNT ? m_GraphicalByIndex[static_cast<std::size_t>(index)] : nullptr;
}

CTerrain* CMapTerrain::GetTerrainAtIndex(int index) const
{
    const CTerrainGraphical* graphical = GetGraphicalAtIndex(index);
    return graphical != nullptr ? graphical->GetTerrain() : nullptr;
}

int CMapTerrain::GetTreeTypeAtIndex(int index) const
{
    return index >= 0 && index < INDEX_COUNT ? m_TreeTypeByIndex[static_cast<std::size_t>(index)] : -1;
}

std::vector<CTerrainGraphical*> CMapTerrain::GetUsedTerrainGraphicals() const
{
    std::vector<CTerrainGraphical*> used;
    // The table is walked in index order and a look is kept at its first index: with 0 = A, 1 = B,
    // 2 = A the result is A, B. A look whose indices were all claimed by later ones is missing
    // here but is still in GetTerrainGraphicals().
    for (CTerrainGraphical* graphical : m_GraphicalByIndex)
        if (graphical != nullptr && std::find(used.begin(), used.end(), graphical) == used.end())
            used.push_back(graphical);
    return used;
}

// The 0 for a missing image or an outside pixel is an ordinary index, not a mark for "nothing":
// callers go on to whatever look claims index 0.
int CMapTerrain::GetTerrainIndexAt(const CBitmap* terrainImage, int x, int y)
{
    if (terrainImage == nullptr || x < 0 || y < 0 || x >= terrainImage->GetWidth() || y >= terrainImage->GetHeight())
        return 0;
    // Rows are stepped by their stored byte length, which may exceed width times pixel size. With
    // 8 bytes a row and 1 byte a pixel, pixel (3, 2) is at 2 * 8 + 3 = 19. Only the pixel's first
    // byte is read.
    const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(terrainImage->GetRowBytes()) +
                               static_cast<std::size_t>(x) * static_cast<std::size_t>(terrainImage->GetBytesPerPixel());
    return offset < terrainImage->GetPixelSize() ? terrainImage->GetPixels()[offset] : 0;
}

bool CMapTerrain::IsWaterAtPixel(const CBitmap* terrainImage, int x, int y) const
{
    const CTerrain* terrain = GetTerrainAtIndex(GetTerrainIndexAt(terrainImage, x, y));
    return terrain != nullptr && terrain->IsWater();
}

CTerrain* CMapTerrain::ChooseProvinceTerrain(const SProvinceTerrainQuery& province, const SMapImages& images) const
{
    std::vector<int> counts;
    return ChooseProvinceTerrain(province, images, counts);
}

std::vector<CTerrain*> CMapTerrain::ChooseProvinceTerrains(const std::vector<SProvinceTerrainQuery>& provinces,
                                                           const SMapImages& images) const
{
    std::vector<CTerrain*> chosen;
    chosen.reserve(provinces.size());
    // One buffer serves all provinces. The private overload refills it before counting, so no
    // count carries over to the next province.
    std::vector<int> counts;
    for (const SProvinceTerrainQuery& province : provinces)
        chosen.push_back(ChooseProvinceTerrain(province, images, counts));
    return chosen;
}

CTerrain* CMapTerrain::ChooseProvinceTerrain(const SProvinceTerrainQuery& province, const SMapImages& images,
                                             std::vector<int>& counts) const
{
    const int textX = TruncateCoordinate(province.m_TextX);
    const int textY = TruncateCoordinate(province.m_TextY);

    CTerrain* chosen = nullptr;
    // For this province a missing look leaves null, which the fallback at the end handles as for
    // any other province.
    if (province.m_Id == TEXT_TERRAIN_PROVINCE)
        chosen = GetTerrainAtIndex(GetTerrainIndexAt(images.m_Terrain, textX, textY));
    else
    {
        chosen = GetTerrainAtIndex(GetTerrainIndexAt(images.m_Terrain, province.m_UnitX, province.m_UnitY));
        // Sea provinces, ids of 0 or less and calls without a province-id image keep the type
        // under the unit position.
        if (province.m_Land && province.m_Id > 0 && images.m_ProvinceIds != nullptr)
        {
            counts.assign(m_TerrainTypes.size(), 0);
            int best = -1;
            // Both ends are included: a name at x = 100 counts columns 90 to 109. Rows and columns
            // outside the image are skipped, so near a border fewer pixels vote.
            for (int dy = COUNT_SQUARE_LOW; dy <= COUNT_SQUARE_HIGH; ++dy)
            {
                // 64 bits: a position from the file may lie anywhere in the int range.
                const long long y = static_cast<long long>(textY) + dy;
                if (y < 0 || y >= images.m_Height)
                    continue;
                const std::uint16_t* row =
                    images.m_ProvinceIds + static_cast<std::size_t>(y) * static_cast<std::size_t>(images.m_Width);
                for (int dx = COUNT_SQUARE_LOW; dx <= COUNT_SQUARE_HIGH; ++dx)
                {
                    const long long x = static_cast<long long>(textX) + dx;
                    // Only the province's own pixels vote, so a name lying over a neighbour does
                    // not bring in the neighbour's terrain.
                    if (x < 0 || x >= images.m_Width || row[x] != province.m_Id)
                        continue;
                    const int index =
                        GetTerrainIndexAt(images.m_Terrain, static_cast<int>(x), static_cast<int>(y));
                    const CTerrain* terrain = GetTerrainAtIndex(index);
                    if (terrain == nullptr)
                        continue;
                    // The best so far is the most counted type, the earliest of equals.
                    const int type = terrain->GetIndex();
                    const int count = ++counts[static_cast<std::size_t>(type)];
                    // Read after the increment above, so when the pixel's type is already the
                    // best, both numbers are equal and the best stays.
                    const int bestCount = best < 0 ? 0 : counts[static_cast<std::size_t>(best)];
                    // Keeping the leader up to date saves a second pass over the counts. If type 2
                    // leads with 3 and type 0 reaches 3, type 0 takes over because it is earlier;
                    // type 2 leads again once it reaches 4.
                    if (count > bestCount || (count == bestCount && type < best))
                        best = type;
                }
            }
            // With no vote at all, the type under the unit position stands.
            if (best >= 0)
                chosen = m_TerrainTypes[static_cast<std::size_t>(best)];
        }
    }

    // No look under the position: the first type of the province's kind.
    if (chosen == nullptr)
    {
        // The unequal test picks the matching kind: a land province (true) accepts a type whose
        // IsWater() is false, a sea province (false) one whose IsWater() is true. When no type
        // matches, the first of the list is used.
        for (CTerrain* terrain : m_TerrainTypes)
            if (terrain->IsWater() != province.m_Land)
                return terrain;
        return m_TerrainTypes.empty() ? nullptr : m_TerrainTypes.front();
    }
    // Counting may well end on water for a small coastal province. The correction goes one way
    // only: a sea province keeps a dry type. If every type is water, the chosen one is returned.
    if (province.m_Land && chosen->IsWater())
        for (CTerrain* terrain : m_TerrainTypes)
            if (!terrain->IsWater())
                return terrain;
    return chosen;
}

SCoastalFlags GetCoastalFlags(bool land, const std::vector<bool>& neighboursLand)
{
    SCoastalFlags flags;
    // Every differing neighbour sets the same values, so the order and number of neighbours do not
    // matter. At most one of the two flags is set, and none for a province without neighbours.
    for (const bool neighbourLand : neighboursLand)
        if (neighbourLand != land)
        {
            flags.m_CoastalLand = land;
            flags.m_CoastalSea = !land;
        }
    return flags;
}
