// The mouse cursors of the sample world.

#include "worldgen/cursor_writer.h"

#include <string>

namespace
{
// Assembles cursor files in memory by appending little-endian integers, four-letter tags and
// pixels to byte vectors. One drawn arrow serves every file: BuildArrowBitmap renders it in a
// colour, BuildStaticCursor puts a cursor directory in front of it, and BuildAnimatedCursor wraps
// two such complete files in a RIFF container. Sizes are written ahead of the data they count, so
// an inner part has to be finished before its wrapper is begun.
constexpr int CURSOR_SIDE = 16;

void Put16(std::vector<std::uint8_t>& bytes, unsigned value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& bytes, const char* tag)
{
    // Copies exactly four characters and no terminator, so a tag must have at least four.
    bytes.insert(bytes.end(), tag, tag + 4);
}

void PutChunk(std::vector<std::uint8_t>& bytes, const char* tag, const std::vector<std::uint8_t>& data)
{
    PutTag(bytes, tag);
    // The size leaves out the pad byte added below, as RIFF requires; the pad only keeps the next
    // chunk on an even offset.
    Put32(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (data.size() % 2 != 0)
        bytes.push_back(0);
}

// The arrow: a triangle along the left edge, pointing up-left.
bool InArrow(int x, int y) { return x <= y && x + y / 2 < CURSOR_SIDE; }

// The bitmap of one image: header, 32-bit pixels bottom row first, then the
// AND mask (all clear: the alpha decides).
std::vector<std::uint8_t> BuildArrowBitmap(std::uint32_t colour)
{
    std::vector<std::uint8_t> dib;
    Put32(dib, 40);
    Put32(dib, CURSOR_SIDE);
    // The height counts colour rows and mask rows together, hence 32 for a picture of 16 rows.
    Put32(dib, 2 * CURSOR_SIDE);
    Put16(dib, 1);
    Put16(dib, 32);
    for (int i = 0; i < 6; ++i)
        Put32(dib, 0);
    for (int row = CURSOR_SIDE - 1; row >= 0; --row)
        for (int x = 0; x < CURSOR_SIDE; ++x)
        {
            const bool inside = InArrow(x, row);
            // The outline black, the inside in the colour.
            const bool edge = inside && (x == 0 || x == row || !InArrow(x + 1, row));
            // Pixels outside the arrow get the colour too, but their alpha of 0 hides them.
            const std::uint32_t rgb = edge ? 0 : colour;
            dib.push_back(static_cast<std::uint8_t>(rgb));
            dib.push_back(static_cast<std::uint8_t>(rgb >> 8));
            dib.push_back(static_cast<std::uint8_t>(rgb >> 16));
            dib.push_back(inside ? 0xFF : 0x00);
        }
    // Mask rows of 16 bits, each padded to 4 bytes.
    dib.insert(dib.end(), static_cast<std::size_t>(CURSOR_SIDE) * 4, 0);
    return dib;
}
} // namespace

std::vector<std::uint8_t> BuildStaticCursor(std::uint32_t colour)
{
    const std::vector<std::uint8_t> image = BuildArrowBitmap(colour);
    std::vector<std::uint8_t> file;
    Put16(file, 0);
    Put16(file, 2);
    Put16(file, 1);
    file.push_back(CURSOR_SIDE);
    file.push_back(CURSOR_SIDE);
    file.push_back(0);
    file.push_back(0);
    // In a cursor's directory entry these two fields hold the hot spot; an icon would keep planes
    // and bit depth here.
    Put16(file, 0);
    Put16(file, 0);
    Put32(file, static_cast<std::uint32_t>(image.size()));
    // The image begins after the 6-byte directory and its single 16-byte entry, at offset 22.
    Put32(file, 6 + 16);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

std::vector<std::uint8_t> BuildAnimatedCursor(std::uint32_t first, std::uint32_t second)
{
    std::vector<std::uint8_t> header;
    Put32(header, 36);
    Put32(header, 2);  // frames
    Put32(header, 2);  // steps
    for (int i = 0; i < 4; ++i)
        Put32(header, 0);
    Put32(header, 15); // jiffies a step
    Put32(header, 1);  // the frames are cursors
    std::vector<std::uint8_t> frames;
    PutTag(frames, "fram");
    PutChunk(frames, "icon", BuildStaticCursor(first));
    PutChunk(frames, "icon", BuildStaticCursor(second));
    std::vector<std::uint8_t> body;
    PutTag(body, "ACON");
    PutChunk(body, "anih", header);
    PutChunk(body, "LIST", frames);
    std::vector<std::uint8_t> file;
    PutTag(file, "RIFF");
    // Counts everything after this field, "ACON" included: 4 + 44 + 2328 = 2376 bytes.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<SGeneratedFile> BuildCursorFiles()
{
    static const char* const NAMES[] = {
        "normal.cur",         "busy.ani",          "cant_move.cur",        "dragselect.ani", "selected.cur",
        "no_move.ani",        "friendly_move.ani", "attack_move.ani",      "embark.cur",     "exploration.cur",
        "deploy_valid.ani",   "deploy_not_valid.cur", "objective.cur",
    };
    std::vector<SGeneratedFile> files;
    // Thirteen names take each channel from 0xF0 down to 0x60, so no subtraction borrows from the
    // neighbouring channel.
    std::uint32_t colour = 0xF0F0F0;
    for (const char* name : NAMES)
    {
        const std::string file = name;
        // The length is tested first because size() - 4 is unsigned and would wrap for a shorter
        // name.
        const bool animated = file.size() > 4 && file.compare(file.size() - 4, 4, ".ani") == 0;
        files.push_back({"gfx/cursors/" + file,
                         animated ? BuildAnimatedCursor(colour, 0xE0B040) : BuildStaticCursor(colour)});
        // Each cursor a little darker, so that they can be told apart.
        colour -= 0x0C0C0C;
    }
    return files;
}
