#pragma once
// CFlagTextureMap: the flag atlas. Every country's flag picture
// (gfx/flags/<TAG>.tga) is packed into one texture, one cell per country laid
// out by country index in row-major order, so that every flag drawn on the map
// and on the interface samples the one texture. The atlas is drawn in
// software (each picture scaled to its whole cell with point sampling, cells
// without a picture opaque white) and uploaded once; it is cached in the
// write folder as flagfiles.tga with the list of its pictures in
// flagfiles.txt, and rebuilt only when that cache is missing, cut short or
// stale.

#include "graphics/device/d3d_maths.h"

#include <cstdint>
#include <string>
#include <vector>

class CBaseTexture;
class CCountryDataBase;
class CDevice;
class CLoadingScreen;

// The layout of the cells: both counts powers of two, the atlas edges the
// powers of two that hold the nominal flag size in every cell.
struct SFlagGrid
{
    int m_Rows = 1;
    int m_Columns = 1;
    int m_Width = 1;
    int m_Height = 1;
};

// Where one atlas's files and pictures are found.
struct SFlagPaths
{
    // The cache files, in the write folder (read from the search path, on
    // which the write folder comes first).
    std::string m_List;
    std::string m_Atlas;
    // The flag folder of the mod ("mod/<name>/gfx/flags") and of the base
    // ("gfx/flags"); the mod's is empty without a mod that touches gfx.
    std::string m_ModFolder;
    std::string m_BaseFolder;
    // The mod replaces the base's flags: only its own are used.
    bool m_ModOnly = false;

    // The picture of one file name.
    std::string GetPicturePath(const std::string& name) const;
};

class CFlagTextureMap
{
public:
    static constexpr int DEFAULT_FLAG_WIDTH = 93;
    static constexpr int DEFAULT_FLAG_HEIGHT = 64;
    static constexpr const char* FLAG_FOLDER = "gfx/flags";
    static constexpr const char* LIST_FILE = "flagfiles.txt";
    static constexpr const char* ATLAS_FILE = "flagfiles.tga";
    static constexpr const char* LIST_MARKER = "PowerOf2";
    // A flag picture of this many bytes or more is skipped.
    static constexpr std::int64_t MAX_PICTURE_BYTES = 16 * 1024 * 1024;

    CFlagTextureMap(int flagWidth = DEFAULT_FLAG_WIDTH, int flagHeight = DEFAULT_FLAG_HEIGHT);
    CFlagTextureMap(const CFlagTextureMap&) = delete;
    CFlagTextureMap& operator=(const CFlagTextureMap&) = delete;
    ~CFlagTextureMap();

    // The atlas of the database's countries, with the paths the directory
    // settings give the gfx folder; the progress text goes to the screen.
    void Load(const std::string& folder, const CCountryDataBase& countries, CDevice* device, CLoadingScreen* screen);
    // The atlas of the tags (in country-index order, index 0 included). With
    // a device the atlas is uploaded as a texture; without one its texels
    // stay here (GetPixels).
    void Load(const std::vector<std::string>& tags, const SFlagPaths& paths, CDevice* device,
              CLoadingScreen* screen);
    // Whether the cache of those paths must be made anew for the tags.
    bool NeedsRebuild(const std::vector<std::string>& tags, const SFlagPaths& paths) const;

    // The paths for a flag folder under the directory settings' gfx mode.
    static SFlagPaths MakePaths(const std::string& folder);
    // The cell layout for a number of countries (index 0 included).
    static SFlagGrid ComputeGrid(int countryCount, int flagWidth, int flagHeight);
    // The picture names expected for the tags: "<TAG>.tga" of every tag that
    // begins with a letter, in order.
    static std::vector<std::string> GetExpectedNames(const std::vector<std::string>& tags);

    // The origin (u, v) of a country's cell; index 0 (and any index outside
    // the countries) takes index 1's.
    SVector2 GetFlagCoords(int index) const;
    // The texture, or null (no device, or the load failed).
    CBaseTexture* GetAtlas() const { return m_Atlas; }
    // The countries the atlas was made for, index 0 included.
    int GetCountryCount() const { return m_CountryCount; }
    int GetRows() const { return m_Grid.m_Rows; }
    int GetColumns() const { return m_Grid.m_Columns; }
    const SFlagGrid& GetGrid() const { return m_Grid; }
    int GetFlagWidth() const { return m_FlagWidth; }
    int GetFlagHeight() const { return m_FlagHeight; }
    // B, G, R, A texels, top row first, of an atlas loaded without a device.
    const std::vector<std::uint8_t>& GetPixels() const { return m_Pixels; }
    // Whether the last Load drew the atlas from the pictures.
    bool WasRebuilt() const { return m_Rebuilt; }

private:
    struct SPicture;

    void Clear();
    // The pictures of the expected names, by country index (empty when missing).
    std::vector<SPicture> ReadPictures(const std::vector<std::string>& tags, const SFlagPaths& paths) const;
    void DrawAtlas(const std::vector<std::string>& tags, const std::vector<SPicture>& pictures);
    // With a device the texels go straight into a new texture's level.
    bool ReadCachedAtlas(const SFlagPaths& paths, CDevice* device);
    // A texture of the grid's size, or null when none can be made.
    CBaseTexture* MakeTexture(CDevice& device) const;
    void WriteCache(const std::vector<std::string>& tags, const SFlagPaths& paths) const;
    void FillCells(int countryCount);
    void Upload(CDevice* device);

    CBaseTexture* m_Atlas = nullptr;
    // Cell origins by row, then column.
    std::vector<std::vector<SVector2>> m_Cells;
    SFlagGrid m_Grid;
    int m_CountryCount = 0;
    int m_FlagWidth;
    int m_FlagHeight;
    std::vector<std::uint8_t> m_Pixels;
    bool m_Rebuilt = false;
};

// The list file's stamp of the pictures (their sizes and modification times)
// and the newest of those times (-1 when there is no picture).
struct SFlagPictureFacts
{
    std::string m_Stamp;
    std::int64_t m_Newest = -1;
};
SFlagPictureFacts GetFlagPictureFacts(const std::vector<std::string>& names, const SFlagPaths& paths);
