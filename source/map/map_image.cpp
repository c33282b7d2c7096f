// The map's colour space and its province-id image: the colours of the
// definitions file, the conversion of the provinces bitmap to ids, and the
// cache of the converted image (cache/provincecache.bin, a 16-bit BMP whose
// pixel values are ids).

#include "map/map.h"

#include "core/csv_reader.h"
#include "map/binary_io.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/usable_cpus.h"
#include "vfs/bitmap.h"

#include <algorithm>
#include <thread>
#include <unordered_map>

namespace
{
// Turns the provinces bitmap into one 16-bit id per pixel and keeps the result in a cache file.
// ReadColourSpace fills m_ProvinceColours and m_ColourBuckets, which ConvertProvinceBitmap reads,
// so it has to run before LoadProvinceIdImage may need to convert. LoadProvinceIdImage tries the
// cache first and otherwise loads the bitmap, converts it and writes the cache. The cache writer
// and reader share the row layout of GetIdRowBytes and the m_Stamp value, so a change to one side
// of the format needs the same change on the other.
constexpr std::size_t BMP_HEADER_SIZE = 54;
constexpr std::size_t MAX_FIELD_LENGTH = 255;

std::size_t GetIdRowBytes(int width)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 10 bytes and takes 12,
    // while a width of 6 fills its 12 exactly.
    return (static_cast<std::size_t>(width) * 2 + 3) & ~static_cast<std::size_t>(3);
}

// The fields of one line of a semicolon-separated text: a field ends at
// ";" or the line end and keeps at most 255 characters; missing fields are
// empty. Returns the position after the line.
std::size_t SplitLine(const std::vector<std::uint8_t>& text, std::size_t position, std::string (&fields)[4])
{
    for (std::string& field : fields)
        field.clear();
    std::size_t field = 0;
    while (position < text.size() && text[position] != '\n')
    {
        const char c = static_cast<char>(text[position++]);
        if (c == ';')
        {
            // The counter runs on past the fourth field, so the rest of a longer line is consumed
            // but stored nowhere.
            ++field;
            continue;
        }
        if (field < 4 && fields[field].size() < MAX_FIELD_LENGTH)
            fields[field].push_back(c);
    }
    // Steps over the line feed. At the end of the text the position stays put, so further calls
    // give four empty fields.
    return position < text.size() ? position + 1 : position;
}

// Splits the rows of an image into one slice per worker; every row is written
// by exactly one worker, so the result does not depend on their number.
template <class TRowFunction>
void ForEachRowInParallel(int rows, TRowFunction&& function)
{
    // At most 16 workers are used, and images under 64 rows are handled on the calling thread.
    const int workers = std::min(GetUsableCpuCount(), 16);
    if (workers <= 1 || rows < 64)
    {
        function(0, rows);
        return;
    }
    std::vector<std::thread> threads;
    // Rounded up so that the slices cover every row: 100 rows for 16 workers give slices of 7,
    // hence 15 threads, the last with only rows 98 and 99.
    const int slice = (rows + workers - 1) / workers;
    for (int first = 0; first < rows; first += slice)
        threads.emplace_back([&function, first, last = std::min(rows, first + slice)] { function(first, last); });
    // The threads hold a reference to the caller's function, so they must all end before this
    // returns.
    for (std::thread& thread : threads)
        thread.join();
}
} // namespace

void CMap::ReadColourSpace()
{
    // Sized to m_MaxProvinces, which is why an id has to pass the range check below before it is
    // used as an index. The buckets are emptied too, or a second read would add to the ids of the
    // first.
    m_ProvinceColours.assign(static_cast<std::size_t>(m_MaxProvinces), 0);
    for (std::vector<int>& bucket : m_ColourBuckets)
        bucket.clear();

    std::vector<std::uint8_t> text;
    if (!MapBinary::ReadWholeFile(m_FilePaths[FILE_DEFINITIONS], text))
        throw CFileException(__FILE__, __LINE__, "Could not open file: " + m_FilePaths[FILE_DEFINITIONS]);
    std::size_t position = 0;
    std::string fields[4];
    // Exactly max_provinces lines are read, the header line among them; lines
    // past the end of the file read as id 0 with colour 0.
    for (int line = 0; line < m_MaxProvinces; ++line)
    {
        position = SplitLine(text, position, fields);
        const std::int32_t id = CCsvReader::ParseInt(fields[0]);
        const std::int32_t red = CCsvReader::ParseInt(fields[1]);
        const std::int32_t green = CCsvReader::ParseInt(fields[2]);
        const std::int32_t blue = CCsvReader::ParseInt(fields[3]);
        if (id < 0 || id >= m_MaxProvinces)
        {
            LOG(LOG_CATEGORY_ERROR) << "Province id " << id << " in " << m_FilePaths[FILE_DEFINITIONS] << " line "
                                    << line + 1 << " is not below max_provinces " << m_MaxProvinces << "; skipped"
                                    << std::endl;
            continue;
        }
        if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255)
        {
            LOG(LOG_CATEGORY_ERROR) << "Province " << id << " in " << m_FilePaths[FILE_DEFINITIONS] << " line "
                                    << line + 1 << " has a colour component outside 0 to 255; skipped" << std::endl;
            continue;
        }
        // The components (10, 20, 30) pack to 655360 + 5120 + 30 = 660510, and the bucket comes
        // from their sum, 60. Ids of the same colour therefore share a bucket, in the order of
        // their lines. An id listed again gets the later colour here but keeps its earlier bucket
        // entry as well.
        m_ProvinceColours[static_cast<std::size_t>(id)] = red * 65536 + green * 256 + blue;
        m_ColourBuckets[static_cast<std::size_t>((red + green + blue) % COLOUR_BUCKET_COUNT)].push_back(id);
    }
}

