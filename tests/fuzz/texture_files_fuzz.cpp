// Fuzzes the texture file readers: any bytes as a DDS or TGA file (the first
// byte's low bit picks the reader when the bytes do not start with "DDS ").
// What reads must hold every texel its size and levels name.

#include "graphics/device/texture_codecs.h"

#include <cstdlib>
#include <string>

namespace
{
void CheckTextureImage(const SImage& image)
{
    const int texel = GetFormatBytes(image.m_Format);
    if (texel == 0 || image.m_Width <= 0 || image.m_Height <= 0 || image.m_Levels.empty())
        std::abort();
    for (std::size_t level = 0; level < image.m_Levels.size(); ++level)
    {
        const int l = static_cast<int>(level);
        const std::size_t width = static_cast<std::size_t>(std::max(1, image.m_Width >> l));
        const std::size_t height = static_cast<std::size_t>(std::max(1, image.m_Height >> l));
        const std::size_t depth = image.m_Volume ? static_cast<std::size_t>(std::max(1, image.m_Depth >> l)) : 1;
        if (image.m_Levels[level].size() != width * height * depth * static_cast<std::size_t>(texel))
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SImage image;
    std::string error;
    const bool dds = size > 0 && (data[0] & 1) != 0;
    const bool read = dds || (size >= 4 && data[0] == 'D') ? CTextureCodecs::ReadImage(data, size, image, error)
                                                           : CTextureCodecs::ReadTga(data, size, image, error);
    if (read)
        CheckTextureImage(image);
    else if (!image.m_Levels.empty())
        std::abort();
    return 0;
}
