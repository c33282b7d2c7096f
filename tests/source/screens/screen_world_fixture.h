#pragma once
// The screens' tests on a generated world: the world's texts, the recording
// device and the GUI read from the core interface file and the screen's own
// files, and a click as the GUI's dispatch hands it to a button.

#include "application/interface_types.h"
#include "application/orv_gui.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "gui/button.h"
#include "platform/idler.h"
#include "mapobjects/orv_graphics.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/persistent.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "worldgen/gui_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A click of the mouse button (left or right) completed over the button.
inline void ClickButtonWith(CButton& button, int mouseButton)
{
    button.OnCollision(0);
    SInputEvent press;
    press.m_Button = mouseButton;
    press.m_Action = INPUT_ACTION_PRESSED;
    button.HandleInput(press, nullptr);
    SInputEvent release = press;
    release.m_Action = INPUT_ACTION_RELEASED;
    button.HandleInput(release, nullptr);
}

// A left click completed over the button.
inline void ClickButton(CButton& button)
{
    ClickButtonWith(button, INPUT_BUTTON_LEFT);
}

inline void RightClickButton(CButton& button)
{
    ClickButtonWith(button, INPUT_BUTTON_RIGHT);
}

class ScreenWorldTest : public LocalSessionWorldTest
{
protected:
    static constexpr int SCREEN_WIDTH = 1024;
    static constexpr int SCREEN_HEIGHT = 768;

    // The interface files the screen reads besides the core one.
    virtual std::vector<std::string> GetGuiFiles() const = 0;

    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = SCREEN_WIDTH;
            made.m_BackBufferHeight = SCREEN_HEIGHT;
            return std::unique_ptr<CDevice>(new CRecordingDevice(made));
        });
        ReadInterfaceTypes(*m_Graphics);
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, *m_Gui));
        for (const std::string& file : GetGuiFiles())
            ASSERT_TRUE(ReadPersistentFile(file, *m_Gui)) << file;
        m_Gui->ResolveTypes();
    }

    void TearDown() override
    {
        m_Gui.reset();
        m_Graphics.reset();
        CTextDatabase::SetInstance(nullptr);
        LocalSessionWorldTest::TearDown();
    }

    // The commands of the type waiting in the session, copied into the list
    // that holds them while the pointers are used.
    template <class T>
    std::vector<const T*> WaitingCommands(CCommandList& commands) const
    {
        commands.clear();
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        std::vector<const T*> found;
        for (const std::unique_ptr<CCommand>& command : commands)
            if (const auto* typed = dynamic_cast<const T*>(command.get()))
                found.push_back(typed);
        return found;
    }

    // The commands posted since the last call, taken out of the session's list.
    std::vector<std::unique_ptr<CCommand>> TakeNewCommands()
    {
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        std::vector<std::unique_ptr<CCommand>> fresh;
        for (std::size_t n = m_TakenCommands; n < commands.size(); ++n)
            fresh.push_back(std::move(commands[n]));
        m_TakenCommands = commands.size();
        return fresh;
    }
    // The countries of the game that own land, the rebels left out, by index.
    static std::vector<CCountry*> LandedCountries()
    {
        std::vector<CCountry*> landed;
        for (CCountry* country : CCurrentGameState::Get().GetCountries())
            if (country != nullptr && country->GetTag().GetIndex() != 0 && country->Exists())
                landed.push_back(country);
        return landed;
    }

    CGraphicsSettings m_Settings{SCREEN_WIDTH, SCREEN_HEIGHT};
    std::unique_ptr<COrvGraphics> m_Graphics;
    std::unique_ptr<COrvGui> m_Gui;
    std::size_t m_TakenCommands = 0;
};
