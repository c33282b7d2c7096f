#pragma once
// Reading semicolon-separated tables field by field (the map's adjacency
// table). A newline ends a line; a carriage return before it stays in the
// last field.

#include <cstdint>
#include <memory>
#include <string>

class CStream;

class CCsvReader
{
public:
    // The reader owns the stream; a null stream reads as empty.
    explicit CCsvReader(std::unique_ptr<CStream> stream);
    virtual ~CCsvReader();
    CCsvReader(const CCsvReader&) = delete;
    CCsvReader& operator=(const CCsvReader&) = delete;

    // Reads up to and including the next newline; false when the input ends first.
    bool SkipLine();
    // Reads the characters up to the next semicolon or newline, which is
    // consumed and not stored; false when the input ends first (the text then
    // holds what was read).
    bool ReadField(std::string& text);
    // Reads a field and converts its leading decimal number (white space
    // skipped, optional sign, digits up to the first other character, 0 when
    // there are none, held to the 32-bit range); false, value unchanged, when
    // the field ended the input.
    bool ReadInt(std::int32_t& value);

    CStream* GetStream() const { return m_Stream.get(); }

    // The C library's decimal reading, in the C locale and without overflow.
    static std::int32_t ParseInt(const std::string& text);

private:
    std::unique_ptr<CStream> m_Stream;
};
