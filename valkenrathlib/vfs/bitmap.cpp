// Reading and writing BMP images. Every size, offset and run read from a file
// is checked against the image and the stream before it is used: a hostile
// file fails with a log line and never reads or writes outside the pixels.

#include "vfs/bitmap.h"

#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/stream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
const std::uint16_t SIGNATURE = 0x4D42; // "BM" read little-endian
const std::size_t FILE_HEADER_SIZE = 14;
const std::size_t INFO_HEADER_SIZE = 40;
// 54 bytes: where ReadHeaders leaves the stream, and where Save puts the pixels.
const std::uint32_t HEADERS_SIZE = FILE_HEADER_SIZE + INFO_HEADER_SIZE;
// Save writes it for both axes; the reader does not look at these fields.
const std::int32_t PIXELS_PER_METRE = 2834;
const std::uint32_t COMPRESSION_NONE = 0;
const std::uint32_t COMPRESSION_RLE8 = 1;
// Larger information headers (the later versions of the format) are read
// for their first 40 bytes; anything larger than this is not a bitmap.
const std::uint32_t MAX_INFO_HEADER_SIZE = 4096;

// The header fields the reader uses. They start at zero, and the information fields stay zero when
// the signature does not match.
struct SHeaders
{
    std::uint16_t m_Signature = 0;
    std::uint32_t m_PixelOffset = 0;
    std::uint32_t m_HeaderSize = 0;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    std::uint16_t m_BitCount = 0;
    std::uint32_t m_Compression = 0;
    std::uint32_t m_ColoursUsed = 0;
};

