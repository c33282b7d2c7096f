// The vertex-animation document, its text form and its binary cache.

#include "graphics/mesh_animation.h"

#include "graphics/value_lists.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/atomic_file.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <cstdio>
#include <cstring>

namespace
{
// Loads a vertex animation from its text file or from a binary cache beside it, and writes both
// forms. LoadMeshAnimation compares the times of the two files and tries the cache first if it is
// not older; otherwise the text is parsed through the ReadMember methods and a new cache is
// written. The binary reader and writer mirror each other field by field, so the layout can only
// change in both at once. File exceptions end here as false results.
constexpr std::int64_t MAX_CACHE_BYTES = 256 * 1024 * 1024;
// A cache with other words is refused and the text read instead, so new words retire the caches of
// an older layout.
constexpr std::uint16_t CACHE_FORMAT_WORDS[2] = {1, 4};
// Divides a frame's value count into vertices when the cache's indices are checked.
constexpr std::size_t FLOATS_PER_VERTEX = 9;

void WriteDecimal(CWriter& writer, float value)
{
    // The longest float needs 47 characters (sign, 39 digits, point, six decimals) and the zero
    // byte, so 64 hold any value. Six decimals also mean that 0.0000004 is written as 0.000000.
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    writer.WriteToken(CToken(text, TOKEN_DECIMAL));
}

template <typename T, typename Put>
void WriteValueBlock(CWriter& writer, int key, const std::vector<T>& values, Put put)
{
    // An empty list leaves out the key as well, not just the values.
    if (values.empty())
        return;
    writer.WriteMemberName(key);
    writer.WriteToken(TOKEN_OPEN_BRACE);
    for (const T& value : values)
    {
        put(value);
        // Only the text form needs a space to keep neighbouring numbers apart.
        if (!writer.IsBinary())
            writer.WriteToken(TOKEN_SPACE);
    }
    writer.WriteToken(TOKEN_CLOSE_BRACE);
    writer.WriteNewline();
}

// Reads the cache's little-endian fields; every read is checked against
// the bytes left, and the first failure sticks.
class CCacheReader
{
public:
    CCacheReader(const std::uint8_t* bytes, std::size_t length) : m_Bytes(bytes), m_Length(length) {}

    bool IsGood() const { return m_Good; }
    std::size_t Left() const { return m_Length - m_At; }

    std::uint16_t ReadU16()
    {
        if (!Need(2))
            return 0;
        // The low byte comes first: 34 12 in hex gives 0x1234.
        const auto value = static_cast<std::uint16_t>(m_Bytes[m_At] | m_Bytes[m_At + 1] << 8);
        m_At += 2;
        return value;
    }

    float ReadFloat()
    {
        if (!Need(4))
            return 0.0f;
        // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
        // be shifted into the sign bit.
        const std::uint32_t bits = static_cast<std::uint32_t>(m_Bytes[m_At]) |
                                   static_cast<std::uint32_t>(m_Bytes[m_At + 1]) << 8 |
                                   static_cast<std::uint32_t>(m_Bytes[m_At + 2]) << 16 |
                                   static_cast<std::uint32_t>(m_Bytes[m_At + 3]) << 24;
        m_At += 4;
        float value = 0.0f;
        // Copying the bits keeps the exact float and avoids reading an integer through a float
        // pointer.
        std::memcpy(&value, &bits, 4);
        return value;
    }

    // A text of the length and its zero byte.
    std::string ReadText(std::size_t length)
    {
        // The length leaves out the zero byte, so a text of 2 takes 3 bytes and the position moves
        // past all of them.
        if (!Need(length + 1))
            return {};
        std::string text(reinterpret_cast<const char*>(m_Bytes + m_At), length);
        m_At += length + 1;
        return text;
    }

    // Whether count items of the size can still be there.
    bool Fits(std::size_t count, std::size_t size)
    {
        // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 10
        // bytes left, 5 items of 2 fit and 6 do not. An earlier failure still gives false.
        if (count > Left() / size)
            m_Good = false;
        return m_Good;
    }

    void Fail() { m_Good = false; }

private:
    // The position moves only after this has agreed, so it never passes the length and Left cannot
    // wrap below zero.
    bool Need(std::size_t count)
    {
        if (!m_Good || Left() < count)
            m_Good = false;
        return m_Good;
    }

