#include "script/effect.h"

#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace script_test;

namespace
{
class EffectTest : public LoggedTest
{
protected:
    static CEffect Read(const std::string& text)
    {
        CEffect effect;
        effect.Read(*MakeTextReader(text));
        return effect;
    }

    static std::string Write(const CEffect& effect)
    {
        return WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { effect.WriteMembers(writer); });
    }
};
} // namespace

TEST_F(EffectTest, BlocksAreKeptAndWrittenBackTheSame)
{
    const char* const texts[] = {
        "",
        "war = yes",
        "tag = GER\nOR = { ai = no NOT = { national_unity = 70.5 } }\n",
        "provinces = { 1 2 3 } { owner = GER } name = \"Two words\" 1234 = { controlled_by = THIS }",
        "a = { b = { c = { d = { e = 1 } } } } f = -2",
    };
    for (const char* text : texts)
    {
        const CEffect first = Read(text);
        const std::string written = Write(first);
        const CEffect second = Read(written);
                EXPECT_EQ(Write(second), written) << text;
    }
    EXPECT_TRUE(m_Log.empty());

    const CEffect trigger = Read("tag = GER OR = { ai = no { x = 1 } 7 } name = \"Two words\"");
    ASSERT_EQ(trigger.GetItems().size(), 3u);
    const CEffect::SItem& either = trigger.GetItems()[1];
    EXPECT_EQ(either.m_Key, "OR");
    EXPECT_TRUE(either.m_IsBlock);
    ASSERT_EQ(either.m_Children.size(), 3u);
    EXPECT_EQ(either.m_Children[0].m_Key, "ai");
    EXPECT_EQ(either.m_Children[0].m_Value, "no");
    EXPECT_TRUE(either.m_Children[1].m_IsBlock);
    EXPECT_EQ(either.m_Children[1].m_Key, "");
    EXPECT_EQ(either.m_Children[2].m_Key, "");
    EXPECT_EQ(either.m_Children[2].m_Value, "7");
    EXPECT_EQ(trigger.GetItems()[2].m_Value, "Two words");
}

TEST_F(EffectTest, ReadingStopsAtTheClosingBraceOfItsBlock)
{
    auto reader = MakeTextReader("potential = { a = 1 b = { c = 2 } } after = 3");
    ASSERT_TRUE(reader->NextMember());
    CEffect trigger;
    ASSERT_TRUE(reader->ReadBlock(trigger));
    EXPECT_EQ(trigger.GetItems().size(), 2u);
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "after");
    EXPECT_EQ(reader->ReadInt(), 3);
}

TEST_F(EffectTest, MalformedAndTooDeepInputIsReportedAndSkipped)
{
    std::string deep;
    for (int i = 0; i < CEffect::MAX_DEPTH + 5; ++i)
        deep += "a = { ";
    deep += "b = 1 ";
    for (int i = 0; i < CEffect::MAX_DEPTH + 5; ++i)
        deep += "} ";
    deep += "after = 2";
    const CEffect trigger = Read(deep);
    ASSERT_EQ(trigger.GetItems().size(), 2u);
    EXPECT_EQ(trigger.GetItems()[1].m_Key, "after");
    int depth = 1;
    for (const CEffect::SItem* item = &trigger.GetItems()[0]; !item->m_Children.empty();
         item = &item->m_Children[0])
        ++depth;
    EXPECT_EQ(depth, CEffect::MAX_DEPTH);
    EXPECT_EQ(m_Log.size(), 1u);

    // "key = }" and a stray "=" are reported; the brace still closes the block.
    auto reader = MakeTextReader("x = { = b = 2 a = } y = 3");
    ASSERT_TRUE(reader->NextMember());
    CEffect broken;
    reader->ReadBlock(broken);
    ASSERT_EQ(broken.GetItems().size(), 1u);
    EXPECT_EQ(broken.GetItems()[0].m_Key, "b");
    EXPECT_EQ(reader->GetErrorCount(), 0);
    EXPECT_EQ(m_Log.size(), 2u);
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "y");
}