bool CMap::LoadProvinceIdImage()
{
    // A failed cache read leaves the members untouched, so falling through to the conversion
    // starts from a clean state.
    if (!m_Stale && ReadProvinceIdCache())
        return true;

    std::unique_ptr<CBitmap> bitmap = LoadBitmap(m_FilePaths[FILE_PROVINCES]);
    // Only logged, not fatal: ConvertProvinceBitmap then leaves every pixel at id 0.
    if (bitmap->GetWidth() > 0 && bitmap->GetBitsPerPixel() != 24)
    {
        LOG(LOG_CATEGORY_ERROR) << "The provinces bitmap " << m_FilePaths[FILE_PROVINCES] << " has "
                                << bitmap->GetBitsPerPixel() << " bits per pixel, not 24; it holds no province"
                                << std::endl;
    }
    // The size must be set before the cache is written, since WriteProvinceIdCache takes its
    // dimensions from these members.
    m_Width = bitmap->GetWidth();
    m_Height = bitmap->GetHeight();
    ConvertProvinceBitmap(*bitmap, m_ProvinceIds);
    bitmap.reset();
    // The image converted is exactly what the cache holds, so it is kept
    // instead of read back.
    WriteProvinceIdCache();
    return true;
}

void CMap::ConvertProvinceBitmap(const CBitmap& bitmap, std::vector<std::uint16_t>& ids) const
{
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    // Every pixel starts as id 0, so the conversion can simply skip the pixels that belong to no
    // province.
    ids.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (bitmap.GetBitsPerPixel() != 24 || width <= 0 || height <= 0)
        return;

    // The first id, in the order of its colour bucket, whose colour is that
    // colour: what a search of the bucket finds.
    std::unordered_map<std::uint32_t, std::uint16_t> firstIdByColour;
    for (std::size_t bucket = 0; bucket < m_ColourBuckets.size(); ++bucket)
        for (const int id : m_ColourBuckets[bucket])
        {
            const auto colour = static_cast<std::uint32_t>(m_ProvinceColours[static_cast<std::size_t>(id)]);
            const std::uint32_t sum = (colour >> 16) + (colour >> 8 & 0xFF) + (colour & 0xFF);
            // Drops entries left behind by an id that was listed twice. If its colour sum went
            // from 10 to 12, the entry in the bucket of 10 no longer fits the stored colour,
            // unless both sums fall in one bucket.
            if (sum % COLOUR_BUCKET_COUNT == bucket)
                firstIdByColour.emplace(colour, static_cast<std::uint16_t>(id));
        }

    const std::uint8_t* pixels = bitmap.GetPixels();
    const auto rowBytes = static_cast<std::size_t>(bitmap.GetRowBytes());
    // Workers share the colour table for reading only and write to separate rows of ids, so no
    // lock is needed.
    ForEachRowInParallel(height, [&](int firstRow, int lastRow) {
        // Neighbouring pixels mostly share a colour: the last answer is kept.
        std::uint32_t lastColour = 0;
        std::uint16_t lastId = 0;
        for (int y = firstRow; y < lastRow; ++y)
        {
            // Bitmap rows lie rowBytes apart and may be padded, whereas the ids are packed at
            // exactly width per row.
            const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * rowBytes;
            std::uint16_t* out = ids.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = 0; x < width; ++x)
            {
                const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 3;
                // Pixel bytes are stored blue, green, red; they are packed into the same red-high
                // form as m_ProvinceColours so that the look-up can match.
                const std::uint32_t colour = static_cast<std::uint32_t>(pixel[2]) << 16 |
                                             static_cast<std::uint32_t>(pixel[1]) << 8 | pixel[0];
                // Black and white keep id 0 without a look-up. As black never gets further, 0 can
                // serve as the starting value of lastColour.
                if (colour == 0 || colour == 0xFFFFFF)
                    continue;
                if (colour != lastColour)
                {
                    const auto found = firstIdByColour.find(colour);
                    lastColour = colour;
                    lastId = found != firstIdByColour.end() ? found->second : 0;
                }
                out[x] = lastId;
            }
        }
    });
}

