// Fuzzes the bitmap reader: any bytes as an image of the map folder. What
// loads must hold every pixel its size names, and must come back unchanged
// through a save and a second load.

#include "fuzz_input.h"
#include "vfs/bitmap.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// The reader allocates a run-length image before it decodes it, so a tiny
// file may ask for the largest image allowed. Such inputs are left out here,
// where they would only make every run slow.
constexpr std::int64_t MAX_RUN_LENGTH_PIXEL_BYTES = std::int64_t{1} << 22;

bool DeclaresHugeRunLengthImage(const std::uint8_t* data, std::size_t size)
{
    if (size < 54)
        return false;
    const auto read32 = [data](std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, data + at, 4);
        return value;
    };
    const double width = static_cast<std::int32_t>(read32(18));
    const double height = static_cast<std::int32_t>(read32(22));
    const double bytes = ((data[28] | (data[29] << 8)) + 7) / 8;
    return read32(30) != 0 && std::abs(width * height) * bytes > static_cast<double>(MAX_RUN_LENGTH_PIXEL_BYTES);
}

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
    if (DeclaresHugeRunLengthImage(data, size))
        return -1;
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
