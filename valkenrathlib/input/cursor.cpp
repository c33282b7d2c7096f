// Readers of .cur and .ani cursor files.

#include "input/cursor.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// Little-endian reads; the caller has checked that the bytes lie in the buffer.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift: as an int, a top byte of 0x80 or more shifted by 24 would
// not fit. The bytes 28 00 00 00 give 40.
std::uint32_t U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Reads the same four bytes as a signed number, so FF FF FF FF gives -1 and a negative width or
// height is caught by the range check in ReadIconBitmap.
std::int32_t I32(const unsigned char* p) { return static_cast<std::int32_t>(U32(p)); }

// Returns false in every case, so a reader or a chunk visitor can set the message and fail in one
// return statement.
bool Fail(std::string& error, const char* text)
{
    error = text;
    return false;
}

int Distance(int a, int b) { return a > b ? a - b : b - a; }

// A device-independent bitmap of an icon directory entry: the header, the
// palette, the colour rows and the AND-mask rows, both bottom row first, with
// twice the image's height in the header.
bool ReadIconBitmap(const unsigned char* data, std::size_t size, SCursorImage& image, std::string& error)
{
    static const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Tested before the header, because the first four signature bytes read as a header size would
    // give a huge number and the misleading message of a bad size.
    if (size >= 8 && std::memcmp(data, PNG_SIGNATURE, 8) == 0)
        return Fail(error, "compressed (PNG) cursor images are not supported");
    if (size < 40)
        return Fail(error, "cursor bitmap header is truncated");
    const std::uint32_t headerSize = U32(data);
    // The header may be longer than the 40 bytes read here; the palette starts after the size it
    // states, not at byte 40.
    if (headerSize < 40 || headerSize > size)
        return Fail(error, "cursor bitmap header has a bad size");
    const std::int32_t width = I32(data + 4);
    const std::int32_t doubleHeight = I32(data + 8);
    const unsigned bitCount = U16(data + 14);
    const std::uint32_t compression = U32(data + 16);
    const std::uint32_t coloursUsed = U32(data + 32);
    // The height counts colour and mask rows together, so 2 is the least that gives one row, and
    // an odd 65 gives 32. Negative heights are refused. The limits also bound the pixel buffer
    // allocated below.
    if (width < 1 || width > CURSOR_MAX_SIZE || doubleHeight < 2 || doubleHeight / 2 > CURSOR_MAX_SIZE)
        return Fail(error, "cursor bitmap has a bad size");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return Fail(error, "cursor bitmap has an unsupported bit count");
    if (compression != 0)
        return Fail(error, "cursor bitmap is compressed");
    const int height = doubleHeight / 2;

    std::uint64_t paletteCount = coloursUsed;
    if (bitCount <= 8)
    {
        const std::uint64_t maxColours = std::uint64_t{1} << bitCount;
        // Zero stands for a full palette: 16 entries at 4 bits, 256 at 8. At 24 and 32 bits the
        // stated count is taken as it is and merely moves the colour rows back.
        if (paletteCount == 0)
            paletteCount = maxColours;
        if (paletteCount > maxColours)
            return Fail(error, "cursor bitmap has too many colours");
    }
    // Rows are padded to whole 4-byte units: 32 pixels at 4 bits are 128 bits, so 16 bytes, and a
    // 33-pixel mask row takes 8 bytes.
    const std::uint64_t colourStride = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
    const std::uint64_t maskStride = (std::uint64_t(width) + 31) / 32 * 4;
    const std::uint64_t paletteOffset = headerSize;
    const std::uint64_t colourOffset = paletteOffset + 4 * paletteCount;
    const std::uint64_t maskOffset = colourOffset + colourStride * std::uint64_t(height);
    // This one check covers the palette, colour and mask reads below. A 32 x 32 image at 4 bits
    // with a 40-byte header needs 40 + 64 + 512 + 128 = 744 bytes. The sums are 64-bit so that a
    // large palette count cannot wrap them. The mask rows must be there even when alpha makes them
    // unused.
    const std::uint64_t end = maskOffset + maskStride * std::uint64_t(height);
    if (end > size)
        return Fail(error, "cursor bitmap is truncated");

    const unsigned char* palette = data + paletteOffset;
    const unsigned char* colours = data + colourOffset;
    const unsigned char* mask = data + maskOffset;

    // A 32-bit image whose alpha bytes are all zero is taken as having no alpha, and the mask
    // decides instead; otherwise the whole image would come out transparent. One non-zero byte is
    // enough to use the alpha.
    bool hasAlpha = false;
    if (bitCount == 32)
        for (int y = 0; y < height && !hasAlpha; ++y)
            for (int x = 0; x < width && !hasAlpha; ++x)
                hasAlpha = colours[std::uint64_t(y) * colourStride + 4 * std::uint64_t(x) + 3] != 0;

    image.m_Width = width;
    image.m_Height = height;
    image.m_Rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    for (int y = 0; y < height; ++y)
    {
        // Turns the image the right way up: at height 32, output row 0 comes from file row 31.
        const std::uint64_t fileRow = std::uint64_t(height - 1 - y);
        const unsigned char* colourRow = colours + fileRow * colourStride;
        const unsigned char* maskRow = mask + fileRow * maskStride;
        for (int x = 0; x < width; ++x)
        {
            unsigned red = 0, green = 0, blue = 0, alpha = 255;
            if (bitCount <= 8)
            {
                // Pixels are packed from the high bits down. At 4 bits, x = 5 starts at bit 20,
                // which is byte 2 with shift 0, the low half; x = 4 takes the high half of the
                // same byte.
                const unsigned bit = unsigned(x) * bitCount;
                const unsigned shift = 8 - bitCount - bit % 8;
                const unsigned index = (colourRow[bit / 8] >> shift) & ((1u << bitCount) - 1);
                // A short palette can leave an index without an entry, for example index 12 of 10
                // colours. Such a pixel keeps the black set above and reads nothing past the
                // palette.
                if (index < paletteCount)
                {
                    blue = palette[4 * index];
                    green = palette[4 * index + 1];
                    red = palette[4 * index + 2];
                }
            }
            else
            {
                const unsigned char* pixel = colourRow + std::uint64_t(x) * (bitCount / 8);
                blue = pixel[0];
                green = pixel[1];
                red = pixel[2];
                if (hasAlpha)
                    alpha = pixel[3];
            }
            // An image with alpha ignores the mask. The leftmost pixel is the highest bit: x = 10
            // tests bit 5 of byte 1.
            if (!hasAlpha && ((maskRow[x / 8] >> (7 - x % 8)) & 1))
            {
                // Where the mask is set a black pixel lets the screen through and
                // any other colour inverts it, which an RGBA image cannot: black.
                alpha = (red | green | blue) == 0 ? 0 : 255;
                red = green = blue = 0;
            }
            unsigned char* out = &image.m_Rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            out[0] = static_cast<unsigned char>(red);
            out[1] = static_cast<unsigned char>(green);
            out[2] = static_cast<unsigned char>(blue);
            out[3] = static_cast<unsigned char>(alpha);
        }
    }
    return true;
}

