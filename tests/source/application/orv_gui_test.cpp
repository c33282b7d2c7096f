/*
 * Writes one dialog.gui to a temporary folder, mounts that folder and reads the file with two
 * managers in turn. COrvGui must take it whole and in silence, while CGui must fail the read and
 * still hold the plain window type. Both halves share the log vector: it has to be empty after the
 * first, so the one line counted after the second comes from CGui.
 */
#include "application/orv_gui.h"

#include "persistence/persistent.h"
#include "platform/log.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <fstream>

// The game's manager reads its dialog type as a window type with children;
// the engine's manager does not know the kind.
TEST(OrvGui, MakesItsDialogTypeWhereTheEngineManagerReportsTheKind)
{
    std::vector<SLoggedLine> log;
    SetLogger(new CRecordingLogger(&log));
    CTempFolder folder("orv_gui_test");
    ASSERT_TRUE(folder.IsMade());
    {
        // The enclosing braces end the stream's life, so the text is flushed and the file closed
        // before it is read back.
        std::ofstream out(folder.GetPath() / "dialog.gui", std::ios::binary);
        out << "guiTypes = {\n"
               "  windowType = { name = \"dialogBase\" size = { x = 300 y = 200 } }\n"
               "  orvdialogtype = { name = \"confirm\" parent = \"dialogBase\" position = { x = 40 y = 50 }\n"
               "    guiButtonType = { name = \"yes\" } }\n"
               "}\n";
    }
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(folder.GetPath().string()));

    COrvGui game(nullptr);
    EXPECT_TRUE(ReadPersistentFile("dialog.gui", game));
    game.ResolveTypes();
    const auto* dialog = dynamic_cast<const COrvDialogGuiType*>(game.FindType("confirm"));
    ASSERT_NE(dialog, nullptr);
    // The dialog entry gives a parent but no size, so these numbers are dialogBase's.
    EXPECT_EQ(dialog->m_Size, CPoint<int>(300, 200));
    EXPECT_EQ(dialog->GetChildNames(CWindowType::CHILD_BUTTON), std::vector<std::string>{"yes"});
    EXPECT_TRUE(log.empty());

    CGui engine(nullptr);
    EXPECT_FALSE(ReadPersistentFile("dialog.gui", engine));
    EXPECT_EQ(engine.FindType("confirm"), nullptr);
    EXPECT_NE(engine.FindType("dialogBase"), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].m_Text.find("Unexpected token: orvdialogtype"), std::string::npos) << log[0].m_Text;

    CVirtualFileSystem::Shutdown();
    ResetLogging();
}
