// The quad mesh record: fields in a fixed order, little-endian, each list
// behind its size in bytes (the index ranges and the wave pixels behind
// their counts).

#include "maprender/quad_mesh_record.h"

#include "map/binary_io.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace
{
// Far enough from zero that, for positions well below 1000, the sign of a stored coordinate alone
// tells the texture corner.
constexpr float TEXTURE_CORNER_SHIFT = 1000.0f;

// Copies the elements as they lie in memory, without a size in front; the caller writes that
// first. An empty list adds nothing.
template <class T>
void PutArray(std::vector<std::uint8_t>& out, const std::vector<T>& values)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.data());
    out.insert(out.end(), bytes, bytes + values.size() * sizeof(T));
}

// Reads the record front to back; every read is bounded by the bytes left.
class CRecordReader
{
public:
    // The reader keeps only the pointer, so the buffer must outlive it.
    CRecordReader(const std::uint8_t* bytes, std::size_t size) : m_Bytes(bytes), m_Size(size) {}

    bool ReadInt(std::int32_t& value)
    {
        // m_Position never passes m_Size, so the subtraction cannot wrap. A failed read moves
        // nothing and leaves the value as it was.
        if (m_Size - m_Position < 4)
            return false;
        value = MapBinary::GetInt32(m_Bytes + m_Position);
        m_Position += 4;
        return true;
    }

    // byteCount bytes of whole elements into values.
    template <class T>
    bool ReadArray(std::int64_t byteCount, std::vector<T>& values)
    {
        // A negative count is ruled out before the cast to unsigned, where it would turn into a
        // huge one. Everything is checked before the resize, so a damaged size cannot ask for more
        // memory than the record has bytes. For 12-byte border vertices a size of 30 fails, as 6
        // bytes would be left over.
        if (byteCount < 0 || byteCount % static_cast<std::int64_t>(sizeof(T)) != 0 ||
            static_cast<std::uint64_t>(byteCount) > m_Size - m_Position)
            return false;
        values.resize(static_cast<std::size_t>(byteCount) / sizeof(T));
        // An empty vector may have a null data pointer, which memcpy must not be given even for 0
        // bytes.
        if (byteCount > 0)
            std::memcpy(values.data(), m_Bytes + m_Position, static_cast<std::size_t>(byteCount));
        m_Position += static_cast<std::size_t>(byteCount);
        return true;
    }

    bool Skip(std::int64_t byteCount)
    {
        if (byteCount < 0 || static_cast<std::uint64_t>(byteCount) > m_Size - m_Position)
            return false;
        m_Position += static_cast<std::size_t>(byteCount);
        return true;
    }

    std::size_t Left() const { return m_Size - m_Position; }

private:
    const std::uint8_t* m_Bytes;
    std::size_t m_Size;
    std::size_t m_Position = 0;
};

// An empty index list passes with any vertex count, while a single index fails when there are no
// vertices.
bool IndicesBelow(const std::vector<std::uint16_t>& indices, std::size_t vertexCount)
{
    for (const std::uint16_t index : indices)
        if (index >= vertexCount)
            return false;
    return true;
}

bool Fail(std::string& reason, const char* text)
{
    reason = text;
    return false;
}
} // namespace

SStoredBorderVertex PackBorderVertex(const SBorderStripVertex& vertex)
{
    // A position of 10.5 is stored as -990 with corner 0 and as 1010 with any other corner.
    // Truncation goes towards zero, so a fraction is dropped upwards on the negative side: 10.75
    // gives -989 and 1010. The shifted value must fit into 16 bits.
    const auto fold = [](float position, float corner) {
        const float shift = corner == 0.0f ? -TEXTURE_CORNER_SHIFT : TEXTURE_CORNER_SHIFT;
        return static_cast<std::int16_t>(std::trunc(position - 0.5f + shift));
    };
    return {fold(vertex.m_X, vertex.m_U), fold(vertex.m_Y, vertex.m_V), vertex.m_CodeLow, vertex.m_CodeHigh,
            vertex.m_Colour};
}

// Whatever is already in the buffer stays in front, so records can be joined in one buffer.
// ParseQuadRecord reads the fields in this same order; a change here needs the matching one there.
std::size_t AppendQuadRecord(const SQuadMeshData& mesh, std::vector<std::uint8_t>& out)
{
    const std::size_t start = out.size();
    MapBinary::PutInt32(out, mesh.m_Quad);
    MapBinary::PutInt32(out, static_cast<std::int32_t>(mesh.m_LandVertices.size() * sizeof(SLandVertex)));
    PutArray(out, mesh.m_LandVertices);
    // Three 16-bit indices make 6 bytes per triangle, so 15 indices give 30. The parser steps over
    // this number and takes the sizes of the single ranges instead.
    MapBinary::PutInt32(out, static_cast<std::int32_t>(mesh.m_LandIndices.size() / 3 * 6));
    // The starts hold one entry more than there are provinces; an empty list counts as no
    // provinces rather than wrapping below zero.
    const std::size_t provinces = mesh.m_IndexStarts.empty() ? 0 : mesh.m_IndexStarts.size() - 1;
    MapBinary::PutInt32(out, static_cast<std::int32_t>(provinces));
    for (std::size_t p = 0; p < provinces; ++p)
    {
        const std::int32_t first = mesh.m_IndexStarts[p];
        const std::int32_t end = mesh.m_IndexStarts[p + 1];
        // Starts of 0, 6 and 15 give ranges of 12 and 18 bytes. The starts must not fall and must
        // stay within the land indices, as they are used here unchecked.
        MapBinary::PutInt32(out, (end - first) * 2);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(mesh.m_LandIndices.data() + first);
        out.insert(out.end(), bytes, bytes + (end - first) * 2);
    }
    // The size counts whole triangles but the array is written in full, so the number of indices
    // must be a multiple of 3 for the two to agree. The same holds for the coast indices.
    MapBinary::PutInt32(out, static_cast<std::int32_t>(mesh.m_BorderIndices.size() / 3 * 6));
    if (!mesh.m_BorderIndices.empty())
        PutArray(out, mesh.m_BorderIndices);
    MapBinary::PutInt32(out, static_cast<std::int32_t>(mesh.m_BorderVertices.size() * sizeof(SStoredBorderVertex)));
    PutArray(out, mesh.m_BorderVertices);
    MapBinary::PutInt32(out, static_cast<std::int32_t>(mesh.m_CoastVertices.size() * sizeof(SCoastVertex)));
    // Without coast vertices the record holds only their zero size, and no index size follows. The
    // parser takes the same branch on the same condition.
    if (!mesh.m_CoastVertices.empty())
    {
        PutArray(out, mesh.m_CoastVertices);
        MapBinary::PutInt32(out, static_cast<std::int32_t>(mesh.m_CoastIndices.size() / 3 * 6));
        PutArray(out, mesh.m_CoastIndices);
    }
    MapBinary::PutInt32(out, static_cast<std::int32_t>(mesh.m_WavePixels.size()));
    PutArray(out, mesh.m_WavePixels);
    return out.size() - start;
}