// Compares exactly four bytes, case included, so p must have four readable bytes and shorter ids
// carry their space, as in "seq ".
bool IsFourCC(const unsigned char* p, const char* code) { return std::memcmp(p, code, 4) == 0; }

// Where a chunk's data lies, counted from the start of the whole file and not from its list.
// m_Present tells a missing chunk from an empty one.
struct SSpan
{
    std::size_t m_Offset = 0;
    std::size_t m_Size = 0;
    bool m_Present = false;
};

// Walks the chunks between begin and end (end within the buffer); calls
// visit(id, offset of the data, data size) for each; false when a chunk runs past
// the end or visit fails.
template <typename Visit>
bool WalkChunks(const unsigned char* data, std::size_t begin, std::size_t end, std::string& error, Visit&& visit)
{
    std::size_t position = begin;
    // The subtraction is unsigned, so position must never pass end; callers start with begin at or
    // before end. Fewer than 8 bytes left cannot hold a chunk header and are ignored.
    while (end - position >= 8)
    {
        const unsigned char* id = data + position;
        const std::uint32_t chunkSize = U32(data + position + 4);
        if (chunkSize > end - position - 8)
            return Fail(error, "animated cursor chunk runs past the end");
        if (!visit(id, position + 8, std::size_t(chunkSize)))
            return false;
        // Chunks are padded to an even size; a missing last pad byte is tolerated.
        const std::size_t next = std::size_t(chunkSize) + (chunkSize & 1u);
        // Stops before position could pass end. A chunk of 5 bytes moves on by 8 + 6 = 14.
        if (next >= end - position - 8)
            break;
        position += 8 + next;
    }
    return true;
}
} // namespace

