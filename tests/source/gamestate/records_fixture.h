#pragma once
// The fixture of the tests of the game state's records: a log recorder, the
// written forms of a record in memory, and round trips through both forms.

#include "persistence/persistent.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "vfs/stream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace records_test
{
constexpr int TEXT = CStream::TYPE_TEXT;
constexpr int BINARY = CStream::TYPE_BINARY;

inline std::unique_ptr<CReader> MakeReader(int mode, const std::string& bytes)
{
    return mode == BINARY ? script_test::MakeBinaryReader(bytes) : script_test::MakeTextReader(bytes);
}

inline std::string Write(int mode, const std::function<void(CWriter&)>& write)
{
    return script_test::WriteToMemory(mode, write);
}

// Writes with write, reads the bytes back with read (into a fresh record),
// writes that record with rewrite, in both forms: the bytes must not change.
inline void ExpectRoundTrip(const std::function<void(CWriter&)>& write,
                            const std::function<void(CReader&, CWriter&)>& readAndRewrite)
{
    for (const int mode : {TEXT, BINARY})
    {
        const std::string first = Write(mode, write);
        EXPECT_FALSE(first.empty()) << mode;
        auto reader = MakeReader(mode, first);
        const std::string second = Write(mode, [&](CWriter& writer) { readAndRewrite(*reader, writer); });
        EXPECT_EQ(first, second) << (mode == BINARY ? "binary" : "text");
        EXPECT_FALSE(reader->HasErrors()) << mode;
    }
}

// A persistent record round-tripped through its members.
template <class T>
void ExpectMembersRoundTrip(const T& record)
{
    ExpectRoundTrip([&](CWriter& writer) { record.WriteMembers(writer); },
                    [](CReader& reader, CWriter& writer) {
                        T copy;
                        copy.Read(reader);
                        copy.WriteMembers(writer);
                    });
}

class RecordsTest : public script_test::LoggedTest
{
protected:
    // Lines of the error categories.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        for (const script_test::SLogged& line : m_Log)
            if (line.m_Category == LOG_CATEGORY_ERROR || line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR)
                lines.push_back(line.m_Text);
        return lines;
    }
};
} // namespace records_test
