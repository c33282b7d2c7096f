// Fuzzes the cursor readers: any bytes as a .cur or .ani file of the
// interface folder. What is read must hold the pixels its sizes name, and
// every step of an animation must show a frame that exists.

#include "input/cursor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void CheckImage(const SCursorImage& image)
{
    if (image.m_Width < 1 || image.m_Height < 1 || image.m_Width > CURSOR_MAX_SIZE ||
        image.m_Height > CURSOR_MAX_SIZE ||
        image.m_Rgba.size() != static_cast<std::size_t>(image.m_Width) * static_cast<std::size_t>(image.m_Height) * 4)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    SCursorImage image;
    if (ReadCurFile(data, size, image, error))
        CheckImage(image);

    SCursor cursor;
    if (ReadCursorFile(data, size, cursor, error))
    {
        if (cursor.m_Frames.empty() || cursor.m_Frames.size() > CURSOR_MAX_FRAMES ||
            cursor.m_Sequence.size() != cursor.m_Rates.size() || cursor.m_Sequence.empty())
            std::abort();
        for (const SCursorImage& frame : cursor.m_Frames)
            CheckImage(frame);
        for (const int step : cursor.m_Sequence)
            if (step < 0 || static_cast<std::size_t>(step) >= cursor.m_Frames.size())
                std::abort();
    }
    return 0;
}
