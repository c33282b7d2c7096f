#include "script/trigger.h"

#include "platform/log.h"
#include "script/event_scope.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace script_test;

namespace
{
class TriggerTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        SetTriggerEvaluator(nullptr);
    }
    void TearDown() override
    {
        SetTriggerEvaluator(nullptr);
        LoggedTest::TearDown();
    }

    static CAndTrigger Read(const std::string& text)
    {
        CAndTrigger trigger;
        trigger.Read(*MakeTextReader(text));
        return trigger;
    }

    static std::string Write(const CAndTrigger& trigger)
    {
        return WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { trigger.WriteMembers(writer); });
    }
};

class CCountingEvaluator : public CTriggerEvaluator
{
public:
    bool IsTrue(const CAndTrigger& trigger, const CEventScope&) const override
    {
        ++m_Calls;
        return trigger.GetConditions().size() == 1;
    }
    mutable int m_Calls = 0;
};
} // namespace

TEST_F(TriggerTest, BlocksAreKeptAndWrittenBackTheSame)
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
        const CAndTrigger first = Read(text);
        const std::string written = Write(first);
        const CAndTrigger second = Read(written);
        EXPECT_EQ(first.GetConditions(), second.GetConditions()) << text;
        EXPECT_EQ(Write(second), written) << text;
    }
    EXPECT_TRUE(m_Log.empty());

    const CAndTrigger trigger = Read("tag = GER OR = { ai = no { x = 1 } 7 } name = \"Two words\"");
    ASSERT_EQ(trigger.GetConditions().size(), 3u);
    const CAndTrigger::SCondition& either = trigger.GetConditions()[1];
    EXPECT_EQ(either.m_Key, "OR");
    EXPECT_TRUE(either.m_IsBlock);
    ASSERT_EQ(either.m_Children.size(), 3u);
    EXPECT_EQ(either.m_Children[0].m_Key, "ai");
    EXPECT_EQ(either.m_Children[0].m_Value, "no");
    EXPECT_TRUE(either.m_Children[1].m_IsBlock);
    EXPECT_EQ(either.m_Children[1].m_Key, "");
    EXPECT_EQ(either.m_Children[2].m_Key, "");
    EXPECT_EQ(either.m_Children[2].m_Value, "7");
    EXPECT_EQ(trigger.GetConditions()[2].m_Value, "Two words");
}

TEST_F(TriggerTest, ReadingStopsAtTheClosingBraceOfItsBlock)
{
    auto reader = MakeTextReader("potential = { a = 1 b = { c = 2 } } after = 3");
    ASSERT_TRUE(reader->NextMember());
    CAndTrigger trigger;
    ASSERT_TRUE(reader->ReadBlock(trigger));
    EXPECT_EQ(trigger.GetConditions().size(), 2u);
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "after");
    EXPECT_EQ(reader->ReadInt(), 3);
}

TEST_F(TriggerTest, MalformedAndTooDeepInputIsReportedAndSkipped)
{
    std::string deep;
    for (int i = 0; i < CAndTrigger::MAX_DEPTH + 5; ++i)
        deep += "a = { ";
    deep += "b = 1 ";
    for (int i = 0; i < CAndTrigger::MAX_DEPTH + 5; ++i)
        deep += "} ";
    deep += "after = 2";
    const CAndTrigger trigger = Read(deep);
    ASSERT_EQ(trigger.GetConditions().size(), 2u);
    EXPECT_EQ(trigger.GetConditions()[1].m_Key, "after");
    int depth = 1;
    for (const CAndTrigger::SCondition* item = &trigger.GetConditions()[0]; !item->m_Children.empty();
         item = &item->m_Children[0])
        ++depth;
    EXPECT_EQ(depth, CAndTrigger::MAX_DEPTH);
    EXPECT_EQ(m_Log.size(), 1u);

    // "key = }" and a stray "=" are reported; the brace still closes the block.
    auto reader = MakeTextReader("x = { = b = 2 a = } y = 3");
    ASSERT_TRUE(reader->NextMember());
    CAndTrigger broken;
    reader->ReadBlock(broken);
    ASSERT_EQ(broken.GetConditions().size(), 1u);
    EXPECT_EQ(broken.GetConditions()[0].m_Key, "b");
    EXPECT_EQ(reader->GetErrorCount(), 0);
    EXPECT_EQ(m_Log.size(), 2u);
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "y");
}

TEST_F(TriggerTest, EvaluationNeedsAnInstalledEvaluator)
{
    const CEventScope scope(0, nullptr);
    EXPECT_TRUE(CAndTrigger().IsTrue(scope));

    const CAndTrigger one = Read("war = yes");
    const CAndTrigger two = Read("war = yes ai = no");
    EXPECT_FALSE(one.IsTrue(scope));
    EXPECT_FALSE(two.IsTrue(scope));
    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_EQ(m_Log[0].m_Category, static_cast<unsigned>(LOG_CATEGORY_ERROR));

    CCountingEvaluator evaluator;
    SetTriggerEvaluator(&evaluator);
    EXPECT_EQ(GetTriggerEvaluator(), &evaluator);
    EXPECT_TRUE(one.IsTrue(scope));
    EXPECT_FALSE(two.IsTrue(scope));
    EXPECT_TRUE(CAndTrigger().IsTrue(scope));
    EXPECT_EQ(evaluator.m_Calls, 2);
    EXPECT_EQ(m_Log.size(), 1u);
}