// Checks the directory, picks one entry and decodes its bitmap. The image is assigned at the very
// end, so a failure leaves the caller's image untouched and sets the error. ReadAniFile uses it
// for its frames too.
bool ReadCurFile(const unsigned char* data, std::size_t size, SCursorImage& image, std::string& error)
{
    if (data == nullptr || size < 6)
        return Fail(error, "cursor file is truncated");
    const unsigned reserved = U16(data);
    const unsigned type = U16(data + 2);
    const unsigned count = U16(data + 4);
    if (reserved != 0 || (type != 1 && type != 2))
        return Fail(error, "not a cursor file");
    // With at least one entry the loop below always finds a best, as any distance is smaller than
    // the starting maximum; best is used afterwards without a null test.
    if (count == 0)
        return Fail(error, "cursor file holds no image");
    if (std::uint64_t(count) * 16 > size - 6)
        return Fail(error, "cursor directory is truncated");

    // The image nearest to the standard cursor size, the first of equals.
    const unsigned char* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (unsigned i = 0; i < count; ++i)
    {
        const unsigned char* entry = data + 6 + 16 * std::size_t(i);
        // The size is held in one byte, in which 0 stands for 256.
        const int width = entry[0] == 0 ? 256 : entry[0];
        const int height = entry[1] == 0 ? 256 : entry[1];
        const int distance = Distance(width, 32) + Distance(height, 32);
        // Strictly less, so the earlier entry wins a tie: 16 x 16 and 48 x 48 both have distance
        // 32, while 32 x 32 has 0 and beats them.
        if (distance < bestDistance)
        {
            best = entry;
            bestDistance = distance;
        }
    }

    const std::uint32_t bytes = U32(best + 8);
    const std::uint32_t offset = U32(best + 12);
    // The size is compared with what is left after the offset, as adding the two 32-bit values
    // could wrap.
    if (offset > size || bytes > size - offset)
        return Fail(error, "cursor image lies outside the file");
    SCursorImage result;
    if (!ReadIconBitmap(data + offset, bytes, result, error))
        return false;
    // In a cursor directory (type 2) these two fields hold the hot spot; in an icon directory
    // (type 1) they mean something else, so the centre of the image is used.
    if (type == 2)
    {
        result.m_HotX = U16(best + 4);
        result.m_HotY = U16(best + 6);
    }
    else
    {
        result.m_HotX = result.m_Width / 2;
        result.m_HotY = result.m_Height / 2;
    }
    // The hot spot must lie on the image.
    if (result.m_HotX >= result.m_Width)
        result.m_HotX = result.m_Width - 1;
    if (result.m_HotY >= result.m_Height)
        result.m_HotY = result.m_Height - 1;
    image = std::move(result);
    return true;
}