// The mesh is filled as the reading goes on, so it is complete only when true is returned.
bool ParseQuadRecord(const std::uint8_t* bytes, std::size_t size, SQuadMeshData& mesh, std::string& reason)
{
    CRecordReader reader(bytes, size);
    // A fresh mesh already has the start 0, to which the loop below adds the end of each range.
    // That restores one start per province and the total.
    mesh = SQuadMeshData{};
    std::int32_t landBytes = 0;
    std::int32_t skipped = 0;
    std::int32_t provinces = 0;
    if (!reader.ReadInt(mesh.m_Quad) || !reader.ReadInt(landBytes) || !reader.ReadArray(landBytes, mesh.m_LandVertices))
        return Fail(reason, "land vertices pass the record");
    // Each province takes at least the 4 bytes of its range size, so a larger count cannot be true
    // and is refused before the loop runs.
    if (!reader.ReadInt(skipped) || !reader.ReadInt(provinces) || provinces < 0 ||
        static_cast<std::size_t>(provinces) > reader.Left() / 4)
        return Fail(reason, "province count passes the record");
    for (std::int32_t p = 0; p < provinces; ++p)
    {
        std::int32_t rangeBytes = 0;
        std::vector<std::uint16_t> range;
        if (!reader.ReadInt(rangeBytes) || !reader.ReadArray(rangeBytes, range))
            return Fail(reason, "land index range passes the record");
        mesh.m_LandIndices.insert(mesh.m_LandIndices.end(), range.begin(), range.end());
        mesh.m_IndexStarts.push_back(static_cast<std::int32_t>(mesh.m_LandIndices.size()));
    }
    // Checked once over all ranges, since the indices count from the start of the quad's vertices
    // and not from those of their province.
    if (!IndicesBelow(mesh.m_LandIndices, mesh.m_LandVertices.size()))
        return Fail(reason, "land index names no vertex");

    std::int32_t borderIndexBytes = 0;
    std::int32_t borderVertexBytes = 0;
    if (!reader.ReadInt(borderIndexBytes) || !reader.ReadArray(borderIndexBytes, mesh.m_BorderIndices) ||
        !reader.ReadInt(borderVertexBytes))
        return Fail(reason, "border indices pass the record");
    // The bytes must still be consumed, or the coast size would be read from the middle of them.
    // Skip refuses a negative size before the remainder is taken.
    if (mesh.m_BorderIndices.empty())
    {
        // Vertices without indices draw nothing: they are passed over.
        if (!reader.Skip(borderVertexBytes) || borderVertexBytes % sizeof(SStoredBorderVertex) != 0)
            return Fail(reason, "border vertices pass the record");
    }
    else if (!reader.ReadArray(borderVertexBytes, mesh.m_BorderVertices) ||
             !IndicesBelow(mesh.m_BorderIndices, mesh.m_BorderVertices.size()))
        return Fail(reason, "border vertices pass the record or miss an index");

    std::int32_t coastVertexBytes = 0;
    if (!reader.ReadInt(coastVertexBytes) || !reader.ReadArray(coastVertexBytes, mesh.m_CoastVertices))
        return Fail(reason, "coast vertices pass the record");
    if (!mesh.m_CoastVertices.empty())
    {
        std::int32_t coastIndexBytes = 0;
        if (!reader.ReadInt(coastIndexBytes) || !reader.ReadArray(coastIndexBytes, mesh.m_CoastIndices) ||
            !IndicesBelow(mesh.m_CoastIndices, mesh.m_CoastVertices.size()))
            return Fail(reason, "coast indices pass the record or name no vertex");
    }

    std::int32_t waves = 0;
    // The count is widened before it is multiplied, so that a huge one cannot wrap to a size that
    // fits.
    if (!reader.ReadInt(waves) || waves < 0 ||
        !reader.ReadArray(static_cast<std::int64_t>(waves) * static_cast<std::int64_t>(sizeof(CWavePixel)),
                          mesh.m_WavePixels))
        return Fail(reason, "wave pixels pass the record");
    // The size passed in must be that of this one record; a remainder means that the sizes inside
    // do not agree with it.
    if (reader.Left() != 0)
        return Fail(reason, "bytes are left after the record");
    return true;
}
