// The persistent-object protocol: the block reader and its error report.

#include "persistence/persistent.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "platform/exception.h"
#include "platform/log.h"

// Reads and writes objects as blocks of members and logs the errors found in a block together.
// ReadPersistentFile drives ReadPersistentMembers, which calls the object's Read, which in turn
// hands each key to ReadMember; nested objects come back into Read through the reader. The reader
// carries the errors through all of this: Read empties the pending list once it is logged, while
// the full record stays for the result of the whole file.
CPersistent::CPersistent() : m_KeywordToken(TOKEN_none)
{
}

CPersistent::~CPersistent() = default;

void CPersistent::Write(CWriter& writer) const
{
    writer.BeginBlock();
    WriteMembers(writer);
    writer.EndBlock();
}

void CPersistent::WriteMembers(CWriter&) const
{
}

void CPersistent::Read(CReader& reader)
{
    while (reader.NextMemberOfBlock())
    {
        if (!ReadMember(reader, reader.GetKey()))
            reader.ReportUnexpected();
    }
    // NextMemberOfBlock leaves the closing brace pushed back, so it is taken here; otherwise the
    // enclosing block would end at it.
    reader.Take();

    if (reader.GetErrorCount() == 0)
    {
        PostRead();
        return;
    }
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error: \"" << reader.GetErrorText() << "\" in file: \"" << reader.GetPath()
                                       << "\" near line: " << reader.GetLine() << std::endl;
    reader.ClearErrors();
}

bool CPersistent::ReadMember(CReader&, int)
{
    return false;
}

void CPersistent::PostRead()
{
}

void ReadPersistentMembers(CReader& reader, CPersistent& object)
{
    object.Read(reader);
    while (reader.GetLexer().GetTokenType() == TOKEN_CLOSE_BRACE)
    {
        // Recorded before the next Read, so that the base Read logs it and does not run PostRead
        // for this pass.
        reader.ReportMalformed("}");
        object.Read(reader);
    }
    if (reader.GetErrorCount() == 0)
        return;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error: \"" << reader.GetErrorText() << "\" in file: \"" << reader.GetPath()
                                       << "\"" << std::endl;
    reader.ClearErrors();
}

bool ReadPersistentFile(const std::string& path, CPersistent& object, std::vector<std::string>* problems)
{
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
        ReadPersistentMembers(reader, object);
        if (problems != nullptr)
            for (const CReader::SError& error : reader.GetAllErrors())
                problems->push_back(path + ", line " + std::to_string(error.m_Line) + ": " + error.m_Message +
                                    " token: " + error.m_Token);
        // The pending errors were cleared as they were logged, so the result comes from HasErrors
        // and not from GetErrorCount.
        return !reader.HasErrors();
    }
    catch (const CFileException& exception)
    {
        if (problems != nullptr)
            problems->push_back(path + ": " + exception.GetText());
        return false;
    }
}

bool WritePersistentFile(const std::string& path, const CPersistent& object)
{
    try
    {
        CWriter writer(path);
        // WriteMembers and not Write, because the top level of a file has no braces.
        object.WriteMembers(writer);
        return writer.Close();
    }
    catch (const CFileException&)
    {
        return false;
    }
}
