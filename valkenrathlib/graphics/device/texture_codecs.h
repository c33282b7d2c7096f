#pragma once
// Texture files: the DDS reader (uncompressed formats and DXT1/3/5, mip
// chains, volumes) and the TGA reader (8, 16, 24 and 32 bits, plain or
// run-length, either origin), the DDS writer (A8R8G8B8 and L8), and the PNG
// and BMP writers of screenshots. Every size, count and run in a file is
// checked against the file's length: a file that does not hold what its
// header says is refused, never read past its end.

#include "graphics/device/device_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CBaseTexture;
class CDevice;

// A decoded picture: every level packed, rows top first, texels of the format.
struct SImage
{
    EFormat m_Format = FMT_UNKNOWN;
    // The format of the file itself (DXT files decode to A8R8G8B8).
    EFormat m_FileFormat = FMT_UNKNOWN;
    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 1;
    bool m_Volume = false;
    std::vector<std::vector<std::uint8_t>> m_Levels;
};

// What the file says of itself, as the texture loaders report it.
struct SImageInfo
{
    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 1;
    int m_MipLevels = 1;
    EFormat m_Format = FMT_UNKNOWN;
    bool m_Volume = false;
};

class CTextureCodecs
{
public:
    // The largest edge a file may state.
    static constexpr int MAX_EDGE = 16384;
    static constexpr int MAX_DEPTH = 2048;

    // False with the reason in error for a file that is not one of them or
    // does not hold what its header says.
    static bool ReadDds(const std::uint8_t* data, std::size_t size, SImage& image, std::string& error);
    static bool ReadTga(const std::uint8_t* data, std::size_t size, SImage& image, std::string& error);
    // By the first bytes: "DDS " is DDS, anything else is tried as TGA.
    static bool ReadImage(const std::uint8_t* data, std::size_t size, SImage& image, std::string& error);

    // The top level of a 2-D picture of A8R8G8B8 or L8 texels as a DDS file;
    // empty for any other format.
    static std::vector<std::uint8_t> WriteDds(const SImage& image);
    // An A8R8G8B8 picture as a DDS file of DXT1, DXT3 or DXT5 blocks (one
    // colour a block, the alpha kept as the format can); empty otherwise.
    static std::vector<std::uint8_t> WriteDxtDds(const SImage& image, EFormat format);
    // 8-bit B, G, R, A texels, top row first, as a PNG (colour with alpha) or
    // a 24-bit BMP file.
    static std::vector<std::uint8_t> WritePng(const std::uint8_t* bgra, int width, int height);
    static std::vector<std::uint8_t> WriteBmp(const std::uint8_t* bgra, int width, int height);
    // The PNG's pixels back (for the tests' golden pictures): colour with
    // alpha, 8 bits, not interlaced; false for any other.
    static bool ReadPng(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& bgra, int& width,
                        int& height);
};

// How a texture is made from a file in memory.
struct STextureLoadOptions
{
    // Round each edge up to a power of two and pad with transparent black.
    bool m_PadToPowerOfTwo = true;
    // Make a volume texture (the file must hold one, or a 2-D picture as one slice).
    bool m_Volume = false;
    // Keep the file's own mip chain; otherwise one level.
    bool m_MipsFromFile = true;
    EPool m_Pool = POOL_MANAGED;
};

// Reads the picture and makes a texture of it: DEVICE_OK with the texture in
// out and the file's own description in info, DEVICE_INVALID_DATA for a file
// that is no picture (error holds why).
int CreateTextureFromFileInMemoryEx(CDevice& device, const void* data, std::size_t size,
                                    const STextureLoadOptions& options, CBaseTexture*& out, SImageInfo* info,
                                    std::string* error = nullptr);
