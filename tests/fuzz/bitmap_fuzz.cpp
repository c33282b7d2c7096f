// Fuzzes the bitmap reader: any bytes as an image of the map folder. What
// loads must hold every pixel its size names, and must come back unchanged
// through a save and a second load.

#include "fuzz_input.h"
#include "vfs/bitmap.h"

#include <cstdlib>
#include <cstring>

namespace
{
void CheckRoundTrip(CBitmap& bitmap)
{
    const std::int32_t bits = bitmap.GetBitsPerPixel();
    if (bits != 8 && bits != 16 && bits != 24)
        return;
    CByteBuffer saved;
    {
        CMemoryStream out(&saved, CStream::TYPE_BINARY, false, true);
        bitmap.SetTopDown(true);
        bitmap.Save(out);
    }
    CMemoryStream in(&saved, CStream::TYPE_BINARY, false);
    CBitmap again;
    if (!again.Load(in, false) || again.GetWidth() != bitmap.GetWidth() || again.GetHeight() != bitmap.GetHeight() ||
        again.GetBitsPerPixel() != bits)
        std::abort();
    const std::size_t rowBytes = static_cast<std::size_t>(CBitmap::GetPixelRowBytes(bitmap.GetWidth(), bits));
    for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y)
        if (std::memcmp(bitmap.GetPixel(0, y), again.GetPixel(0, y), rowBytes) != 0)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto stream = fuzz::MakeStream(data, size, CStream::TYPE_BINARY, "map/fuzz.bmp");
    CBitmap bitmap;
    const bool keepFileOrder = size > 0 && (data[size - 1] & 1) != 0;
    if (!bitmap.Load(*stream, keepFileOrder))
    {
        if (bitmap.GetWidth() != 0 || bitmap.GetHeight() != 0 || bitmap.GetPixelSize() != 0)
            std::abort();
        return 0;
    }
    const std::int64_t rowBytes = CBitmap::GetPixelRowBytes(bitmap.GetWidth(), bitmap.GetBitsPerPixel());
    if (rowBytes < 0 || static_cast<std::int64_t>(bitmap.GetPixelSize()) < rowBytes * bitmap.GetHeight())
        std::abort();
    // Every row is read: ASan sees any that lies outside the pixels.
    unsigned sum = 0;
    for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y)
        for (std::int64_t x = 0; x < rowBytes; ++x)
            sum += bitmap.GetPixel(0, y)[x];
    if (!keepFileOrder)
        CheckRoundTrip(bitmap);
    return static_cast<int>(sum & 0);
}
