#pragma once
// Windows bitmap (BMP) images read from and written to any stream: 1, 8, 16
// and 24 bits per pixel, plain or with 8-bit run-length encoding. Palettes are
// never read: 8-bit images come back as palette indexes. The map reads its
// images through it and the screenshot is written with it.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CStream;

class CBitmap
{
public:
    // Images larger than this many pixel bytes are refused as hostile.
    static constexpr std::int64_t MAX_PIXEL_BYTES = std::int64_t{1} << 29;
    // Either dimension above this is refused.
    static constexpr std::int32_t MAX_DIMENSION = 65536;

    CBitmap();
    virtual ~CBitmap();

    // Reads a whole image into a new pixel array. Memory row 0 is the top row
    // of the image, or with keepFileOrder the bottom row (the file's order);
    // run-length data is always decoded with memory row 0 as the top row.
    // False, with a log line, for a file that is not a bitmap this reader
    // supports or that does not hold the image its headers describe, and when
    // the stream fails to read (whether it throws or answers false); the
    // bitmap is then empty (width, height and row bytes 0, no pixels).
    // Top-down files (negative height) are refused.
    virtual bool Load(CStream& stream, bool keepFileOrder);
    // Writes the image as set by the caller: width, height, bits and bytes per
    // pixel, row bytes, pixels and top-down. 8, 16 and 24 bits are written as
    // they are (no palette, no colour masks); any other bit count as 32 bits of
    // 4 bytes per pixel. Throws CFileException when the pixel array does not
    // hold the image or a write fails.
    virtual void Save(CStream& stream);
    // Reads the headers and the pixel rows into pixels, which holds size
    // bytes; the stream stands at the start of the image (its position 0).
    // Stride -1 means the row bytes (the file row size when they are not yet
    // set); any other stride becomes the row bytes. Every byte written lies in
    // the array: an array too small for the image fails before anything is read.
    virtual bool ReadPixels(CStream& stream, std::uint8_t* pixels, std::size_t size, std::int32_t stride,
                            bool keepFileOrder);
    // Frees the pixels and loads the image again, top row first.
    virtual bool Reload(CStream& stream);

    // Sets the dimensions and depth (1, 8, 16, 24 or 32 bits) and allocates
    // zeroed pixels with rows packed (1-bit rows take (width + 7) / 8 bytes);
    // false for other depths or sizes outside the limits.
    bool Create(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);

    std::int32_t GetWidth() const { return m_Width; }
    std::int32_t GetHeight() const { return m_Height; }
    std::int32_t GetBytesPerPixel() const { return m_BytesPerPixel; }
    std::int32_t GetBitsPerPixel() const { return m_BitsPerPixel; }
    std::int32_t GetColoursUsed() const { return m_ColoursUsed; }
    std::int32_t GetRowBytes() const { return m_RowBytes; }
    std::int32_t GetFileRowSize() const { return m_FileRowSize; }
    bool IsTopDown() const { return m_TopDown; }
    std::uint8_t* GetPixels() { return m_Pixels.data(); }
    const std::uint8_t* GetPixels() const { return m_Pixels.data(); }
    std::size_t GetPixelSize() const { return m_Pixels.size(); }
    // The first byte of the pixel at (x, y) in memory order; null outside the image.
    std::uint8_t* GetPixel(std::int32_t x, std::int32_t y);

    void SetWidth(std::int32_t width) { m_Width = width; }
    void SetHeight(std::int32_t height) { m_Height = height; }
    void SetBytesPerPixel(std::int32_t bytes) { m_BytesPerPixel = bytes; }
    void SetBitsPerPixel(std::int32_t bits) { m_BitsPerPixel = bits; }
    void SetRowBytes(std::int32_t rowBytes) { m_RowBytes = rowBytes; }
    void SetPixels(std::vector<std::uint8_t> pixels) { m_Pixels = std::move(pixels); }
    // For saving: memory row 0 is the top row of the image.
    void SetTopDown(bool topDown) { m_TopDown = topDown; }

    // Bytes that one row of pixels takes in memory: (width + 7) / 8 at 1 bit
    // per pixel, else width * bytes per pixel; -1 for an unsupported depth.
    static std::int64_t GetPixelRowBytes(std::int32_t width, std::int32_t bitsPerPixel);
    // Bytes of one row in a file, padded to a multiple of 4; -1 for an unsupported depth.
    static std::int64_t GetFileRowBytes(std::int32_t width, std::int32_t bitsPerPixel);

private:
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    std::int32_t m_BytesPerPixel = 0;
    std::int32_t m_BitsPerPixel = 0;
    std::int32_t m_ColoursUsed = 0;
    std::int32_t m_RowBytes = 0;
    std::int32_t m_FileRowSize = 0;
    std::vector<std::uint8_t> m_Pixels;
    bool m_TopDown = false;
};
