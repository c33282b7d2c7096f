#pragma once
// The version record by which copies of the game that play together compare
// their program and their data: a name, an executable number and a data number
// that sums the checksums of the data files. Also the checksums of files and
// texts.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <string>

class CVersion : public CPersistent
{
public:
    explicit CVersion(std::string name = std::string());

    // executable and data as decimals, name quoted, then minValue only when
    // above 0.
    void WriteMembers(CWriter& writer) const override;
    // executable and data as C integer literals (0x hexadecimal, leading 0
    // octal), name as a string, minValue as a fixed-point value; any other key
    // is reported as unexpected.
    bool ReadMember(CReader& reader, int token) override;

    // Executable, data and name alike (the name byte for byte); the minimum
    // value is not compared.
    static bool IsEqual(const CVersion& a, const CVersion& b);

    // The name, " (", four letters that summarise executable + data, ")".
    std::string GetVersionText() const;
    // The record's members as a configuration writes them inside its
    // "version = { ... }", for a player to copy: executable = E data = D
    // name = "N".
    std::string GetRecordText() const;

    // Adds to the data number the checksums of the folder's files that end in
    // the suffix (all files for null), skipping ".", ".." and ".svn", and with
    // recurse those of its sub-folders likewise. The sum does not depend on the
    // order of the files. A file that cannot be opened throws CFileException.
    void AddDirectoryChecksum(const std::string& folder, const char* suffix, bool recurse);

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    std::int32_t GetExecutable() const { return m_Executable; }
    void SetExecutable(std::int32_t executable) { m_Executable = executable; }
    std::int32_t GetData() const { return m_Data; }
    void SetData(std::int32_t data) { m_Data = data; }
    CFixedPoint GetMinValue() const { return m_MinValue; }
    void SetMinValue(CFixedPoint value) { m_MinValue = value; }

private:
    CFixedPoint m_MinValue;
    std::int32_t m_Executable = 0;
    std::int32_t m_Data = 0;
    std::string m_Name;
};

// The checksum of a whole file of the search path (CStream::Checksum); 0 for
// an empty path or one that does not exist. A file that cannot be opened
// throws CFileException.
std::uint32_t GetFileChecksum(const std::string& path);
// The same sums over the bytes of a text, each byte taken as signed (-128 to
// 127), so that bytes of 128 and above count negative; s1 in the high 16 bits
// combined by OR with s2.
std::uint32_t GetStringChecksum(const std::string& text);