// Built byte by byte, so the result does not depend on the byte order or alignment rules of the
// machine: 0x42, 0x4D gives 0x4D42.
std::uint16_t ReadU16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* bytes)
{
    // Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void PutU16(std::uint8_t* bytes, std::uint16_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::uint8_t* bytes, std::uint32_t value)
{
    // Lowest byte first, whatever the machine: 54 becomes 0x36, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Needs FILE_HEADER_SIZE bytes. The stored file size at offset 2 is not read; CheckImage asks the
// stream for its length instead.
void ParseFileHeader(const std::uint8_t* bytes, SHeaders& headers)
{
    headers.m_Signature = ReadU16(bytes);
    headers.m_PixelOffset = ReadU32(bytes + 10);
}

// Needs INFO_HEADER_SIZE bytes. Width and height are converted to signed values, so that
// CheckImage can recognise the negative height of a top-down image.
void ParseInfoHeader(const std::uint8_t* bytes, SHeaders& headers)
{
    headers.m_HeaderSize = ReadU32(bytes);
    headers.m_Width = static_cast<std::int32_t>(ReadU32(bytes + 4));
    headers.m_Height = static_cast<std::int32_t>(ReadU32(bytes + 8));
    headers.m_BitCount = ReadU16(bytes + 14);
    headers.m_Compression = ReadU32(bytes + 16);
    headers.m_ColoursUsed = ReadU32(bytes + 32);
}

// The bit depths this reader takes; 0 for any other.
std::int32_t ReadableBytesPerPixel(std::uint16_t bitCount)
{
    // One bit per pixel answers 1 although eight pixels share a byte, because 0 is reserved for
    // depths that cannot be read. 32 bits is refused here, although Create accepts it.
    switch (bitCount)
    {
    case 1:
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
        return 3;
    default:
        return 0;
    }
}

// A 24-bit image's rows follow the headers directly, whatever its pixel
// offset says; every other image's rows start at the pixel offset.
std::int64_t PixelDataStart(const SHeaders& headers)
{
    // Widened first, so that a huge header size from the file cannot wrap the sum in 32 bits. With
    // a 40-byte header the rows start at 54.
    if (headers.m_BitCount == 24)
        return static_cast<std::int64_t>(FILE_HEADER_SIZE) + headers.m_HeaderSize;
    return headers.m_PixelOffset;
}

// The most pixels that dataBytes of pixel data can give: whole rows when
// uncompressed; with run-length data, a run pair gives at most 255 pixels for
// its 2 bytes (anything it skips stays 0 and counts as not given).
std::int64_t MaxFilePixels(const SHeaders& headers, std::int64_t dataBytes)
{
    // 100 bytes are 50 pairs, so at most 12750 pixels.
    if (headers.m_Compression == COMPRESSION_RLE8)
        return dataBytes / 2 * 255;
    // The row size is a divisor, so the width must already be known to be at least 1. At 3 pixels
    // of 24 bits a file row is 12 bytes: 30 bytes of data hold 2 whole rows, which is 6 pixels.
    const std::int64_t fileRowBytes = CBitmap::GetFileRowBytes(headers.m_Width, headers.m_BitCount);
    return dataBytes / fileRowBytes * headers.m_Width;
}

// Checks that the headers describe an image this reader can hold and that the
// stream can hold it: the depth must already be known to be readable.
bool CheckImage(const SHeaders& headers, CStream& stream)
{
    const std::string& path = stream.GetPath();
    if (headers.m_HeaderSize < INFO_HEADER_SIZE || headers.m_HeaderSize > MAX_INFO_HEADER_SIZE)
    {
        LOG(LOG_CATEGORY_ERROR) << "Bitmap information header of " << headers.m_HeaderSize
                                << " bytes is not supported: " << path << std::endl;
        return false;
    }
    // Tested before the size check so that a top-down image gets its own message.
    if (headers.m_Height < 0)
    {
        LOG(LOG_CATEGORY_ERROR) << "Top-down bitmaps are not supported: " << path << std::endl;
        return false;
    }
    // The width is still unchecked here, so the row size is computed in 64 bits. The product with
    // the height below is only reached once both dimensions are within their limits.
    const std::int64_t pixelRowBytes = CBitmap::GetPixelRowBytes(headers.m_Width, headers.m_BitCount);
    if (headers.m_Width < 1 || headers.m_Width > CBitmap::MAX_DIMENSION || headers.m_Height < 1 ||
        headers.m_Height > CBitmap::MAX_DIMENSION || pixelRowBytes * headers.m_Height > CBitmap::MAX_PIXEL_BYTES)
    {
        LOG(LOG_CATEGORY_ERROR) << "Bitmap size " << headers.m_Width << " x " << headers.m_Height
                                << " is not supported: " << path << std::endl;
        return false;
    }
    const std::int64_t start = PixelDataStart(headers);
    const std::int64_t headersEnd = static_cast<std::int64_t>(FILE_HEADER_SIZE) + headers.m_HeaderSize;
    // A stream that cannot tell its length answers 0; its reads still fail at the end.
    const std::int64_t length = stream.GetLength();
    // The pixels may not begin inside the headers. A start equal to the length passes here but
    // leaves no data, so the area check below rejects it.
    if (start < headersEnd || (length > 0 && start > length))
    {
        LOG(LOG_CATEGORY_ERROR) << "Bitmap pixel offset " << start << " lies outside the file: " << path
                                << std::endl;
        return false;
    }
    // The decoder writes one byte per pixel, so run-length data makes sense at 8 bits only.
    if (headers.m_Compression == COMPRESSION_RLE8 && headers.m_BitCount != 8)
    {
        LOG(LOG_CATEGORY_ERROR) << "Run-length data at " << headers.m_BitCount
                                << " bits per pixel is not supported: " << path << std::endl;
        return false;
    }
    const std::int64_t area = static_cast<std::int64_t>(headers.m_Width) * headers.m_Height;
    // Load allocates its pixels only after this check, so where the length is known, a tiny file
    // that claims a huge image is refused before any memory is taken for it.
    if (length > 0 && MaxFilePixels(headers, length - start) < area)
    {
        LOG(LOG_CATEGORY_ERROR) << "Bitmap file is too short for its image: " << path << std::endl;
        return false;
    }
    return true;
}

// Moves from position current to position target: by seeking, or, for a stream
// that cannot seek, by reading forward.
bool SkipTo(CStream& stream, std::int64_t current, std::int64_t target)
{
    // Already there, so a stream that cannot seek is not asked to.
    if (target == current)
        return true;
    if (stream.Seek(target))
        return true;
    // Reading can only go forward, so a target behind the current position cannot be reached
    // without seeking.
    if (target < current)
        return false;
    std::uint8_t discard[256];
    for (std::int64_t left = target - current; left > 0;)
    {
        // Full buffers, then the remainder: 600 bytes are read as 256, 256 and 88.
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(left, sizeof(discard)));
        if (!stream.Read(discard, count))
            return false;
        left -= static_cast<std::int64_t>(count);
    }
    return true;
}

void LogBadRun(const CStream& stream)
{
    LOG(LOG_CATEGORY_ERROR) << "Bitmap run-length data reaches outside the image: " << stream.GetPath()
                            << std::endl;
}

// Decodes 8-bit run-length data from the last memory row upward. Positions may
// wander outside the image (an end of line after the last row is common);
// only a write there fails.
bool DecodeRunLength(CStream& stream, std::uint8_t* pixels, std::int64_t stride, std::int64_t height,
                     std::int64_t rowBytes)
{
    // The file gives the bottom row first, and that row goes to the end of the pixels.
    std::int64_t row = height - 1;
    std::int64_t column = 0;
    // Captures the position by reference, so each call tests where the decoder stands now. The
    // limit is rowBytes, not stride, so a run cannot spill into the gap between rows. Every write
    // below must pass this test first.
    const auto fits = [&](std::int64_t count) {
        return row >= 0 && row < height && column >= 0 && column + count <= rowBytes;
    };
    for (;;)
    {
        std::uint8_t code[2];
        if (!stream.Read(code, 2))
            return false;
        // A non-zero first byte is a repeat count: the pair 5, 7 writes five pixels of value 7.
        // Runs do not wrap; the next row is reached only through an end-of-line or delta code.
        if (code[0] > 0)
        {
            if (!fits(code[0]))
            {
                LogBadRun(stream);
                return false;
            }
            std::memset(pixels + row * stride + column, code[1], code[0]);
            column += code[0];
            continue;
        }
        // After a zero, the second byte is a command: 0 ends the line, 1 ends the image, 2 moves
        // the position, and a larger value is a count of literal pixels.
        switch (code[1])
        {
        case 0:
            --row;
            column = 0;
            break;
        case 1:
            // The only successful way out. Data that stops before this code makes a read fail
            // instead.
            return true;
        case 2:
        {
            std::uint8_t delta[2];
            if (!stream.Read(delta, 2))
                return false;
            // Moves right and up without writing. The target is not tested here, since the next
            // write tests it. The skipped pixels keep what the buffer held before.
            column += delta[0];
            row -= delta[1];
            break;
        }
        default:
        {
            const std::uint8_t count = code[1];
            if (!fits(count))
            {
                LogBadRun(stream);
                return false;
            }
            if (!stream.Read(pixels + row * stride + column, count))
                return false;
            column += count;
            std::uint8_t padding = 0;
            // Literal runs are padded to an even length: after 3 pixels one more byte is read, or
            // the next code pair would start one byte early.
            if ((count & 1) != 0 && !stream.Read(&padding, 1))
                return false;
            break;
        }
        }
    }
}

// Reads the two headers; false when either read fails.
bool ReadHeaders(CStream& stream, SHeaders& headers, bool& signatureRead)
{
    std::uint8_t fileHeader[FILE_HEADER_SIZE];
    // Cleared before the first read, so that it is also right for the caller when that read
    // throws.
    signatureRead = false;
    if (!stream.Read(fileHeader, sizeof(fileHeader)))
        return false;
    signatureRead = true;
    ParseFileHeader(fileHeader, headers);
    // A wrong signature still returns true, with the information header unread. Callers must
    // compare m_Signature themselves before they use the other fields.
    if (headers.m_Signature != SIGNATURE)
        return true;
    std::uint8_t infoHeader[INFO_HEADER_SIZE];
    if (!stream.Read(infoHeader, sizeof(infoHeader)))
        return false;
    ParseInfoHeader(infoHeader, headers);
    return true;
}

void LogReadFailure(const CStream& stream, const CFileException& exception)
{
    LOG(LOG_CATEGORY_ERROR) << "Could not read bitmap " << stream.GetPath() << ": " << exception.GetDescription()
                            << std::endl;
}
} // namespace