// Works in two passes: the walk notes where the chunks lie, then the notes are checked and the
// frames decoded, so the chunks may come in any order. The cursor is assigned once all has
// succeeded.
bool ReadAniFile(const unsigned char* data, std::size_t size, SCursor& cursor, std::string& error)
{
    if (data == nullptr || size < 12)
        return Fail(error, "animated cursor file is truncated");
    if (!IsFourCC(data, "RIFF") || !IsFourCC(data + 8, "ACON"))
        return Fail(error, "not an animated cursor file");
    // The stated size leaves out the first 8 bytes, hence the addition, done in 64 bits so that it
    // cannot wrap. Bytes after the stated end are ignored, and an end beyond the buffer is cut to
    // the buffer.
    const std::uint64_t declaredEnd = 8 + std::uint64_t(U32(data + 4));
    if (declaredEnd < 12)
        return Fail(error, "animated cursor file has a bad size");
    const std::size_t end = declaredEnd < size ? std::size_t(declaredEnd) : size;

    bool hasHeader = false;
    std::uint32_t frameCount = 0;
    std::uint32_t stepCount = 0;
    std::uint32_t displayRate = 0;
    std::uint32_t flags = 0;
    SSpan rates;
    SSpan sequence;
    std::vector<SSpan> frames;

    // When a header, rate or sequence chunk is repeated, the last one counts, whereas frames from
    // several lists add up.
    const bool walked = WalkChunks(data, 12, end, error, [&](const unsigned char* id, std::size_t offset,
                                                             std::size_t chunkSize) {
        if (IsFourCC(id, "anih"))
        {
            if (chunkSize < 36)
                return Fail(error, "animated cursor header is truncated");
            const unsigned char* header = data + offset;
            frameCount = U32(header + 4);
            stepCount = U32(header + 8);
            displayRate = U32(header + 28);
            flags = U32(header + 32);
            hasHeader = true;
        }
        else if (IsFourCC(id, "rate"))
            rates = {offset, chunkSize, true};
        else if (IsFourCC(id, "seq "))
            sequence = {offset, chunkSize, true};
        else if (IsFourCC(id, "LIST") && chunkSize >= 4 && IsFourCC(data + offset, "fram"))
        {
            // The list's data opens with its four-byte type, so its chunks begin 4 bytes in. The
            // inner walk gets the same data pointer, which keeps the frame offsets relative to the
            // file.
            return WalkChunks(data, offset + 4, offset + chunkSize, error,
                              [&](const unsigned char* frameId, std::size_t frameOffset, std::size_t frameSize) {
                                  if (IsFourCC(frameId, "icon"))
                                  {
                                      // Checked while collecting, because the header and its frame
                                      // count may not have been read yet.
                                      if (frames.size() >= std::size_t(CURSOR_MAX_FRAMES))
                                          return Fail(error, "animated cursor has too many frames");
                                      frames.push_back({frameOffset, frameSize, true});
                                  }
                                  return true;
                              });
        }
        return true;
    });
    if (!walked)
        return false;

    if (!hasHeader)
        return Fail(error, "animated cursor has no header");
    if ((flags & 1u) == 0)
        return Fail(error, "animated cursor frames are not stored as cursors");
    if (frameCount == 0 || frameCount > std::uint32_t(CURSOR_MAX_FRAMES))
        return Fail(error, "animated cursor has a bad frame count");
    // More frames than stated are accepted; those past frameCount are not decoded.
    if (frames.size() < frameCount)
        return Fail(error, "animated cursor has fewer frames than its header says");

    SCursor result;
    // The flag and the chunk are both needed. If either is missing, the frames play once each in
    // file order and the header's step count is not used.
    const bool sequenced = (flags & 2u) != 0 && sequence.m_Present;
    if (sequenced)
    {
        if (stepCount == 0 || stepCount > std::uint32_t(CURSOR_MAX_FRAMES))
            return Fail(error, "animated cursor has a bad step count");
        if (sequence.m_Size < std::size_t(stepCount) * 4)
            return Fail(error, "animated cursor sequence is truncated");
        for (std::uint32_t step = 0; step < stepCount; ++step)
        {
            const std::uint32_t frame = U32(data + sequence.m_Offset + 4 * std::size_t(step));
            // Steps index the frames, so they may repeat: 0, 1, 2, 1 makes four steps from three
            // images. An index equal to frameCount is already out of range.
            if (frame >= frameCount)
                return Fail(error, "animated cursor sequence names a missing frame");
            result.m_Sequence.push_back(static_cast<int>(frame));
        }
    }
    else
    {
        for (std::uint32_t frame = 0; frame < frameCount; ++frame)
            result.m_Sequence.push_back(static_cast<int>(frame));
    }

    const std::size_t steps = result.m_Sequence.size();
    // There is one rate for each step, not for each frame: the four steps above need 16 bytes.
    if (rates.m_Present && rates.m_Size < steps * 4)
        return Fail(error, "animated cursor rates are truncated");
    for (std::size_t step = 0; step < steps; ++step)
    {
        // Without a rate chunk all steps share the header's rate. A value too large for an int is
        // cut to the largest int so that it does not turn negative.
        const std::uint32_t rate = rates.m_Present ? U32(data + rates.m_Offset + 4 * step) : displayRate;
        result.m_Rates.push_back(rate > std::uint32_t(std::numeric_limits<int>::max())
                                     ? std::numeric_limits<int>::max()
                                     : static_cast<int>(rate));
    }

    for (std::uint32_t frame = 0; frame < frameCount; ++frame)
    {
        SCursorImage image;
        // A frame is a complete cursor file whose inner offsets count from its own start, hence
        // the shifted pointer. One frame that cannot be read fails the whole cursor.
        if (!ReadCurFile(data + frames[frame].m_Offset, frames[frame].m_Size, image, error))
            return false;
        result.m_Frames.push_back(std::move(image));
    }
    cursor = std::move(result);
    return true;
}

// Chooses the reader by the first four bytes, not by a file name. Null or very short data falls
// through to ReadCurFile, which reports it as truncated.
bool ReadCursorFile(const unsigned char* data, std::size_t size, SCursor& cursor, std::string& error)
{
    if (data != nullptr && size >= 4 && IsFourCC(data, "RIFF"))
        return ReadAniFile(data, size, cursor, error);
    SCursorImage image;
    if (!ReadCurFile(data, size, image, error))
        return false;
    // A still cursor takes the shape of an animation with one frame, one step and rate 0, so
    // m_Sequence and m_Rates have equal lengths here as well.
    SCursor result;
    result.m_Frames.push_back(std::move(image));
    result.m_Sequence.push_back(0);
    result.m_Rates.push_back(0);
    cursor = std::move(result);
    return true;
}