    const std::uint8_t* m_Bytes;
    std::size_t m_Length;
    std::size_t m_At = 0;
    bool m_Good = true;
};

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutFloat(std::vector<std::uint8_t>& out, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    // Lowest byte first, as ReadFloat expects: 1.0 (0x3F800000) becomes 00 00 80 3F.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift & 0xFF));
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text)
{
    // The length field has 16 bits, so a longer text is cut to 65535 bytes; length and copied
    // bytes use the same cut value and stay in step.
    const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF);
    PutU16(out, static_cast<std::uint16_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    out.push_back(0);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    const std::int64_t length = CVirtualFileSystem::GetFileLength(path);
    // A negative length or one above 256 MiB is refused before memory is taken for it.
    if (length < 0 || length > MAX_CACHE_BYTES)
        return false;
    bytes.resize(static_cast<std::size_t>(length));
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        // An empty file counts as read; the parser then turns it down for its length.
        if (!bytes.empty())
            file.Read(bytes.data(), bytes.size());
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}

bool WriteCacheFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    try
    {
        CAtomicFile file(CStream::TYPE_BINARY, path);
        file.Write(bytes.data(), bytes.size());
        // Commit is reached only when Write has not thrown, so a failed write is never committed.
        file.Commit();
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}

} // namespace

bool CMeshAnimationFrame::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_locatorname: reader.ReadString(m_LocatorName); return true;
    case TOKEN_indices: ReadIndexList(reader, m_Indices); return true;
    case TOKEN_noOfTriangles: reader.ReadInt(m_NoOfTriangles); return true;
    case TOKEN_noOfVertices: reader.ReadInt(m_NoOfVertices); return true;
    case TOKEN_vertices: ReadFloatList(reader, m_Vertices); return true;
    case TOKEN_stance: reader.ReadInt(m_Stance); return true;
    case TOKEN_locatormatrix:
    {
        std::vector<float> values;
        ReadFloatList(reader, values);
        // A matrix of fewer than sixteen values is passed over.
        if (values.size() < 16)
            reader.ReportMalformed();
        else
        {
            SMatrix matrix;
            // The text lists the matrix row by row: value 6 goes to row 1, column 2. Values after
            // the sixteenth are ignored.
            for (int i = 0; i < 16; ++i)
                matrix.m[i / 4][i % 4] = values[static_cast<std::size_t>(i)];
            // The matrix is filed under the name read last, so locatorname has to come before its
            // locatormatrix; a repeated name replaces the earlier matrix.
            m_Locators[m_LocatorName] = matrix;
        }
        return true;
    }
    // A nested block of this key fills the same frame, as if its members stood directly in it.
    case TOKEN_qvxa: reader.ReadBlock(*this); return true;
    default: return false;
    }
}

void CMeshAnimationFrame::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_noOfTriangles, m_NoOfTriangles);
    writer.WriteInt(TOKEN_noOfVertices, m_NoOfVertices);
    writer.WriteInt(TOKEN_stance, m_Stance);
    WriteValueBlock(writer, TOKEN_indices, m_Indices, [&writer](std::uint16_t value) {
        writer.WriteToken(CToken(std::to_string(value), TOKEN_NUMBER));
    });
    WriteValueBlock(writer, TOKEN_vertices, m_Vertices, [&writer](float value) { WriteDecimal(writer, value); });
}

bool CMeshAnimation::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_speed: reader.ReadFloat(m_Speed); return true;
    case TOKEN_version: reader.ReadFloat(m_Version); return true;
    case TOKEN_versionName: reader.ReadString(m_VersionName); return true;
    case TOKEN_frames: reader.ReadInt(m_FrameCount); return true;
    case TOKEN_stance: reader.ReadString(m_Stance); return true;
    case TOKEN_EffectStartFrame: reader.ReadUShort(m_EffectStartFrame); return true;
    case TOKEN_frame:
        // The frame is appended first and then filled in place, so the list keeps the order of the
        // file.
        m_Frames.push_back(std::make_unique<CMeshAnimationFrame>());
        reader.ReadBlock(*m_Frames.back());
        return true;
    case TOKEN_textureFile: reader.ReadString(m_TextureFile); return true;
    default: return false;
    }
}

