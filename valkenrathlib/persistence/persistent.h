#pragma once
// The persistent-object protocol: every object that is read from or written to
// the data-script language is a block of members. Reading hands each member's
// key, as a keyword id, to ReadMember; writing calls WriteMembers inside the
// block's braces, with the same keys in the same order:
//
//     bool CBuilding::ReadMember(CReader& reader, int token)
//     {
//         switch (token)
//         {
//         case TOKEN_cost:      reader.ReadFixedPoint(m_Cost); return true;
//         case TOKEN_max_level: reader.ReadInt(m_MaxLevel);    return true;
//         default:              return false;  // reported as unexpected, value skipped
//         }
//     }
//
//     void CBuilding::WriteMembers(CWriter& writer) const
//     {
//         writer.WriteFixedPoint(m_Cost, TOKEN_cost);
//         writer.WriteInt(TOKEN_max_level, m_MaxLevel);
//     }
//
// A member that is itself an object reads its block with reader.ReadBlock(m_Member)
// and is written with writer.WriteObjectMember(TOKEN_key, m_Member).

#include <string>
#include <vector>

class CReader;
class CWriter;

class CPersistent
{
public:
    CPersistent();
    CPersistent(const CPersistent&) = default;
    CPersistent& operator=(const CPersistent&) = default;
    virtual ~CPersistent();

    // Writes the object as a block: "{", the members, "}".
    virtual void Write(CWriter& writer) const;
    // Writes the members, each as key = value. The base writes nothing.
    virtual void WriteMembers(CWriter& writer) const;
    // Reads members until the block's "}" or the end of the input. When no
    // error was collected, runs PostRead; otherwise writes the collected errors
    // to the log in one line with the file and the line, and clears them.
    virtual void Read(CReader& reader);
    // Reads one member whose key is the id; the reader holds the key, "=" and
    // the first token of the value ("{" for a block). Answers false for a key
    // the class does not know: Read then reports it as unexpected and skips
    // its value. The base knows no key.
    virtual bool ReadMember(CReader& reader, int token);
    // Runs after a block was read without errors.
    virtual void PostRead();

    int GetKeywordToken() const { return m_KeywordToken; }
    void SetKeywordToken(int token) { m_KeywordToken = token; }

private:
    int m_KeywordToken;
};

// Reads the members of a whole file into the object with its Read: the top
// level has no braces, so a "}" there closes no block. It is reported and
// reading goes on with the members after it. Errors not yet logged are logged.
void ReadPersistentMembers(CReader& reader, CPersistent& object);
// Reads a whole data file of the virtual file system into the object: a text
// lexer over the path, a reader named UNNAMED_SESSION, ReadPersistentMembers.
// False when the file could not be opened (the file system logs why) or when
// any error was reported while reading (each block logs its own). Every
// problem goes into problems when given, as "<file>, line <n>: <message>
// token: <token>".
bool ReadPersistentFile(const std::string& path, CPersistent& object, std::vector<std::string>* problems = nullptr);
// Writes the object's members (no enclosing braces) to a file of the write
// folder, through a temporary file renamed over the old one. False, leaving
// the old file as it was, when the file could not be written.
bool WritePersistentFile(const std::string& path, const CPersistent& object);
