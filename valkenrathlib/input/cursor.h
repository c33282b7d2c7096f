#pragma once
// Readers of the cursor files: static cursors (.cur, the icon directory with
// device-independent bitmaps and their AND masks) and animated cursors (.ani, a
// RIFF "ACON" file whose frames are such cursors). Both read a byte buffer and
// give RGBA images; every size, offset and count of the file is checked, so a
// damaged or hostile file gives an error, never a read outside the buffer.

#include <cstddef>
#include <string>
#include <vector>

// One cursor image: rows top first, four bytes a pixel (red, green, blue, alpha).
struct SCursorImage
{
    int m_Width = 0;
    int m_Height = 0;
    int m_HotX = 0;
    int m_HotY = 0;
    std::vector<unsigned char> m_Rgba;
};

// A cursor: its frames and the steps in which they are shown, each step a frame
// index and a duration in jiffies (1/60 s). A static cursor has one frame and one
// step.
struct SCursor
{
    std::vector<SCursorImage> m_Frames;
    std::vector<int> m_Sequence;
    std::vector<int> m_Rates;

    bool IsAnimated() const { return m_Sequence.size() > 1; }
};

// The largest width and height of a cursor image, and the most frames and steps
// of an animated cursor.
constexpr int CURSOR_MAX_SIZE = 256;
constexpr int CURSOR_MAX_FRAMES = 1024;

// A .cur (or .ico) file: the image whose size is nearest to 32 x 32 (the first of
// equals). Pixels whose AND-mask bit is set are transparent where the colour is
// black and opaque black otherwise (the screen-inverting pixels of monochrome
// cursors); 32-bit images use their own alpha unless it is zero throughout.
bool ReadCurFile(const unsigned char* data, std::size_t size, SCursorImage& image, std::string& error);

// A .ani file. Frames must be stored as cursors (the icon flag of "anih").
bool ReadAniFile(const unsigned char* data, std::size_t size, SCursor& cursor, std::string& error);

// Either form, told apart by the content ("RIFF" starts an animated cursor).
bool ReadCursorFile(const unsigned char* data, std::size_t size, SCursor& cursor, std::string& error);
