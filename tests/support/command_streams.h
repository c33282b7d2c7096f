#pragma once
// Commands written to memory and read back, in the text and the binary form,
// for the tests of commands and sessions.

#include "net/command.h"
#include "persistence/binary_lexer.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <memory>
#include <string>

// The command as its type keyword and its block, in the stream's form.
inline std::string WriteCommandBytes(const CCommand& command, int form)
{
    CByteBuffer buffer;
    {
        CWriter writer(new CMemoryStream(&buffer, form, false, true), true);
        writer.WriteObjectMember(command.GetType(), command);
        writer.Close();
    }
    return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
}

inline std::string WriteCommandText(const CCommand& command)
{
    return WriteCommandBytes(command, CStream::TYPE_TEXT);
}

inline std::string WriteCommandBinary(const CCommand& command)
{
    return WriteCommandBytes(command, CStream::TYPE_BINARY);
}

// A reader over the bytes in the form, named name.
inline std::unique_ptr<CReader> MakeCommandReader(const std::string& bytes, int form, const std::string& name)
{
    auto* buffer = new CByteBuffer(bytes.data(), bytes.size());
    auto* stream = new CMemoryStream(buffer, form, true);
    CLexer* lexer = nullptr;
    if (form == CStream::TYPE_BINARY)
        lexer = new CBinaryLexer(stream, true);
    else
        lexer = new CTextLexer(stream, true);
    return std::make_unique<CReader>(name, lexer);
}

// The first command of the bytes, re-made through CreateCommand; null when
// its token has no prototype.
inline std::unique_ptr<CCommand> ReadCommandBytes(const std::string& bytes, int form, const std::string& name = "test")
{
    const std::unique_ptr<CReader> reader = MakeCommandReader(bytes, form, name);
    if (!reader->NextMember())
        return nullptr;
    std::unique_ptr<CCommand> command = CreateCommand(*reader, reader->GetKey());
    if (command)
        reader->ReadBlock(*command);
    return command;
}
