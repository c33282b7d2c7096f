#pragma once
// The engine's growable block of raw bytes: network packets, saved-game
// chunks, whole data files read before lexing; with Base64 both ways for
// buffers kept as text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

class CStream;

// An allocator whose growing resize leaves the new elements as they are: a
// buffer that grows by what is written into it next pays for no zero-fill.
template <class T>
struct CUninitialisedAllocator : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        using other = CUninitialisedAllocator<U>;
    };

    CUninitialisedAllocator() = default;
    template <class U>
    CUninitialisedAllocator(const CUninitialisedAllocator<U>& other) noexcept : std::allocator<T>(other)
    {
    }

    template <class U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

using CByteVector = std::vector<std::uint8_t, CUninitialisedAllocator<std::uint8_t>>;

class CByteBuffer
{
public:
    CByteBuffer() = default;
    // Empty, with room reserved for reserve bytes.
    explicit CByteBuffer(std::size_t reserve);
    CByteBuffer(const void* data, std::size_t size);
    // A copy holds the other buffer's bytes only; the wide units and the text start empty.
    CByteBuffer(const CByteBuffer& other);
    CByteBuffer& operator=(const CByteBuffer& other);
    CByteBuffer(CByteBuffer&&) = default;
    CByteBuffer& operator=(CByteBuffer&&) = default;
    ~CByteBuffer();

    CByteVector& GetBytes() { return m_Bytes; }
    const CByteVector& GetBytes() const { return m_Bytes; }
    // The bytes as a plain vector, for owners that keep them; the buffer is left empty.
    std::vector<std::uint8_t> TakeBytes();
    std::uint8_t* GetData() { return m_Bytes.data(); }
    const std::uint8_t* GetData() const { return m_Bytes.data(); }
    std::size_t GetSize() const { return m_Bytes.size(); }
    bool IsEmpty() const { return m_Bytes.empty(); }
    // Growing leaves the new bytes unset: the caller writes them.
    void Resize(std::size_t size) { m_Bytes.resize(size); }
    void Clear() { m_Bytes.clear(); }
    void Append(const void* data, std::size_t size)
    {
        if (size != 0)
            std::memcpy(AppendUnset(size), data, size);
    }
    // Grows the buffer by size bytes left unset and answers where they start,
    // for a writer that fills them itself. Inline: writers append a few bytes
    // at a time.
    std::uint8_t* AppendUnset(std::size_t size)
    {
        const std::size_t oldSize = m_Bytes.size();
        m_Bytes.resize(oldSize + size);
        return m_Bytes.data() + oldSize;
    }

    // Carried with the buffer; a stream that reads its whole content into a
    // buffer empties them.
    std::vector<std::uint16_t>& GetWideUnits() { return m_WideUnits; }
    std::string& GetText() { return m_Text; }

    // The bytes from first up to, not including, last; last is cut to the
    // size and first to last.
    CByteBuffer GetRange(std::size_t first, std::size_t last) const;

    // Appends the stream's content: its length in bytes, read with
    // CStream::Read. On failure the buffer keeps its old content; a file's
    // short read throws CFileException as CFile::Read does.
    bool AppendStream(CStream& stream);

    // RFC 4648 alphabet with "=" padding, (n + 2) / 3 * 4 characters, no line breaks.
    std::string ToBase64() const;
    // Decodes the text and appends the bytes. Text that is not Base64 (a length
    // that is not a multiple of 4, a character outside the alphabet, a pad
    // anywhere but at the end) throws std::runtime_error and changes nothing.
    void FromBase64(const std::string& text);

private:
    CByteVector m_Bytes;
    std::vector<std::uint16_t> m_WideUnits;
    std::string m_Text;
};

// Encodes count bytes of source into output, which has room for
// (count + 2) / 3 * 4 characters; answers the characters written (no
// terminating zero). A null source or output throws std::runtime_error
// "Invalid parameter".
std::size_t Base64Encode(std::size_t count, char* output, const std::uint8_t* source);
// Decodes length characters of source into output, which has room for
// length / 4 * 3 bytes; answers the bytes that the text stands for. Throws
// std::runtime_error "Invalid parameter" for a null source or output,
// "Invalid source, size is not a multiple of 4" and "Invalid source, not
// Base64" before writing anything.
std::size_t Base64Decode(std::uint8_t* output, std::size_t length, const char* source);