void CMeshAnimation::WriteMembers(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_version);
    WriteDecimal(writer, m_Version);
    writer.WriteNewline();
    writer.WriteStringMember(TOKEN_versionName, m_VersionName);
    writer.WriteInt(TOKEN_frames, m_FrameCount);
    writer.WriteStringMember(TOKEN_textureFile, m_TextureFile);
    for (const auto& frame : m_Frames)
        writer.WriteObjectMember(TOKEN_frame, *frame);
}

void CMeshAnimation::Clear()
{
    // Reading text appends frames, so frames left from an earlier load would stay in front of the
    // new ones.
    m_Frames.clear();
    m_EffectStartFrame = 0;
}

// Everything is parsed into locals and handed over only after the last check, so a false result
// leaves the document untouched.
bool ReadMeshAnimationBinary(CMeshAnimation& document, const std::uint8_t* bytes, std::size_t length)
{
    CCacheReader in(bytes, length);
    // The length is tested first, so memcmp never looks at fewer than 6 bytes; 10 covers the magic
    // and the two format words.
    if (length < 10 || std::memcmp(bytes, MESH_ANIMATION_CACHE_MAGIC, 6) != 0)
        return false;
    // Steps over the magic just compared: five characters and a zero byte, 6 in all.
    in.ReadText(5);
    if (in.ReadU16() != CACHE_FORMAT_WORDS[0] || in.ReadU16() != CACHE_FORMAT_WORDS[1])
        return false;

    const std::uint16_t frameCount = in.ReadU16();
    const std::uint16_t indexCount = in.ReadU16();
    const std::uint16_t triangles = in.ReadU16();
    const float speed = in.ReadFloat();
    const std::uint16_t effectStartFrame = in.ReadU16();
    const std::uint16_t textureLength = in.ReadU16();
    std::string textureFile = in.ReadText(textureLength);

    std::vector<std::uint16_t> indices;
    // Once Fits has agreed, all the indices are known to be there, so the loop needs no check of
    // its own.
    if (in.Fits(indexCount, 2))
        for (std::uint16_t i = 0; i < indexCount; ++i)
            indices.push_back(in.ReadU16());
    const std::uint16_t nameCount = in.ReadU16();
    std::vector<std::string> names;
    // A name takes at least 3 bytes, two of length and the zero byte. Names vary in size, so each
    // step checks again.
    if (in.Fits(nameCount, 3))
        for (std::uint16_t i = 0; i < nameCount && in.IsGood(); ++i)
            names.push_back(in.ReadText(in.ReadU16()));

    std::vector<std::unique_ptr<CMeshAnimationFrame>> frames;
    // The smallest frame is 4 bytes: a locator count and a value count, both zero.
    if (in.Fits(frameCount, 4))
        for (std::uint16_t f = 0; f < frameCount && in.IsGood(); ++f)
        {
            auto frame = std::make_unique<CMeshAnimationFrame>();
            const std::uint16_t locatorCount = in.ReadU16();
            // Matrices carry no names of their own; matrix k takes name k, so a frame cannot have
            // more matrices than there are names. One matrix is 16 floats, 64 bytes.
            if (locatorCount > names.size() || !in.Fits(locatorCount, 64))
                in.Fail();
            for (std::uint16_t k = 0; k < locatorCount && in.IsGood(); ++k)
            {
                SMatrix matrix;
                for (int j = 0; j < 16; ++j)
                    matrix.m[j % 4][j / 4] = in.ReadFloat();
                frame->m_Locators[names[k]] = matrix;
            }
            const std::uint16_t valueCount = in.ReadU16();
            // Each frame must have as many values as the first, which lets the index check below
            // look at the first frame alone.
            if (!frames.empty() && valueCount != frames.front()->m_Vertices.size())
                in.Fail();
            if (in.Fits(valueCount, 4))
                for (std::uint16_t v = 0; v < valueCount; ++v)
                    frame->m_Vertices.push_back(in.ReadFloat());
            // The cache holds one index list and one triangle count, and each frame gets its own
            // copy.
            frame->m_Indices = indices;
            frame->m_NoOfTriangles = triangles;
            frames.push_back(std::move(frame));
        }
    if (!in.IsGood())
        return false;
    // 27 values make 3 vertices, so index 3 is refused. Without frames there are no vertices, and
    // any index fails.
    const std::size_t vertexCount = frames.empty() ? 0 : frames.front()->m_Vertices.size() / FLOATS_PER_VERTEX;
    for (std::uint16_t index : indices)
        if (index >= vertexCount)
            return false;

    document.m_Speed = speed;
    document.m_EffectStartFrame = effectStartFrame;
    document.m_TextureFile = std::move(textureFile);
    document.m_Frames = std::move(frames);
    return true;
}

