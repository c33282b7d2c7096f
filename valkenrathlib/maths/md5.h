#pragma once
// The MD5 message digest (RFC 1321) of bytes, a C library file or a stream,
// given as 32 lower-case hexadecimal digits; the lobby's passwords use it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CStream;

class MD5
{
public:
    MD5();

    // Adds bytes. After finalize it writes
    // "MD5::update:  Can't update a finalized digest!" to standard error and
    // changes nothing.
    void update(const void* bytes, std::size_t length);
    // Reads the file in blocks of 1,024 bytes to its end, adding each, and
    // then closes it. Nothing for a null file.
    void update(std::FILE* file);
    // Reads the stream's remaining characters in blocks of 1,024 bytes and
    // adds each; the stream stays open.
    void update(CStream& stream);
    void update(const std::string& text) { update(text.data(), text.size()); }

    // Pads and closes the digest; a second call writes
    // "MD5::finalize:  Already finalized this digest!" to standard error and
    // changes nothing.
    void finalize();
    bool IsFinalized() const { return m_Finalized; }

    // The 32 hexadecimal digits and a terminating zero, written into buffer
    // (room for 33 characters) or, without one, into a buffer of this thread
    // that the next call overwrites; returns the buffer written. Before
    // finalize it writes "MD5::hex_digest:  Can't get digest if you haven't
    // finalized the digest!" to standard error and returns an empty text.
    const char* hex_digest(char* buffer = nullptr) const;
    // The 16 digest bytes; all zero before finalize.
    const std::uint8_t* GetDigest() const { return m_Digest; }

    // The hexadecimal digest of a text in one call.
    static std::string HexDigestOf(const std::string& text);

private:
    void Transform(const std::uint8_t* block);

    std::uint32_t m_State[4];
    std::uint32_t m_Count[2] = {0, 0};
    std::uint8_t m_Buffer[64] = {};
    std::uint8_t m_Digest[16] = {};
    bool m_Finalized = false;
};
