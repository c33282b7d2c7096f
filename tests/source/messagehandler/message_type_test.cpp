// Message types: the base and custom files, look-ups by name, the custom
// file written and read back.

#include "messagehandler/message_handler.h"

#include "persistence/reader.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const char* const BASE =
    "FIRST = { popup = yes categories = \"cat_combat\" }\n"
    "SECOND = { categories = \"Cat_Combat\" idle = yes }\n"
    "THIRD = { log = no onmap = yes option = yes categories = cat_events }\n"
    "FIRST = { onmap = yes categories = cat_units }\n";
const char* const CUSTOM =
    "ONLY_CUSTOM = { pausepopup = yes categories = \"cat_province\" }\n"
    "THIRD = { log = yes }\n";

class MessageTypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        m_Base = m_Folder.GetPath() / "base";
        m_User = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(m_Base / "interface");
        std::filesystem::create_directories(m_User);
        WriteReal(m_Base / CMessageHandler::BASE_FILE, BASE);
        SetLogger(new CRecordingLogger(&m_Lines));
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Base.string()));
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        CMessageHandler::SetInstance(nullptr);
    }
    void TearDown() override
    {
        CMessageHandler::SetInstance(nullptr);
        CVirtualFileSystem::Shutdown();
        ResetLogging();
    }

    static void WriteReal(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    std::string ReadCustom() const
    {
        std::ifstream in(m_User / CMessageHandler::CUSTOM_FILE, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<std::string> Names(const CMessageHandler& handler)
    {
        std::vector<CMessageType*> types;
        handler.GetMessageTypes(types);
        std::vector<std::string> names;
        for (const CMessageType* type : types)
            names.push_back(type->GetName());
        return names;
    }
    // Lines with the text, of any category.
    int Count(const std::string& text) const
    {
        return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const SLoggedLine& line) {
            return line.m_Text.find(text) != std::string::npos;
        }));
    }
    int ErrorCount() const
    {
        return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), [](const SLoggedLine& line) {
            return line.m_Category == LOG_CATEGORY_ERROR || line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR;
        }));
    }

    CTempFolder m_Folder{"message_types"};
    std::filesystem::path m_Base;
    std::filesystem::path m_User;
    std::vector<SLoggedLine> m_Lines;
};
} // namespace

// Both files: later blocks override earlier ones in place, a type only in the
// custom file is appended, a category name that is not exactly one of the
// table's is "cat_other"; pointers stay valid; nothing is reported.
TEST_F(MessageTypeTest, BaseThenCustomFile)
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    handler.LoadMessageTypeFiles();
    EXPECT_EQ(Names(handler), (std::vector<std::string>{"FIRST", "SECOND", "THIRD"}));
    CMessageType* first = handler.GetMessageType("FIRST");
    CMessageType* third = handler.GetMessageType("THIRD");

    WriteReal(m_User / CMessageHandler::CUSTOM_FILE, CUSTOM);
    handler.LoadMessageTypeFiles();
    EXPECT_EQ(Names(handler), (std::vector<std::string>{"FIRST", "SECOND", "THIRD", "ONLY_CUSTOM"}));
    EXPECT_EQ(handler.GetMessageType("FIRST"), first);
    EXPECT_EQ(handler.GetMessageType("THIRD"), third);

    const struct
    {
        const char* name;
        int category;
        bool onmap, log, popup, idle, pausepopup, option;
    } cases[] = {
        // The second FIRST block replaces every setting, its missing keys by their defaults.
        {"FIRST", CMessageType::CATEGORY_UNITS, true, true, false, false, false, false},
        {"SECOND", CMessageType::CATEGORY_OTHER, false, true, false, true, false, false},
        {"THIRD", CMessageType::CATEGORY_OTHER, false, true, false, false, false, false},
        {"ONLY_CUSTOM", CMessageType::CATEGORY_PROVINCE, false, true, false, false, true, false},
    };
    for (const auto& c : cases)
    {
        const CMessageType& type = *handler.GetMessageType(c.name);
        EXPECT_EQ(type.GetCategory(), c.category) << c.name;
        EXPECT_EQ(type.IsOnMap(), c.onmap) << c.name;
        EXPECT_EQ(type.IsLogged(), c.log) << c.name;
        EXPECT_EQ(type.IsPopup(), c.popup) << c.name;
        EXPECT_EQ(type.IsIdle(), c.idle) << c.name;
        EXPECT_EQ(type.IsPausePopup(), c.pausepopup) << c.name;
        EXPECT_EQ(type.HasOption(), c.option) << c.name;
    }
    EXPECT_EQ(ErrorCount(), 0);

    ASSERT_TRUE(handler.WriteCustomMessageTypes());
    const std::string written = ReadCustom();
    EXPECT_NE(written.find("ONLY_CUSTOM"), std::string::npos);
    EXPECT_EQ(written.find("Cat_Combat"), std::string::npos);
    EXPECT_NE(written.find("\"cat_other\""), std::string::npos);
}

// A look-up is exact: another case gives the null type and one log line.
TEST_F(MessageTypeTest, LookUpByExactName)
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    handler.LoadMessageTypeFiles();
    EXPECT_EQ(handler.GetMessageType("FIRST")->GetName(), "FIRST");
    CMessageType* missing = handler.GetMessageType("first");
    EXPECT_EQ(missing, &CNullMessageType::GetInstance());
    EXPECT_EQ(missing->GetName(), "NULL_MESSAGE");
    EXPECT_TRUE(missing->IsLogged());
    EXPECT_FALSE(missing->IsPopup() || missing->IsPausePopup() || missing->IsOnMap());
    EXPECT_EQ(missing->GetCategory(), CMessageType::CATEGORY_OTHER);
    EXPECT_EQ(Count("Failed to find message type: first"), 1);
}

