// The flag atlas: its grid, the software drawing of its cells, and its cache.

#include "mapobjects/flag_texture_map.h"

#include "country/country.h"
#include "country/country_database.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/loading_screen.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/token.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"
#include "vfs/atomic_file.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

namespace
{
// Cells past the last country and cells whose picture did not load keep this value.
constexpr std::uint32_t WHITE_TEXEL = 0xFFFFFFFFu;

// Rounds up to a power of two: 5 gives 8, 8 stays 8, and zero or a negative value gives 1. The cap
// at 1 << 30 keeps the shift inside an int, so a larger value gets a result below itself.
int SmallestPowerOfTwo(std::int64_t value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

// A tag that may name a picture file: three ASCII letters or digits.
bool IsFileTag(const std::string& tag)
{
    // The ranges are spelled out so that the answer does not depend on the locale. ReadPictures
    // tests the tag with this before it builds a path, which keeps separators and dots out of the
    // path.
    return tag.size() == 3 && std::all_of(tag.begin(), tag.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// The sizes are compared first because std::equal reads as many characters from b as a holds. The
// casts matter too: toupper is undefined for a negative char.
bool SameLetters(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The index of the first country whose tag has the letters, without regard
// to case, as the country database finds it; 0 for none.
int FindTagIndex(const std::vector<std::string>& tags, const std::string& letters)
{
    // Entry 0 is skipped, which lets 0 stand for "not found". Of two tags that differ only in
    // case, the lower index wins.
    for (std::size_t i = 1; i < tags.size(); ++i)
        if (SameLetters(tags[i], letters))
            return static_cast<int>(i);
    return 0;
}

// One texel of a decoded picture as B, G, R, A (opaque: the atlas keeps no alpha).
std::uint32_t ReadTexel(const SImage& image, int x, int y)
{
    // Needs an image that passed IsDrawableImage, as nothing is checked here. Rows are taken as
    // tightly packed, width times texel size apart. The result is an integer with alpha in the top
    // byte and blue in the lowest, the order DrawAtlas relies on when it splits texels into bytes.
    const std::vector<std::uint8_t>& level = image.m_Levels.front();
    const std::size_t texel = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.m_Width) + x;
    switch (image.m_Format)
    {
    case FMT_L8: {
        const std::uint32_t grey = level[texel];
        return 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    case FMT_A1R5G5B5: {
        // The two bytes are stored low byte first, with five bits each for red, green and blue
        // from the top down below the alpha bit.
        const std::uint32_t bits = level[texel * 2] | static_cast<std::uint32_t>(level[texel * 2 + 1]) << 8;
        // Repeating the top bits in the low ones stretches 0..31 over the full 0..255: 31 becomes
        // 248 | 7 = 255 and 16 becomes 128 | 4 = 132. A plain shift would stop at 248 and dull the
        // whites.
        const auto expand = [](std::uint32_t five) { return (five << 3) | (five >> 2); };
        return 0xFF000000u | expand((bits >> 10) & 31) << 16 | expand((bits >> 5) & 31) << 8 | expand(bits & 31);
    }
    // Both 32-bit formats that IsDrawableImage lets through end here; their fourth byte is
    // ignored.
    default: {
        const std::uint8_t* bgra = &level[texel * 4];
        return 0xFF000000u | static_cast<std::uint32_t>(bgra[2]) << 16 | static_cast<std::uint32_t>(bgra[1]) << 8 |
               bgra[0];
    }
    }
}

// ReadTexel's precondition: a flat picture in one of four formats whose first level holds at least
// width times height texels. An unknown format is counted with 4 bytes here but is still refused
// through the known flag.
bool IsDrawableImage(const SImage& image)
{
    if (image.m_Volume || image.m_Levels.empty() || image.m_Width <= 0 || image.m_Height <= 0)
        return false;
    const std::size_t texels = static_cast<std::size_t>(image.m_Width) * static_cast<std::size_t>(image.m_Height);
    const std::size_t bytes = image.m_Format == FMT_L8 ? 1 : image.m_Format == FMT_A1R5G5B5 ? 2 : 4;
    const bool known = image.m_Format == FMT_L8 || image.m_Format == FMT_A1R5G5B5 ||
                       image.m_Format == FMT_X8R8G8B8 || image.m_Format == FMT_A8R8G8B8;
    return known && image.m_Levels.front().size() >= texels * bytes;
}

// The header of a 32-bit Targa picture whose rows come top first.
std::vector<std::uint8_t> TgaHeader(int width, int height)
{
    // The 18 bytes say uncompressed true colour, no identification text and no colour map, so the
    // texels follow at once. Sizes are stored low byte first: a width of 1024 is written as 0, 4.
    // In 0x28, the 0x20 bit puts the first row at the top and the 8 counts the alpha bits.
    // ReadCachedAtlas compares these bytes exactly, so changing one makes existing caches rebuild.
    return {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
            32, 0x28};
}

// The picture of B, G, R, A texels, top row first.
std::vector<std::uint8_t> WriteTga(const std::vector<std::uint8_t>& bgra, int width, int height)
{
    std::vector<std::uint8_t> bytes = TgaHeader(width, height);
    bytes.insert(bytes.end(), bgra.begin(), bgra.end());
    return bytes;
}

void WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // Commit comes last, so it is not reached if Write throws. An empty vector skips the write, as
    // its data pointer may be null, but is still committed.
    CAtomicFile file(CStream::TYPE_BINARY, path);
    if (!bytes.empty())
        file.Write(bytes.data(), bytes.size());
    file.Commit();
}

// The whole file, or false when it is missing, unreadable or too long.
bool ReadBoundedFile(const std::string& path, std::int64_t limit, std::vector<std::uint8_t>& bytes)
{
    // The limit is exclusive and is tested before the resize, so it also bounds the memory taken.
    // After a false result the vector may still hold an earlier file's bytes, and the caller must
    // not use them.
    const std::int64_t length = CVirtualFileSystem::GetFileLength(path);
    if (length < 0 || length >= limit || !CFile::Exists(path))
        return false;
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        bytes.resize(static_cast<std::size_t>(length));
        // An empty file counts as read, without a call to Read.
        return length == 0 || file.Read(bytes.data(), bytes.size());
    }
    catch (const CFileException&)
    {
        return false;
    }
}

// The tokens of the list file after its marker; false when the file cannot
// be read or does not begin with the marker.
bool ReadListTokens(const std::string& path, std::vector<std::string>& tokens)
{
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
        // A file without any token fails here as well, since the first Take finds nothing.
        if (!reader.Take() || reader.GetLexer().GetTokenText() != CFlagTextureMap::LIST_MARKER)
            return false;
        // Tokens are appended as they come. If the lexer throws midway the earlier ones stay in
        // the vector, so the result must be tested before the tokens are used.
        while (reader.Take())
            tokens.emplace_back(reader.GetLexer().GetTokenText());
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
}
} // namespace

// One entry per country index, parallel to the tags, so an entry that was not filled still keeps
// its place.
struct CFlagTextureMap::SPicture
{
    SImage m_Image;
    // Set only once the image is decoded and has passed IsDrawableImage; DrawAtlas reads the
    // texels of no other entry.
    bool m_Loaded = false;
};

// An empty mod folder means that no mod is in play. Otherwise the choice is made for each picture
// by itself, so unless the mod replaces the folder, one atlas can mix flags from both places.
std::string SFlagPaths::GetPicturePath(const std::string& name) const
{
    if (m_ModFolder.empty())
        return m_BaseFolder + "/" + name;
    if (m_ModOnly)
        return m_ModFolder + "/" + name;
    return CDirectorySettings::ChooseExistingPath(m_ModFolder + "/", m_BaseFolder + "/", name);
}

SFlagPictureFacts GetFlagPictureFacts(const std::vector<std::string>& names, const SFlagPaths& paths)
{
    // FNV-1a over every picture's length and time, in list order.
    SFlagPictureFacts facts;
    // The names are not part of the hash; NeedsRebuild compares those separately. The constants
    // are the standard 64-bit FNV offset basis and prime.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::int64_t value) {
        // Each value goes in as eight bytes, lowest first, so the stamp does not depend on the
        // machine's byte order.
        for (int shift = 0; shift < 64; shift += 8)
        {
            hash ^= static_cast<std::uint64_t>(value) >> shift & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    for (const std::string& name : names)
    {
        // Both are reset for each name, so one picture's facts cannot carry over to the next.
        std::int64_t length = -1;
        std::int64_t time = -1;
        CVirtualFileSystem::GetFileFacts(paths.GetPicturePath(name), length, time);
        mix(length);
        mix(time);
        facts.m_Newest = std::max(facts.m_Newest, time);
    }
    char text[24];
    // One letter, 16 hex digits and the terminator take 18 of the 24 characters. The width is
    // fixed and the letter comes first whatever the hash is.
    std::snprintf(text, sizeof text, "s%016llx", static_cast<unsigned long long>(hash));
    facts.m_Stamp = text;
    return facts;
}

CFlagTextureMap::CFlagTextureMap(int flagWidth, int flagHeight) : m_FlagWidth(flagWidth), m_FlagHeight(flagHeight)
{
}

CFlagTextureMap::~CFlagTextureMap() { Clear(); }

// Drops the texture reference and the pixels but leaves the grid, the cells and the country count,
// which the next Load sets afresh. Load calls this first, so loading again does not leak the
// previous atlas.
void CFlagTextureMap::Clear()
{
    if (m_Atlas != nullptr)
        m_Atlas->Release();
    m_Atlas = nullptr;
    m_Pixels.clear();
    m_Rebuilt = false;
}

SFlagPaths CFlagTextureMap::MakePaths(const std::string& folder)
{
    SFlagPaths paths;
    paths.m_BaseFolder = folder;
    const CDirectorySettings& settings = CDirectorySettings::Get();
    const int mode = settings.GetMode(DIRECTORY_GFX);
    std::string cacheFolder = folder;
    // With a mod folder set, the cache moves there together with the pictures, so a mod's atlas
    // does not overwrite the one in the base folder. A mod mode without a path is treated like the
    // default.
    if (mode != DIRECTORY_MODE_DEFAULT && !settings.GetModPath(DIRECTORY_GFX).empty())
    {
        paths.m_ModFolder = settings.GetModPath(DIRECTORY_GFX) + "/flags";
        paths.m_ModOnly = mode == DIRECTORY_MODE_REPLACE;
        cacheFolder = paths.m_ModFolder;
    }
    paths.m_List = cacheFolder + "/" + LIST_FILE;
    paths.m_Atlas = cacheFolder + "/" + ATLAS_FILE;
    return paths;
}

// Rows and columns are both powers of two. For 20 countries s is 4, already a power of two, but 16
// cells are too few, so the grid is 4 rows by 8 columns. For 40, s is 6 and p is 8; (40 + 7) / 8 =
// 5 rounds up to 8 columns. Entry 0 takes no cell, which is why 3 countries fit into 1 row of 2
// columns.
SFlagGrid CFlagTextureMap::ComputeGrid(int countryCount, int flagWidth, int flagHeight)
{
    SFlagGrid grid;
    const int n = std::max(countryCount, 0);
    const int s = static_cast<int>(std::sqrt(static_cast<float>(n)));
    const int p = SmallestPowerOfTwo(s);
    if (p == s)
    {
        grid.m_Rows = s;
        grid.m_Columns = s * s >= n ? s : SmallestPowerOfTwo(s + 1);
    }
    else
    {
        grid.m_Rows = p;
        grid.m_Columns = SmallestPowerOfTwo((n + p - 1) / p);
    }
    grid.m_Rows = std::max(grid.m_Rows, 1);
    grid.m_Columns = std::max(grid.m_Columns, 1);
    // Atlas sides are rounded up as well, so a cell can be larger than the flag size asked for: 16
    // columns of 100 pixels need 1600, the atlas gets 2048 and each cell is 128 wide. A power of
    // two divided by a smaller one leaves no remainder, so DrawAtlas's whole-pixel cells agree
    // with the fractions in FillCells.
    grid.m_Width = SmallestPowerOfTwo(static_cast<std::int64_t>(std::max(flagWidth, 1)) * grid.m_Columns);
    grid.m_Height = SmallestPowerOfTwo(static_cast<std::int64_t>(std::max(flagHeight, 1)) * grid.m_Rows);
    return grid;
}

// Empty tags and tags that do not start with a letter have no picture. Reading, stamping, writing
// the list and checking it all go through this function, so they agree on the names and on their
// order.
std::vector<std::string> CFlagTextureMap::GetExpectedNames(const std::vector<std::string>& tags)
{
    std::vector<std::string> names;
    for (const std::string& tag : tags)
        if (!tag.empty() && std::isalpha(static_cast<unsigned char>(tag.front())))
            names.push_back(tag + ".tga");
    return names;
}

// Gives the top left corner of the country's cell as a fraction of the atlas. An index outside
// 1..count-1, including 0, is answered with country 1's cell.
SVector2 CFlagTextureMap::GetFlagCoords(int index) const
{
    if (index < 1 || index >= m_CountryCount)
        index = 1;
    const int cell = index - 1;
    const std::size_t row = static_cast<std::size_t>(cell / m_Grid.m_Columns);
    const std::size_t column = static_cast<std::size_t>(cell % m_Grid.m_Columns);
    if (row >= m_Cells.size() || column >= m_Cells[row].size())
        return {0.0f, 0.0f};
    return m_Cells[row][column];
}

// Answers true on any doubt, with the cheap tests first; the pictures' facts are gathered only
// when the names already match.
bool CFlagTextureMap::NeedsRebuild(const std::vector<std::string>& tags, const SFlagPaths& paths) const
{
    if (paths.m_List.empty() || paths.m_Atlas.empty() || !CFile::Exists(paths.m_List) ||
        !CFile::Exists(paths.m_Atlas))
        return true;
    std::vector<std::string> tokens;
    if (!ReadListTokens(paths.m_List, tokens))
        return true;
    const std::vector<std::string> names = GetExpectedNames(tags);
    // The names, then the stamp of the pictures' sizes and times.
    if (tokens.size() != names.size() + 1)
        return true;
    const std::set<std::string> listed(tokens.begin(), tokens.end() - 1);
    for (const std::string& name : names)
        if (listed.count(name) == 0)
            return true;
    const SFlagPictureFacts facts = GetFlagPictureFacts(names, paths);
    // A picture newer than the list forces a rebuild even when the stamp matches; equal times
    // pass.
    return tokens.back() != facts.m_Stamp ||
           facts.m_Newest > CVirtualFileSystem::GetModificationTime(paths.m_List);
}

void CFlagTextureMap::Load(const std::string& folder, const CCountryDataBase& countries, CDevice* device,
                           CLoadingScreen* screen)
{
    std::vector<std::string> tags;
    tags.reserve(countries.GetCountries().size());
    // A null country becomes an empty tag instead of being dropped, because the position in the
    // vector is the country index.
    for (const CCountry* country : countries.GetCountries())
        tags.push_back(country != nullptr ? country->GetTag().ToString() : std::string());
    Load(tags, MakePaths(folder), device, screen);
}

void CFlagTextureMap::Load(const std::vector<std::string>& tags, const SFlagPaths& paths, CDevice* device,
                           CLoadingScreen* screen)
{
    Clear();
    // Counts entry 0 too, so the flags run from 1 to count - 1. The grid must be known before the
    // cells are filled and before the cache is read, as its size decides whether a cached atlas
    // fits.
    m_CountryCount = static_cast<int>(tags.size());
    m_Grid = ComputeGrid(m_CountryCount, m_FlagWidth, m_FlagHeight);
    FillCells(m_CountryCount);
    bool rebuild = NeedsRebuild(tags, paths);
    if (screen != nullptr)
        screen->DrawLoadingText(GetLocalisedText(rebuild ? "PROC_FLAGS" : "LOAD_FLAGS"), false);
    // A cache that reads short or does not fit the grid is made again.
    if (!rebuild && !ReadCachedAtlas(paths, device))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The flag cache " << paths.m_Atlas << " does not fit the flags: rebuilt"
                                         << std::endl;
        rebuild = true;
    }
    if (rebuild)
    {
        // The order matters: DrawAtlas fills m_Pixels, WriteCache saves them, and Upload below
        // hands them over and empties the vector.
        DrawAtlas(tags, ReadPictures(tags, paths));
        WriteCache(tags, paths);
    }
    m_Rebuilt = rebuild;
    // The atlas is already set when the cached texels were read straight into a texture. Otherwise
    // they wait in m_Pixels, whether drawn or read.
    if (m_Atlas == nullptr)
        Upload(device);
}

// Stores each cell's corner as a fraction of the atlas. With 4 rows and 8 columns, index 11 is
// cell 10, that is row 1, column 2, giving (2/8, 1/4). The row and column formula must stay the
// same here, in GetFlagCoords and in DrawAtlas, or countries show each other's flags. Unused cells
// stay at (0, 0).
void CFlagTextureMap::FillCells(int countryCount)
{
    m_Cells.assign(static_cast<std::size_t>(m_Grid.m_Rows),
                   std::vector<SVector2>(static_cast<std::size_t>(m_Grid.m_Columns), SVector2{0.0f, 0.0f}));
    for (int index = 1; index < countryCount; ++index)
    {
        const int row = (index - 1) / m_Grid.m_Columns;
        const int column = (index - 1) % m_Grid.m_Columns;
        if (row >= m_Grid.m_Rows)
            break;
        m_Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = {
            static_cast<float>(column) / static_cast<float>(m_Grid.m_Columns),
            static_cast<float>(row) / static_cast<float>(m_Grid.m_Rows)};
    }
}

std::vector<CFlagTextureMap::SPicture> CFlagTextureMap::ReadPictures(const std::vector<std::string>& tags,
                                                                     const SFlagPaths& paths) const
{
    // A picture that fails is logged and its entry left unloaded; the others are still read.
    std::vector<SPicture> pictures(tags.size());
    std::vector<std::uint8_t> bytes;
    for (const std::string& name : GetExpectedNames(tags))
    {
        const std::string tag = name.substr(0, name.find('.'));
        const int index = FindTagIndex(tags, tag);
        if (index == 0 || !IsFileTag(tag))
        {
            LOG(LOG_CATEGORY_ERROR) << "Flag for none existant country " << tag << " found!" << std::endl;
            continue;
        }
        SPicture& picture = pictures[static_cast<std::size_t>(index)];
        // The tag lookup ignores case, so two tags that differ only in case lead to the same
        // entry; the first picture keeps it.
        if (picture.m_Loaded)
        {
            LOG(LOG_CATEGORY_ERROR) << "A second flag for the country " << tag << " is left out: " << name
                                    << std::endl;
            continue;
        }
        const std::string path = paths.GetPicturePath(name);
        if (!ReadBoundedFile(path, MAX_PICTURE_BYTES, bytes))
        {
            LOG(LOG_CATEGORY_ERROR) << "Failed to load flag texture " << path << std::endl;
            continue;
        }
        std::string error;
        if (!CTextureCodecs::ReadImage(bytes.data(), bytes.size(), picture.m_Image, error) ||
            !IsDrawableImage(picture.m_Image))
        {
            LOG(LOG_CATEGORY_ERROR) << "Failed to load flag texture " << path << ": "
                                    << (error.empty() ? "an unsupported picture" : error) << std::endl;
            // Drops whatever the failed decoding left in the image.
            picture.m_Image = SImage();
            continue;
        }
        picture.m_Loaded = true;
    }
    return pictures;
}

void CFlagTextureMap::DrawAtlas(const std::vector<std::string>& tags, const std::vector<SPicture>& pictures)
{
    const int width = m_Grid.m_Width;
    const int height = m_Grid.m_Height;
    const int cellWidth = width / m_Grid.m_Columns;
    const int cellHeight = height / m_Grid.m_Rows;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                      WHITE_TEXEL);
    // The source column depends only on x, so it is worked out once per picture instead of once
    // per texel.
    std::vector<int> sourceColumns(static_cast<std::size_t>(cellWidth));
    for (int index = 1; index < m_CountryCount; ++index)
    {
        const int row = (index - 1) / m_Grid.m_Columns;
        const int column = (index - 1) % m_Grid.m_Columns;
        if (row >= m_Grid.m_Rows)
            break;
        const SPicture& picture = pictures[static_cast<std::size_t>(index)];
        if (!picture.m_Loaded)
        {
            LOG(LOG_CATEGORY_ERROR) << "Missing flag for " << tags[static_cast<std::size_t>(index)] << std::endl;
            continue;
        }
        // Point sampling: the texel under each pixel's centre.
        const std::int64_t w = picture.m_Image.m_Width;
        const std::int64_t h = picture.m_Image.m_Height;
        // Takes the centre of pixel x, (2x + 1) / 2, scaled by w / cellWidth, in whole numbers.
        // With a 64 texel picture in a 128 pixel cell, x = 127 gives 255 * 64 / 256 = 63, the last
        // column; the result stays below w for every x in the cell. The 64-bit w keeps the product
        // from overflowing.
        for (int x = 0; x < cellWidth; ++x)
            sourceColumns[static_cast<std::size_t>(x)] = static_cast<int>((2 * x + 1) * w / (2 * cellWidth));
        for (int y = 0; y < cellHeight; ++y)
        {
            const int sourceRow = static_cast<int>((2 * y + 1) * h / (2 * cellHeight));
            std::uint32_t* target = &texels[static_cast<std::size_t>(row * cellHeight + y) * width +
                                            static_cast<std::size_t>(column * cellWidth)];
            for (int x = 0; x < cellWidth; ++x)
                target[x] = ReadTexel(picture.m_Image, sourceColumns[static_cast<std::size_t>(x)], sourceRow);
        }
    }
    m_Pixels.resize(texels.size() * 4);
    // The lowest byte goes first, giving B, G, R, A in memory on any machine, as both the Targa
    // file and the texture upload expect.
    for (std::size_t i = 0; i < texels.size(); ++i)
        for (int channel = 0; channel < 4; ++channel)
            m_Pixels[i * 4 + static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>(texels[i] >> (8 * channel));
}

bool CFlagTextureMap::ReadCachedAtlas(const SFlagPaths& paths, CDevice* device)
{
    // The atlas this program writes: the header of a 32-bit picture of the
    // grid's size, top row first, then exactly its texels.
    const std::vector<std::uint8_t> header = TgaHeader(m_Grid.m_Width, m_Grid.m_Height);
    const std::size_t texelBytes = static_cast<std::size_t>(m_Grid.m_Width) * static_cast<std::size_t>(m_Grid.m_Height) * 4;
    // Only the exact length is accepted, so a truncated atlas or one made for another grid size is
    // turned down before it is opened.
    if (CVirtualFileSystem::GetFileLength(paths.m_Atlas) != static_cast<std::int64_t>(header.size() + texelBytes))
        return false;
    CBaseTexture* texture = nullptr;
    try
    {
        CFile file(CStream::TYPE_BINARY, paths.m_Atlas, false);
        std::vector<std::uint8_t> read(header.size());
        if (!file.Read(read.data(), read.size()) || read != header)
            return false;
        // A texture whose level holds the texels row after row takes them
        // as they are read; otherwise Upload copies them in.
        texture = device != nullptr ? MakeTexture(*device) : nullptr;
        // Reading straight into the level is possible only if it has no padding: the same byte
        // count and a pitch of exactly one row of texels.
        if (texture != nullptr && texture->GetLevelData(0).size() == texelBytes &&
            texture->GetDevicePitch(0) == m_Grid.m_Width * 4)
        {
            if (!file.Read(texture->GetLevelData(0).data(), texelBytes))
            {
                texture->Release();
                return false;
            }
            texture->m_Dirty = true;
            m_Atlas = texture;
            return true;
        }
        if (texture != nullptr)
            texture->Release();
        // Cleared after the release, so that the handler below does not release it a second time
        // if the read throws.
        texture = nullptr;
        m_Pixels.resize(texelBytes);
        return file.Read(m_Pixels.data(), m_Pixels.size());
    }
    catch (const CFileException&)
    {
        if (texture != nullptr)
            texture->Release();
        m_Pixels.clear();
        return false;
    }
}

void CFlagTextureMap::WriteCache(const std::vector<std::string>& tags, const SFlagPaths& paths) const
{
    // The atlas first and the list last: a list names only a finished atlas.
    const std::vector<std::string> names = GetExpectedNames(tags);
    // The marker, the names and the stamp, parted by blanks, are the tokens NeedsRebuild expects,
    // with the stamp last.
    std::string list = std::string(LIST_MARKER) + " ";
    for (const std::string& name : names)
        list += name + " ";
    list += GetFlagPictureFacts(names, paths).m_Stamp + " ";
    try
    {
        WriteAtomically(paths.m_Atlas, WriteTga(m_Pixels, m_Grid.m_Width, m_Grid.m_Height));
        WriteAtomically(paths.m_List, std::vector<std::uint8_t>(list.begin(), list.end()));
    }
    catch (const CFileException& e)
    {
        // A failed write is only logged; m_Pixels still holds the drawn atlas for Upload.
        LOG(LOG_CATEGORY_ERROR) << "The flag cache could not be written: " << e.GetDescription() << std::endl;
    }
}

// The caller owns the returned texture and must either release it or keep it in m_Atlas, which
// Clear releases. Null means that the device refused.
CBaseTexture* CFlagTextureMap::MakeTexture(CDevice& device) const
{
    CBaseTexture* texture = nullptr;
    if (device.CreateTexture(m_Grid.m_Width, m_Grid.m_Height, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, texture) != DEVICE_OK)
        return nullptr;
    return texture;
}

void CFlagTextureMap::Upload(CDevice* device)
{
    // Without a device the pixels stay in m_Pixels and there is no texture.
    if (device == nullptr)
        return;
    CBaseTexture* texture = MakeTexture(*device);
    if (texture == nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "The flag atlas texture could not be made" << std::endl;
        return;
    }
    SLockedRect locked;
    std::vector<std::uint8_t>& level = texture->GetLevelData(0);
    if (level.size() == m_Pixels.size() && texture->GetDevicePitch(0) == m_Grid.m_Width * 4)
    {
        // When the layouts match, the buffers are exchanged instead of copied. The level's old
        // bytes end up in m_Pixels and are thrown away below.
        level.swap(m_Pixels);
        texture->m_Dirty = true;
    }
    else if (texture->LockRect(0, locked, 0))
    {
        const std::size_t rowBytes = static_cast<std::size_t>(m_Grid.m_Width) * 4;
        auto* bits = static_cast<std::uint8_t*>(locked.m_Bits);
        // The locked rows can be further apart than their texels are long, so each row is placed
        // by the pitch.
        for (int y = 0; y < m_Grid.m_Height; ++y)
            std::copy_n(&m_Pixels[static_cast<std::size_t>(y) * rowBytes], rowBytes,
                        bits + static_cast<std::ptrdiff_t>(y) * locked.m_Pitch);
        texture->UnlockRect(0);
    }
    m_Atlas = texture;
    // The texture keeps the copy that the device draws from.
    m_Pixels.clear();
    // clear() alone would keep the capacity, which is as large as the whole atlas.
    m_Pixels.shrink_to_fit();
}
