// The generated worlds' credits and message settings: interface/credits.txt
// is shorter than the credits' 35 slots on the tiny world and longer on the
// others, with a bold heading; the credits' window and text types build;
// every text the message log, its settings and the credits show is there.

#include "interface_world_fixture.h"

#include "frontend/credits_screen.h"
#include "gui/button.h"
#include "gui/window.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "text/localised_text.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "worldgen/front_end_writer.h"
#include "worldgen/gui_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Both tests start from a world generated in the size the parameter names, with the core and
// front-end GUI files already read, so they can build windows and text boxes by type name at once.
// SetUp has to test for a fatal failure itself, because an ASSERT in the base SetUp leaves only
// the function it stands in.
class CreditsWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, FRONT_END_GUI_PATH});
    }
};
} // namespace

TEST_P(CreditsWorldTest, TheCreditsFileAndWindowAreThere)
{
    CByteBuffer bytes;
    {
        CFile file(CStream::TYPE_BINARY, CCreditsScreen::FILE_NAME, false);
        ASSERT_TRUE(file.ReadAll(bytes));
    }
    // The buffer is passed with its size, so the text needs no terminating zero.
    const std::vector<CCreditsScreen::SLine> lines =
        CCreditsScreen::SplitLines(std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()));
    // A count equal to SLOT_COUNT passes neither branch: with 35 slots the tiny world may have at
    // most 34 lines and the others need at least 36.
    if (GetParam() == EWorldSize::TINY)
        EXPECT_LT(lines.size(), static_cast<std::size_t>(CCreditsScreen::SLOT_COUNT));
    else
        EXPECT_GT(lines.size(), static_cast<std::size_t>(CCreditsScreen::SLOT_COUNT));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().m_Bold);

    CWindow* window = m_Gui->CreateWindow(CCreditsScreen::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    // A cast from null gives null, so a missing button and an element of another kind both fail
    // here.
    EXPECT_NE(dynamic_cast<CButton*>(window->FindButton(CCreditsScreen::BACK_BUTTON)), nullptr);
    EXPECT_NE(m_Gui->CreateTextBoxOfType(CCreditsScreen::TEXT_TYPE), nullptr);
    EXPECT_NE(m_Gui->CreateTextBoxOfType(CCreditsScreen::BOLD_TEXT_TYPE), nullptr);
    const std::vector<std::string> errors = WorldErrors();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(CreditsWorldTest, TheMessageTextsAreThere)
{
    // A text that comes back equal to its key counts as missing.
    for (const char* key : {"MESSAGE_IS_LOG", "MESSAGE_IS_POPUP", "MESSAGE_IS_ONMAP", "MESSAGE_IS_PAUSE",
                            "MESSAGE_SETTING_TRUE", "MESSAGE_SETTING_FALSE", "FE_BACK"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    CMessageHandler handler;
    handler.LoadMessageTypeFiles();
    std::vector<CMessageType*> types;
    handler.GetMessageTypes(types);
    // With no types the loop below would pass without having checked a text.
    ASSERT_FALSE(types.empty());
    for (const CMessageType* type : types)
        EXPECT_NE(GetLocalisedText(type->GetName() + "_SETUP"), type->GetName() + "_SETUP") << type->GetName();
}

INSTANTIATE_TEST_SUITE_P(Sizes, CreditsWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