// A block with an error is dropped and logged with the file and the line;
// the blocks after it are read.
TEST_F(MessageTypeTest, FaultyBlocksAreDroppedAndReadingGoesOn)
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    handler.ReadMessageTypes(script_test::MakeTextReader("GOOD = { popup = yes }\n"
                                                         "BAD = { popup = maybe }\n"
                                                         "ODD = { colour = 1 }\n"
                                                         "NEXT = { onmap = yes }\n"
                                                         "GOOD = { popup = no unknown = yes }\n"
                                                         "CHATMESSAGE = { }\n"));
    // A name that is also a keyword keeps its own letters.
    EXPECT_EQ(Names(handler), (std::vector<std::string>{"GOOD", "NEXT", "CHATMESSAGE"}));
    EXPECT_TRUE(handler.GetMessageType("GOOD")->IsPopup());
    EXPECT_TRUE(handler.GetMessageType("NEXT")->IsOnMap());
    EXPECT_EQ(Count("Failed to read message types"), 3);
    EXPECT_EQ(Count("Failed to read message types: BAD"), 1);
    EXPECT_EQ(Count("near line 2"), 1);
}

// Reading again sets the popup style back to 0; the reset deletes the custom
// file and restores the base settings, but types only the custom file named
// keep theirs.
TEST_F(MessageTypeTest, ReadingAgainAndTheReset)
{
    WriteReal(m_User / CMessageHandler::CUSTOM_FILE, CUSTOM);
    CMessageHandler& handler = CMessageHandler::GetInstance();
    handler.LoadMessageTypeFiles();
    CMessageType* third = handler.GetMessageType("THIRD");
    third->SetPopupStyle(CMessageType::POPUP_STYLE_ELECTION);
    EXPECT_TRUE(third->IsLogged());

    handler.RestoreBaseMessageTypes();
    EXPECT_FALSE(CFile::Exists(CMessageHandler::CUSTOM_FILE));
    EXPECT_FALSE(std::filesystem::exists(m_User / CMessageHandler::CUSTOM_FILE));
    EXPECT_EQ(handler.GetMessageType("THIRD"), third);
    EXPECT_EQ(third->GetPopupStyle(), CMessageType::POPUP_STYLE_STANDARD);
    EXPECT_FALSE(third->IsLogged());
    EXPECT_TRUE(handler.GetMessageType("ONLY_CUSTOM")->IsPausePopup());
    EXPECT_EQ(handler.GetMessageTypeCount(), 4);
}

// Written, read by a fresh handler and written again, the custom file is the
// same; its keys come in their fixed order.
TEST_F(MessageTypeTest, CustomFileRoundTrip)
{
    WriteReal(m_User / CMessageHandler::CUSTOM_FILE, CUSTOM);
    CMessageHandler::GetInstance().LoadMessageTypeFiles();
    ASSERT_TRUE(CMessageHandler::GetInstance().WriteCustomMessageTypes());
    const std::string first = ReadCustom();

    CMessageHandler::SetInstance(new CMessageHandler);
    CMessageHandler::GetInstance().LoadMessageTypeFiles();
    ASSERT_TRUE(CMessageHandler::GetInstance().WriteCustomMessageTypes());
    EXPECT_EQ(ReadCustom(), first);

    std::size_t last = 0;
    for (const char* key : {"log=", "onmap=", "popup=", "idle=", "option=", "pausepopup=", "categories="})
    {
        const std::size_t at = first.find(key, last);
        ASSERT_NE(at, std::string::npos) << key;
        last = at;
    }
    EXPECT_LT(last, first.find("SECOND"));
    EXPECT_EQ(ErrorCount(), 0);
}

// No custom file: nothing read, nothing reported. No base file: the load
// phase's failure. A custom file that cannot be replaced: one line, and the
// settings stay.
TEST_F(MessageTypeTest, MissingFilesAndAFailedWrite)
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    handler.LoadMessageTypeFiles();
    EXPECT_EQ(handler.GetMessageTypeCount(), 3);
    EXPECT_TRUE(m_Lines.empty());

    std::filesystem::create_directories(m_User / CMessageHandler::CUSTOM_FILE);
    EXPECT_FALSE(handler.WriteCustomMessageTypes());
    EXPECT_EQ(Count("Could not write messagetypes_custom.txt"), 1);
    EXPECT_EQ(handler.GetMessageTypeCount(), 3);
    EXPECT_TRUE(std::filesystem::is_directory(m_User / CMessageHandler::CUSTOM_FILE));

    std::filesystem::remove(m_Base / CMessageHandler::BASE_FILE);
    EXPECT_THROW(CMessageHandler().LoadMessageTypeFiles(), CFileException);
}

TEST(MessageHandler, PopupCascadeRunsFromZeroToTen)
{
    CMessageHandler handler;
    EXPECT_EQ(handler.GetPopupCascade(), 0);
    for (int step = 1; step <= CMessageHandler::MAX_POPUP_CASCADE; ++step)
        EXPECT_EQ(handler.AdvancePopupCascade(), step);
    EXPECT_EQ(handler.AdvancePopupCascade(), 0);
}
