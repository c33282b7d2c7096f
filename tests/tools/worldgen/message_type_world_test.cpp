// The generated worlds' message types: every type the game raises, in every
// category, with its texts, read without an error line.

#include "generated_world_fixture.h"

#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "vfs/file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class MessageTypeWorldTest : public GeneratedWorldTest
{
};
} // namespace

TEST_P(MessageTypeWorldTest, EveryRaisedTypeIsReadWithItsTexts)
{
    ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
    const CTextDatabase& texts = CTextDatabase::Get();
    EXPECT_FALSE(CFile::Exists(CMessageHandler::CUSTOM_FILE));
    CMessageHandler handler;
    handler.LoadMessageTypeFiles();
    EXPECT_EQ(handler.GetMessageTypeCount(), static_cast<int>(MESSAGE_TYPE_NAMES.size()));

    std::set<int> categories;
    int popups = 0, pauses = 0, onMap = 0, options = 0;
    for (const char* name : MESSAGE_TYPE_NAMES)
    {
        const CMessageType& type = *handler.GetMessageType(name);
        ASSERT_EQ(type.GetName(), name);
        categories.insert(type.GetCategory());
        popups += type.IsPopup();
        pauses += type.IsPausePopup();
        onMap += type.IsOnMap();
        options += type.HasOption();
        // Every text a popup of the type and its settings show, whatever the
        // player sets: the popup's buttons whether or not it offers a choice.
        const std::vector<std::string> suffixes = {"_HEADER", "_1",    "_2",    "_3",    "_4",   "_5",   "_6",
                                                   "_BTN1",   "_BTN2", "_BTN3", "_LOG",  "_MAP", "_SETUP"};
        for (const std::string& suffix : suffixes)
        {
            const CTextEntry* entry = texts.FindEntry(name + suffix);
            ASSERT_NE(entry, nullptr) << name << suffix;
            EXPECT_TRUE(entry->IsDefined()) << name << suffix;
        }
        EXPECT_EQ(GetLocalisedText(std::string(name) + "_SETUP").find('$'), std::string::npos)
            << name << ": the settings show the type without a message's values";
        // A land battle's report gives both sides' exhaustion the same "We"
        // line and a value of nought: a text that showed them would read it twice.
        for (const std::string& suffix : suffixes)
            EXPECT_EQ(GetLocalisedText(name + suffix).find("EXHAUSTION$"), std::string::npos) << name << suffix;
    }
    EXPECT_EQ(categories.size(), static_cast<std::size_t>(CMessageType::CATEGORY_COUNT));
    EXPECT_GT(popups, 0);
    EXPECT_GT(pauses, 0);
    EXPECT_GT(onMap, 0);
    EXPECT_GT(options, 0);
    // The last block's misspelt category.
    EXPECT_EQ(handler.GetMessageType(MESSAGE_TYPE_NAMES.back())->GetCategory(), CMessageType::CATEGORY_OTHER);

    CTextDatabase::SetInstance(nullptr);
    // The empty row after the joined tables' last newline is the text reader's.
    std::vector<std::string> errors = ErrorLines();
    std::erase(errors, "Empty key \"\" found.\n");
    EXPECT_EQ(errors, std::vector<std::string>{});
}

// The message files do not depend on the size; the large world adds only
// more rows to the other tables, which the default world reads alike.
INSTANTIATE_TEST_SUITE_P(Sizes, MessageTypeWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
