#pragma once
// What the file-format fuzz targets share: the input as a stream or as a
// reader of the data-script language, named like the file it stands for.

#include "persistence/binary_lexer.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fuzz
{
// A stream over a copy of the bytes.
inline std::unique_ptr<CMemoryStream> MakeStream(const std::uint8_t* data, std::size_t size, int mode,
                                                 const std::string& path)
{
    auto stream = std::make_unique<CMemoryStream>(new CByteBuffer(data, size), mode, true);
    stream->SetPath(path);
    return stream;
}

// A reader of the bytes in the text form of the language.
inline std::unique_ptr<CReader> MakeTextReader(const std::uint8_t* data, std::size_t size, const std::string& path)
{
    return std::make_unique<CReader>(CReader::UNNAMED_SESSION,
                                     new CTextLexer(MakeStream(data, size, CStream::TYPE_TEXT, path).release(), true));
}

inline std::unique_ptr<CReader> MakeTextReader(const std::string& text, const std::string& path)
{
    return MakeTextReader(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), path);
}

// Ends the run, saying why, when a condition does not hold.
inline void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "Failed: %s\n", what);
    std::abort();
}

// Ends the run when two texts that must be equal differ, showing both.
inline void RequireSame(const std::string& first, const std::string& second, const char* what)
{
    if (first == second)
        return;
    std::fprintf(stderr, "%s differ:\n--- first\n%s\n--- second\n%s\n", what, first.c_str(), second.c_str());
    std::abort();
}

// What a writer made in the text form.
template <class TWrite>
std::string WriteText(TWrite write)
{
    CByteBuffer buffer;
    {
        CMemoryStream stream(&buffer, CStream::TYPE_TEXT, false, true);
        CWriter writer(&stream, false);
        write(writer);
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}
// With KORVANE_FUZZ_WRITE_SEEDS naming a folder, writes the target's seeds
// there (write takes the folder's path) and ends the program; otherwise does
// nothing.
template <class TWrite>
void WriteSeedsWhenAsked(TWrite write)
{
    if (const char* folder = std::getenv("KORVANE_FUZZ_WRITE_SEEDS"))
    {
        write(std::filesystem::path(folder));
        std::exit(0);
    }
}

} // namespace fuzz
