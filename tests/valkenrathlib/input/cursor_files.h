#pragma once
// Cursor files built in memory for the tests of the cursor readers and devices.

#include <cstdint>
#include <vector>

namespace cursor_files
{
using Bytes = std::vector<unsigned char>;

inline void Put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void Set32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}
inline void PutText(Bytes& b, const char* text)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(text[i]));
}

// A 3 x 2 cursor with 1-bit colour: palette 0 black, 1 white. Top row: white,
// black, white; bottom row: black, white, black. The AND mask makes the top-left
// pixel screen-inverting (white under the mask) and the bottom-left transparent.
inline Bytes MakeMonochromeDib()
{
    Bytes dib;
    Put32(dib, 40);
    Put32(dib, 3);     // width
    Put32(dib, 4);     // twice the height
    Put16(dib, 1);     // planes
    Put16(dib, 1);     // bits
    Put32(dib, 0);     // compression
    Put32(dib, 0);     // image size
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 2);     // colours used
    Put32(dib, 0);
    Put32(dib, 0x000000); // palette
    Put32(dib, 0xFFFFFF);
    // Colour rows, bottom first, 4 bytes each: 010, then 101.
    for (unsigned char row : {0x40, 0xA0})
    {
        dib.push_back(row);
        dib.insert(dib.end(), 3, 0);
    }
    // Mask rows, bottom first: 100, then 100.
    for (unsigned char row : {0x80, 0x80})
    {
        dib.push_back(row);
        dib.insert(dib.end(), 3, 0);
    }
    return dib;
}

// A 2 x 1 cursor of 32-bit pixels with alpha.
inline Bytes MakeAlphaDib()
{
    Bytes dib;
    Put32(dib, 40);
    Put32(dib, 2);
    Put32(dib, 2);
    Put16(dib, 1);
    Put16(dib, 32);
    dib.insert(dib.end(), 24, 0);
    // B, G, R, A
    for (unsigned char c : {0x30, 0x20, 0x10, 0x80, 0x03, 0x02, 0x01, 0xFF})
        dib.push_back(c);
    dib.insert(dib.end(), 4, 0); // mask row
    return dib;
}

// A cursor file holding the images, each with its directory size and hot spot.
inline Bytes MakeCur(const std::vector<Bytes>& images, const std::vector<int>& sizes, int hotX, int hotY)
{
    Bytes file;
    Put16(file, 0);
    Put16(file, 2);
    Put16(file, static_cast<unsigned>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        file.push_back(static_cast<unsigned char>(sizes[i]));
        file.push_back(static_cast<unsigned char>(sizes[i]));
        file.push_back(0);
        file.push_back(0);
        Put16(file, static_cast<unsigned>(hotX));
        Put16(file, static_cast<unsigned>(hotY));
        Put32(file, static_cast<std::uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images)
        file.insert(file.end(), image.begin(), image.end());
    return file;
}

inline void PutChunk(Bytes& b, const char* id, const Bytes& data)
{
    PutText(b, id);
    Put32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() % 2)
        b.push_back(0);
}

// An animated cursor of the given frames, sequence and rates (none when empty).
inline Bytes MakeAni(const std::vector<Bytes>& frames, const std::vector<std::uint32_t>& sequence,
              const std::vector<std::uint32_t>& rates)
{
    Bytes anih;
    Put32(anih, 36);
    Put32(anih, static_cast<std::uint32_t>(frames.size()));
    Put32(anih, static_cast<std::uint32_t>(sequence.empty() ? frames.size() : sequence.size()));
    for (int i = 0; i < 4; ++i)
        Put32(anih, 0);
    Put32(anih, 10);                           // default rate
    Put32(anih, sequence.empty() ? 1u : 3u);   // icon frames, sequenced
    Bytes body;
    PutText(body, "ACON");
    PutChunk(body, "anih", anih);
    if (!rates.empty())
    {
        Bytes r;
        for (std::uint32_t v : rates)
            Put32(r, v);
        PutChunk(body, "rate", r);
    }
    if (!sequence.empty())
    {
        Bytes s;
        for (std::uint32_t v : sequence)
            Put32(s, v);
        PutChunk(body, "seq ", s);
    }
    Bytes list;
    PutText(list, "fram");
    for (const Bytes& frame : frames)
        PutChunk(list, "icon", frame);
    PutChunk(body, "LIST", list);
    Bytes file;
    PutText(file, "RIFF");
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}
} // namespace cursor_files
