// A texture of the device made from an image file in memory.

#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Each level halves the edge and rounds down, but never below 1, so an edge of 5 runs 5, 2, 1, 1.
// The copy loop's offsets into the packed levels depend on this rounding.
int CodecLevelEdge(int edge, int level) { return std::max(1, edge >> level); }

// Gives the smallest power of two not below the edge: 100 becomes 128, 64 stays 64, and 0 gives 1.
// An edge above 2^30 would overflow the shift, and MAX_EDGE is far below that.
int CodecPowerOfTwo(int edge)
{
    int power = 1;
    while (power < edge)
        power <<= 1;
    return power;
}
} // namespace

// Decodes the file first, then creates the texture at the padded size and copies the texels in row
// by row. On every failure out stays null, and error, if given, receives the reason.
int CreateTextureFromFileInMemoryEx(CDevice& device, const void* data, std::size_t size,
                                    const STextureLoadOptions& options, CBaseTexture*& out, SImageInfo* info,
                                    std::string* error)
{
    out = nullptr;
    SImage image;
    std::string reason;
    if (!CTextureCodecs::ReadImage(static_cast<const std::uint8_t*>(data), size, image, reason))
    {
        if (error)
            *error = reason;
        return DEVICE_INVALID_DATA;
    }
    // Filled from the decoded picture before any padding and before the texture exists, so the
    // caller has the file's own size and format even when creation fails.
    if (info)
        *info = {image.m_Width, image.m_Height, image.m_Depth, static_cast<int>(image.m_Levels.size()),
                 image.m_FileFormat, image.m_Volume};
    const int levels = options.m_MipsFromFile ? static_cast<int>(image.m_Levels.size()) : 1;
    const int width = options.m_PadToPowerOfTwo ? CodecPowerOfTwo(image.m_Width) : image.m_Width;
    const int height = options.m_PadToPowerOfTwo ? CodecPowerOfTwo(image.m_Height) : image.m_Height;
    const int depth = options.m_PadToPowerOfTwo ? CodecPowerOfTwo(image.m_Depth) : image.m_Depth;
    CBaseTexture* texture = nullptr;
    const int result = options.m_Volume
                           ? device.CreateVolumeTexture(width, height, depth, levels, 0, image.m_Format,
                                                        options.m_Pool, texture)
                           : device.CreateTexture(width, height, levels, 0, image.m_Format, options.m_Pool, texture);
    if (result != DEVICE_OK)
    {
        if (error)
            *error = GetDeviceResultText(result);
        return result;
    }
    const int texel = GetFormatBytes(image.m_Format);
    for (int level = 0; level < levels; ++level)
    {
        // Source sizes come from the picture and target sizes from the texture. They differ once
        // an edge has been padded, so the two are kept apart throughout the copy.
        const int sw = CodecLevelEdge(image.m_Width, level);
        const int sh = CodecLevelEdge(image.m_Height, level);
        const int sd = image.m_Volume ? CodecLevelEdge(image.m_Depth, level) : 1;
        SSurfaceDesc desc;
        texture->GetLevelDesc(level, desc);
        std::vector<std::uint8_t>& target = texture->GetLevelData(level);
        const std::vector<std::uint8_t>& source = image.m_Levels[static_cast<std::size_t>(level)];
        // A 2-D texture takes the first slice of a volume file.
        const int slices = std::min(sd, desc.m_Depth);
        for (int slice = 0; slice < slices; ++slice)
            for (int row = 0; row < std::min(sh, desc.m_Height); ++row)
            {
                // Rows cannot be copied as one block because the strides differ. With 4-byte
                // texels and a width of 3 padded to 4, row 1 is read from byte 12 and written at
                // byte 16.
                const std::size_t from = ((static_cast<std::size_t>(slice) * sh + row) * sw) * texel;
                const std::size_t to =
                    ((static_cast<std::size_t>(slice) * desc.m_Height + row) * desc.m_Width) * texel;
                std::memcpy(&target[to], &source[from], static_cast<std::size_t>(std::min(sw, desc.m_Width)) * texel);
            }
    }
    texture->SetFileFormat(image.m_FileFormat);
    texture->m_Dirty = true;
    out = texture;
    return DEVICE_OK;
}