void CMap::WriteProvinceIdCache() const
{
    const std::size_t rowBytes = GetIdRowBytes(m_Width);
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(m_Height);
    std::vector<std::uint8_t> out;
    out.reserve(BMP_HEADER_SIZE + imageBytes);
    out.push_back('B');
    out.push_back('M');
    MapBinary::PutInt32(out, static_cast<std::int32_t>(BMP_HEADER_SIZE + imageBytes));
    MapBinary::PutUInt16(out, 0);
    MapBinary::PutUInt16(out, 0);
    MapBinary::PutInt32(out, static_cast<std::int32_t>(BMP_HEADER_SIZE));
    MapBinary::PutInt32(out, 40);
    MapBinary::PutInt32(out, m_Width);
    MapBinary::PutInt32(out, m_Height);
    MapBinary::PutUInt16(out, 1);
    MapBinary::PutUInt16(out, 16);
    MapBinary::PutInt32(out, 0);
    MapBinary::PutInt32(out, 0);
    MapBinary::PutInt32(out, 2834);
    MapBinary::PutInt32(out, 2834);
    MapBinary::PutInt32(out, 0);
    MapBinary::PutInt32(out, 0);
    // Zero-filling the whole image first also gives the row padding a fixed value.
    out.resize(BMP_HEADER_SIZE + imageBytes, 0);
    // Rows are stored bottom row first.
    for (int y = 0; y < m_Height; ++y)
    {
        std::uint8_t* row = out.data() + BMP_HEADER_SIZE + static_cast<std::size_t>(m_Height - 1 - y) * rowBytes;
        const std::uint16_t* ids =
            m_ProvinceIds.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width);
        for (int x = 0; x < m_Width; ++x)
        {
            // Low byte first, whatever the machine's own byte order: id 300 is stored as 44, 1.
            row[2 * x] = static_cast<std::uint8_t>(ids[x]);
            row[2 * x + 1] = static_cast<std::uint8_t>(ids[x] >> 8);
        }
    }
    MapBinary::AppendChecksum(out, m_Stamp);
    MapBinary::WriteWholeFile(m_ProvinceCachePath, out.data(), out.size());
}

// Returns false for anything unusable, which makes the caller rebuild. The ids are decoded into a
// local vector and the members change only after the last check.
bool CMap::ReadProvinceIdCache()
{
    std::vector<std::uint8_t> bytes;
    // A file error while reading counts the same as having no cache.
    try
    {
        if (!MapBinary::ReadWholeFile(m_ProvinceCachePath, bytes))
            return false;
    }
    catch (const CFileException&)
    {
        return false;
    }
    if (!MapBinary::CheckAndStripChecksum(m_ProvinceCachePath, bytes, m_Stamp))
        return false;
    // Anything short or unlike what the writer makes means "rebuild".
    if (bytes.size() < BMP_HEADER_SIZE || bytes[0] != 'B' || bytes[1] != 'M' ||
        MapBinary::GetInt32(&bytes[10]) != static_cast<std::int32_t>(BMP_HEADER_SIZE) ||
        MapBinary::GetInt32(&bytes[14]) != 40 || MapBinary::GetUInt16(&bytes[26]) != 1 ||
        MapBinary::GetUInt16(&bytes[28]) != 16 || MapBinary::GetInt32(&bytes[30]) != 0)
        return false;
    const std::int32_t width = MapBinary::GetInt32(&bytes[18]);
    const std::int32_t height = MapBinary::GetInt32(&bytes[22]);
    // Checked before any size is computed, because a negative dimension would turn into a huge
    // unsigned one.
    if (width <= 0 || height <= 0 || width > CBitmap::MAX_DIMENSION || height > CBitmap::MAX_DIMENSION)
        return false;
    const std::size_t rowBytes = GetIdRowBytes(width);
    if (bytes.size() < BMP_HEADER_SIZE + rowBytes * static_cast<std::size_t>(height))
        return false;

    std::vector<std::uint16_t> ids(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint16_t largest = 0;
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* row = bytes.data() + BMP_HEADER_SIZE + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        std::uint16_t* out = ids.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x)
        {
            // Undoes the writer's byte split: 44, 1 becomes 44 + 256 = 300.
            const std::uint16_t id = static_cast<std::uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
            out[x] = id;
            largest = std::max(largest, id);
        }
    }
    // Valid ids run from 0 to m_MaxProvinces - 1, so a single larger one rejects the image.
    if (largest >= m_MaxProvinces)
        return false;
    m_Width = width;
    m_Height = height;
    m_ProvinceIds = std::move(ids);
    return true;
}