CBitmap::CBitmap() = default;

CBitmap::~CBitmap() = default;

// Bytes of one row in memory, without padding, or -1 for a depth that is not handled. At 1 bit the
// row is rounded up to whole bytes: 10 pixels take 2.
std::int64_t CBitmap::GetPixelRowBytes(std::int32_t width, std::int32_t bitsPerPixel)
{
    switch (bitsPerPixel)
    {
    case 1:
        return (static_cast<std::int64_t>(width) + 7) / 8;
    case 8:
    case 16:
    case 24:
    case 32:
        return static_cast<std::int64_t>(width) * (bitsPerPixel / 8);
    default:
        return -1;
    }
}

std::int64_t CBitmap::GetFileRowBytes(std::int32_t width, std::int32_t bitsPerPixel)
{
    if (GetPixelRowBytes(width, bitsPerPixel) < 0)
        return -1;
    // File rows are padded to a multiple of 4 bytes: 5 pixels at 8 bits are 40 bits, which gives
    // 71 / 32 * 4 = 8 bytes.
    return (static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Works in two passes: the headers are read and checked to size the pixel array, the stream is
// rewound, and ReadPixels then reads the file again from its start. So the stream must be able to
// rewind, and must stand at the start of the bitmap.
bool CBitmap::Load(CStream& stream, bool keepFileOrder)
{
    // The old image goes first, so every failure below leaves an empty bitmap and not the previous
    // picture.
    m_Width = 0;
    m_Height = 0;
    m_RowBytes = 0;
    m_Pixels.clear();

    // Once the file header has been read, the stream goes back to its start
    // whether the check passes or fails.
    SHeaders headers;
    // Declared outside the try block because the handler needs it to decide whether to rewind.
    bool signatureRead = false;
    try
    {
        const bool read = ReadHeaders(stream, headers, signatureRead);
        if (signatureRead)
            stream.Rewind();
        if (!read || headers.m_Signature != SIGNATURE)
            return false;
    }
    catch (const CFileException& exception)
    {
        if (signatureRead)
            stream.Rewind();
        LogReadFailure(stream, exception);
        return false;
    }

    const std::int32_t bytesPerPixel = ReadableBytesPerPixel(headers.m_BitCount);
    if (bytesPerPixel == 0)
    {
        LOG(LOG_CATEGORY_SYSTEM_DEBUG) << "We do not support bitdepth at " << headers.m_BitCount << std::endl;
        return false;
    }
    if (headers.m_Compression != COMPRESSION_NONE && headers.m_Compression != COMPRESSION_RLE8)
        return false;
    if (!CheckImage(headers, stream))
        return false;
    m_BytesPerPixel = bytesPerPixel;
    m_BitsPerPixel = headers.m_BitCount;
    // Set before ReadPixels, which takes it as the row distance when it is given a stride of -1.
    // Rows are therefore tight in memory: 10 pixels at 24 bits use 30 bytes, not the 32 of the
    // file. The array below is larger than that needs: for 4 such rows it is (30 + 7) * 4 + 7 =
    // 155 bytes, not 120.
    m_RowBytes = static_cast<std::int32_t>(GetPixelRowBytes(headers.m_Width, headers.m_BitCount));
    // Zeroed, so that pixels that run-length data skips read as 0 on every machine.
    m_Pixels.assign(static_cast<std::size_t>((static_cast<std::int64_t>(m_RowBytes) + 7) * headers.m_Height + 7), 0);
    if (ReadPixels(stream, m_Pixels.data(), m_Pixels.size(), -1, keepFileOrder))
        return true;
    // ReadPixels sets the size before it reads any row, so a failure part way must be undone here.
    m_Width = 0;
    m_Height = 0;
    m_RowBytes = 0;
    m_Pixels.clear();
    return false;
}

// Reads a whole bitmap from the start of the stream into an array of size bytes, owned by the
// caller. The stride is the distance between rows in bytes, and -1 means the bitmap's own row
// size. The size fields of this object are changed as soon as the headers pass, even if a later
// step fails.
bool CBitmap::ReadPixels(CStream& stream, std::uint8_t* pixels, std::size_t size, std::int32_t stride,
                         bool keepFileOrder)
{
    try
    {
        SHeaders headers;
        bool signatureRead = false;
        const bool read = ReadHeaders(stream, headers, signatureRead);
        // Tested before the result of the read, so that a foreign file gets its own message.
        if (signatureRead && headers.m_Signature != SIGNATURE)
        {
            LOG(LOG_CATEGORY_SYSTEM_DEBUG) << "Attempting to load an illegal bitmap-type with a corrupt header."
                                           << std::endl;
            return false;
        }
        if (!read)
            return false;
        if (headers.m_Compression != COMPRESSION_NONE && headers.m_Compression != COMPRESSION_RLE8)
            return false;
        const std::int32_t bytesPerPixel = ReadableBytesPerPixel(headers.m_BitCount);
        if (bytesPerPixel == 0)
        {
            LOG(LOG_CATEGORY_SYSTEM_DEBUG) << "We do not support bitdepth at " << headers.m_BitCount << std::endl;
            return false;
        }
        // Load has checked this already, but the headers were read anew and this method can be
        // called without Load.
        if (!CheckImage(headers, stream))
            return false;

        m_BytesPerPixel = bytesPerPixel;
        m_BitsPerPixel = headers.m_BitCount;
        m_Width = headers.m_Width;
        m_Height = headers.m_Height;
        m_FileRowSize = static_cast<std::int32_t>(GetFileRowBytes(m_Width, m_BitsPerPixel));
        if (stride == -1)
        {
            // With no row size set yet, the padded size of a file row is used.
            if (m_RowBytes < 1)
                m_RowBytes = m_FileRowSize;
            stride = m_RowBytes;
        }
        else
            m_RowBytes = stride;
        m_ColoursUsed = static_cast<std::int32_t>(headers.m_ColoursUsed);

        const std::int64_t pixelRowBytes = GetPixelRowBytes(m_Width, m_BitsPerPixel);
        // The last row needs only its pixels, not a full stride: 4 rows of 30 bytes at a stride of
        // 32 need 32 * 3 + 30 = 126 bytes. This check covers the copies below and the decoder,
        // which both trust the stride and the height afterwards.
        if (pixels == nullptr || stride < pixelRowBytes ||
            static_cast<std::int64_t>(stride) * (m_Height - 1) + pixelRowBytes > static_cast<std::int64_t>(size))
        {
            LOG(LOG_CATEGORY_ERROR) << "Bitmap pixel array is too small for the image: " << stream.GetPath()
                                    << std::endl;
            return false;
        }

        // ReadHeaders has consumed exactly HEADERS_SIZE bytes. What lies between there and the
        // rows, such as the rest of a longer header or a colour table, is passed over unread.
        if (!SkipTo(stream, HEADERS_SIZE, PixelDataStart(headers)))
            return false;

        if (headers.m_Compression == COMPRESSION_RLE8)
            return DecodeRunLength(stream, pixels, stride, m_Height, pixelRowBytes);

        // A padded row is read whole to keep the stream in step, but only its pixel bytes are
        // copied on, so the padding never reaches the caller's array.
        std::vector<std::uint8_t> fileRow(static_cast<std::size_t>(m_FileRowSize));
        for (std::int32_t i = 0; i < m_Height; ++i)
        {
            if (!stream.Read(fileRow.data(), fileRow.size()))
                return false;
            // File rows run from bottom to top, so by default they are flipped: with a height of
            // 4, the first row read goes to row 3.
            const std::int64_t row = keepFileOrder ? i : m_Height - 1 - i;
            std::memcpy(pixels + row * stride, fileRow.data(), static_cast<std::size_t>(pixelRowBytes));
        }
        return true;
    }
    catch (const CFileException& exception)
    {
        // Stream exceptions end here, so a caller sees a failed read as false, however the stream
        // reports it.
        LogReadFailure(stream, exception);
        return false;
    }
}

// Always stores the top row first, whatever order an earlier Load was asked to keep.
bool CBitmap::Reload(CStream& stream)
{
    m_Pixels.clear();
    return Load(stream, false);
}

bool CBitmap::Create(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel)
{
    const std::int64_t rowBytes = GetPixelRowBytes(width, bitsPerPixel);
    // The row size is negative for an unknown depth. Everything is tested before the first field
    // changes, so a refused call leaves the current image as it was.
    if (rowBytes < 0 || width < 1 || width > MAX_DIMENSION || height < 1 || height > MAX_DIMENSION ||
        rowBytes * height > MAX_PIXEL_BYTES)
        return false;
    m_Width = width;
    m_Height = height;
    m_BitsPerPixel = bitsPerPixel;
    // 1 / 8 would give 0, so one bit per pixel is set to 1 by hand, as in ReadableBytesPerPixel.
    m_BytesPerPixel = bitsPerPixel == 1 ? 1 : bitsPerPixel / 8;
    m_RowBytes = static_cast<std::int32_t>(rowBytes);
    m_FileRowSize = static_cast<std::int32_t>(GetFileRowBytes(width, bitsPerPixel));
    m_ColoursUsed = 0;
    m_Pixels.assign(static_cast<std::size_t>(rowBytes * height), 0);
    return true;
}

// Points into m_Pixels, so the pointer is valid only until the array is next replaced by Load,
// Reload or Create. Here y counts rows as they lie in memory.
std::uint8_t* CBitmap::GetPixel(std::int32_t x, std::int32_t y)
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || m_RowBytes < 0)
        return nullptr;
    // At 1 bit the result is the byte that holds the pixel together with its neighbours: x = 10 is
    // in byte 1.
    const std::int64_t column = m_BitsPerPixel == 1 ? x / 8 : static_cast<std::int64_t>(x) * m_BytesPerPixel;
    const std::int64_t offset = static_cast<std::int64_t>(y) * m_RowBytes + column;
    // The whole pixel must lie in the array, not just its first byte.
    if (offset + std::max(m_BytesPerPixel, 1) > static_cast<std::int64_t>(m_Pixels.size()))
        return nullptr;
    return m_Pixels.data() + offset;
}

