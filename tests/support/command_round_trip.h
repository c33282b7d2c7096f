#pragma once
// The check that a command travels whole: read back from its text and its
// binary form, and cloned, it writes the same text.

#include "support/command_streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline void ExpectCommandRoundTrip(const CCommand& command)
{
    const std::string text = WriteCommandText(command);
    for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string bytes = form == CStream::TYPE_TEXT ? text : WriteCommandBinary(command);
        const std::unique_ptr<CCommand> again = ReadCommandBytes(bytes, form);
        ASSERT_NE(again, nullptr) << text;
        EXPECT_EQ(WriteCommandText(*again), text) << (form == CStream::TYPE_TEXT ? "text" : "binary");
        EXPECT_EQ(WriteCommandText(*again->Clone("clone")), text);
    }
}