bool ReadMeshAnimationBinary(CMeshAnimation& document, const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    return ReadWholeFile(path, bytes) && ReadMeshAnimationBinary(document, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> WriteMeshAnimationBinary(const CMeshAnimation& document)
{
    std::vector<std::uint8_t> out(MESH_ANIMATION_CACHE_MAGIC, MESH_ANIMATION_CACHE_MAGIC + 6);
    PutU16(out, CACHE_FORMAT_WORDS[0]);
    PutU16(out, CACHE_FORMAT_WORDS[1]);
    // Indices, triangle count and locator names are written once, taken from the first frame;
    // without frames they are written as zero counts.
    const CMeshAnimationFrame* first = document.m_Frames.empty() ? nullptr : document.m_Frames.front().get();
    const std::size_t indexCount = first == nullptr ? 0 : std::min<std::size_t>(first->m_Indices.size(), 0xFFFF);
    PutU16(out, static_cast<std::uint16_t>(std::min<std::size_t>(document.m_Frames.size(), 0xFFFF)));
    PutU16(out, static_cast<std::uint16_t>(indexCount));
    PutU16(out, static_cast<std::uint16_t>(first == nullptr ? 0 : first->m_NoOfTriangles));
    PutFloat(out, document.m_Speed);
    PutU16(out, document.m_EffectStartFrame);
    PutText(out, document.m_TextureFile);
    for (std::size_t i = 0; i < indexCount; ++i)
        PutU16(out, first->m_Indices[i]);
    PutU16(out, static_cast<std::uint16_t>(first == nullptr ? 0 : first->m_Locators.size()));
    if (first != nullptr)
        for (const auto& [name, matrix] : first->m_Locators)
            PutText(out, name);
    // The loop stops at the same 65535 as the frame count written above, so the count matches the
    // frames that follow.
    for (std::size_t f = 0; f < document.m_Frames.size() && f < 0xFFFF; ++f)
    {
        const CMeshAnimationFrame& frame = *document.m_Frames[f];
        PutU16(out, static_cast<std::uint16_t>(frame.m_Locators.size()));
        for (const auto& [name, matrix] : frame.m_Locators)
            for (int j = 0; j < 16; ++j)
                PutFloat(out, matrix.m[j % 4][j / 4]);
        const std::size_t valueCount = std::min<std::size_t>(frame.m_Vertices.size(), 0xFFFF);
        PutU16(out, static_cast<std::uint16_t>(valueCount));
        for (std::size_t v = 0; v < valueCount; ++v)
            PutFloat(out, frame.m_Vertices[v]);
    }
    return out;
}

bool ReadMeshAnimationText(CMeshAnimation& document, const std::string& path)
{
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
        // The document is the block of the file's first member; a file without a member, or with a
        // plain value there, is refused.
        if (!reader.NextMember() || !reader.IsValueBlock())
            return false;
        document.Read(reader);
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}

// The letter is added after the extension: "walk.txt" gets the cache "walk.txtb".
std::string GetMeshAnimationCachePath(const std::string& path) { return path + "b"; }

bool LoadMeshAnimation(CMeshAnimation& document, const std::string& path)
{
    std::string normalised;
    if (!CVirtualFileSystem::NormalisePath(path, normalised))
        return false;
    const std::string cachePath = GetMeshAnimationCachePath(normalised);
    const std::int64_t textTime = CVirtualFileSystem::GetModificationTime(normalised);
    const std::int64_t cacheTime = CVirtualFileSystem::GetModificationTime(cachePath);
    // Equal times favour the cache: text at 100 and cache at 100 use it, cache at 99 does not. A
    // cache that fails its checks falls through to the text.
    if (cacheTime >= 0 && cacheTime >= textTime && ReadMeshAnimationBinary(document, cachePath))
        return true;
    document.Clear();
    if (!ReadMeshAnimationText(document, normalised))
        return false;
    // The document is already complete here, so a cache that cannot be written is only logged and
    // the load still succeeds.
    if (!WriteCacheFile(cachePath, WriteMeshAnimationBinary(document)))
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Cannot write the animation cache: " << cachePath << std::endl;
    return true;
}