void CBitmap::Save(CStream& stream)
{
    // 8, 16 and 24 bits are written as they are; other depths are written as 32.
    std::int32_t bitCount = 32;
    if (m_BitsPerPixel == 8 || m_BitsPerPixel == 16 || m_BitsPerPixel == 24)
        bitCount = m_BitsPerPixel;
    const std::int64_t bytesOut = bitCount / 8;
    // This and the next two checks run before the first write, so an image they refuse leaves the
    // stream untouched.
    if (m_Width < 0 || m_Height < 0 || m_RowBytes < 0 || m_BytesPerPixel < 0)
        throw CFileException(__FILE__, __LINE__, "Cannot save a bitmap of negative size");
    // Rounded up to a multiple of 4: 5 pixels of 3 bytes are 15 bytes and are written as 16.
    const std::int64_t paddedRow = (m_Width * bytesOut + 3) / 4 * 4;
    const std::int64_t fileSize = HEADERS_SIZE + paddedRow * m_Height;
    if (fileSize > INT32_MAX)
        throw CFileException(__FILE__, __LINE__, "Cannot save a bitmap this large");
    // Finds the end of the last read the loop below will make. For 10 x 4 at 24 bits with tight
    // rows that is 30 * 3 + 3 * 9 + 3 = 120, exactly the size of the array. An image without
    // pixels skips the test and is saved as headers alone.
    if (m_Width > 0 && m_Height > 0 &&
        static_cast<std::int64_t>(m_RowBytes) * (m_Height - 1) +
                static_cast<std::int64_t>(m_BytesPerPixel) * (m_Width - 1) + bytesOut >
            static_cast<std::int64_t>(m_Pixels.size()))
        throw CFileException(__FILE__, __LINE__, "Bitmap pixels do not cover the image");

    // Zeroed, so the fields not set below, among them the colour counts, are written as 0.
    std::uint8_t headers[HEADERS_SIZE] = {};
    PutU16(headers, SIGNATURE);
    PutU32(headers + 2, static_cast<std::uint32_t>(fileSize));
    PutU32(headers + 10, HEADERS_SIZE);
    std::uint8_t* info = headers + FILE_HEADER_SIZE;
    PutU32(info, INFO_HEADER_SIZE);
    PutU32(info + 4, static_cast<std::uint32_t>(m_Width));
    PutU32(info + 8, static_cast<std::uint32_t>(m_Height));
    // The number of colour planes, which the format fixes at 1.
    PutU16(info + 12, 1);
    PutU16(info + 14, static_cast<std::uint16_t>(bitCount));
    PutU32(info + 16, COMPRESSION_NONE);
    // The image size may be left at 0 for uncompressed pixels.
    PutU32(info + 20, 0);
    PutU32(info + 24, PIXELS_PER_METRE);
    PutU32(info + 28, PIXELS_PER_METRE);
    // Write returns the number of bytes it took, so a short write counts as an error too.
    if (stream.Write(headers, sizeof(headers)) != sizeof(headers))
        throw CFileException(__FILE__, __LINE__, "Error while writing data");

    // The file holds the bottom row first.
    std::vector<std::uint8_t> fileRow(static_cast<std::size_t>(paddedRow), 0);
    for (std::int32_t i = 0; i < m_Height; ++i)
    {
        // Rows stored top first are taken from the end: with a height of 4, the first row written
        // is row 3.
        const std::int64_t row = m_TopDown ? m_Height - 1 - i : i;
        const std::uint8_t* source = m_Pixels.data() + row * m_RowBytes;
        // With equal pixel sizes the row is copied in one piece. Either way only the pixel bytes
        // are overwritten, so the padding at the end of fileRow stays 0 for every row.
        if (m_BytesPerPixel == bytesOut)
            std::memcpy(fileRow.data(), source, static_cast<std::size_t>(m_Width * bytesOut));
        else
            for (std::int64_t column = 0; column < m_Width; ++column)
                std::memcpy(fileRow.data() + column * bytesOut, source + column * m_BytesPerPixel,
                            static_cast<std::size_t>(bytesOut));
        if (stream.Write(fileRow.data(), fileRow.size()) != fileRow.size())
            throw CFileException(__FILE__, __LINE__, "Error while writing data");
    }
}
