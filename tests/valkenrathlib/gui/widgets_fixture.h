#pragma once
// A fixture for the widget tests: a graphics object on a recording device
// with a four-frame button sprite and the test font, a GUI manager over it,
// a mouse the test moves and presses, and test widgets that write what
// reaches them into one log.

#include "graphics/2d_object.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "input/mouse.h"
#include "persistence/persistent.h"
#include "platform/idler.h"
#include "valkenrathlib/graphics/font_graphics_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace gui_test
{
// A mouse at a position the test sets, with the buttons it holds down.
class CTestMouse : public CNullMouse
{
public:
    SMousePoint GetPosition() const override { return m_Position; }
    bool IsLeftDown() const override { return m_Left; }
    bool IsRightDown() const override { return m_Right; }
    bool IsMiddleDown() const override { return false; }

    SMousePoint m_Position;
    bool m_Left = false;
    bool m_Right = false;
};

// What a test widget does with what reaches it.
struct SWidgetSpec
{
    const char* m_Name = "";
    bool m_TabStop = false;
    bool m_HandlesKeys = false;
    bool m_KeepsFocus = false;
    bool m_WantsFocus = false;
    bool m_Killed = false;
    // Its key input clears the manager.
    bool m_ClearsOnKey = false;
};

// A widget with a GFX_button sprite (16 x 16) in the graphics object's base
// list, shown at once; it logs "name.keyK", "name.mouse", "name.update",
// "name+focus" and "name-focus".
class CTestWidget : public CGuiObject
{
public:
    CTestWidget(CGui& gui, CGraphics& graphics, const SWidgetSpec& spec, int x, int y, std::vector<std::string>& log,
                const std::string& sprite = "GFX_button")
        : CGuiObject(nullptr, &gui), m_Graphics(graphics), m_Spec(spec), m_Log(log)
    {
        SetName(spec.m_Name);
        m_Object = graphics.Create2dObject(sprite, nullptr, "");
        m_Object->SetPosition({x, y});
        graphics.AddMouseListener(this, m_Object);
        SetKeepsFocus(spec.m_KeepsFocus);
        if (spec.m_WantsFocus)
            RequestFocus();
        Show();
    }
    ~CTestWidget() override { m_Graphics.Delete2dObject(m_Object, false); }

    void HandleInput(SInputEvent& event, CMouse*) override
    {
        if (event.m_Keyboard == 1)
        {
            m_Log.push_back(GetName() + ".key" + std::to_string(event.m_Key));
            if (m_Spec.m_ClearsOnKey)
                GetGui()->Clear();
            if (m_Spec.m_HandlesKeys)
                event.m_Handled = true;
            return;
        }
        m_Log.push_back(GetName() + ".mouse");
    }
    void Update(CMouse*) override { m_Log.push_back(GetName() + ".update"); }
    void Show() override
    {
        m_Visible = true;
        m_Object->Show();
    }
    void Hide() override
    {
        m_Visible = false;
        m_Object->Hide();
    }
    bool IsTabStop() const override { return m_Spec.m_TabStop; }
    void OnFocusGained() override { m_Log.push_back(GetName() + "+focus"); }
    void OnFocusLost() override { m_Log.push_back(GetName() + "-focus"); }

private:
    CGraphics& m_Graphics;
    C2dObject* m_Object;
    SWidgetSpec m_Spec;
    std::vector<std::string>& m_Log;
};

inline SInputEvent KeyEvent(int key, int message = 256)
{
    SInputEvent event;
    event.m_Key = key;
    event.m_Message = message;
    event.m_Keyboard = 1;
    return event;
}

class WidgetsTest : public graphics_test::FontGraphicsTest
{
protected:
    void SetUp() override
    {
        FontGraphicsTest::SetUp();
        m_Gui = std::make_unique<CGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ReadButtonSprite();
        m_Log.clear();
    }

    void TearDown() override
    {
        m_Gui.reset();
        FontGraphicsTest::TearDown();
    }

    // Reads the element types (inside a guiTypes block) into the manager.
    void ReadGui(const std::string& types)
    {
        static int files = 0;
        const std::string path = "interface/widgets" + std::to_string(++files) + ".gui";
        WriteBaseText(path, "guiTypes = {\n" + types + "}\n");
        ASSERT_TRUE(ReadPersistentFile(path, *m_Gui));
        m_Gui->ResolveTypes();
    }

    // The four-frame button sprite GFX_button (16 x 16 frames).
    void ReadButtonSprite()
    {
        WriteBase("gfx/button.tga", graphics_test::SolidTga(64, 16, 0xFF808080u));
        ReadSprites("spriteType = { name = \"GFX_button\" texturefile = \"gfx/button.tga\" noOfFrames = 4 }\n");
    }

    CTestWidget* AddWidget(const SWidgetSpec& spec, int x, int y)
    {
        auto* widget = new CTestWidget(*m_Gui, *m_Graphics, spec, x, y, m_WidgetLog);
        m_Gui->AddElement(widget);
        return widget;
    }

    // One frame as an idler runs it: the mouse pass and the 2-D pass that
    // finds what lies under the mouse, then the dispatch.
    void Frame(std::vector<SInputEvent>& events)
    {
        m_Graphics->ProcessMouse(static_cast<float>(m_Mouse.m_Position.m_X), static_cast<float>(m_Mouse.m_Position.m_Y));
        m_Graphics->RenderGui();
        m_Gui->DispatchInput(&m_Mouse, nullptr, events);
    }
    void Frame()
    {
        std::vector<SInputEvent> none;
        Frame(none);
    }
    // A left click 8 pixels into the element from its corner (the middle of
    // a 16 x 16 button): moved there, pressed, released, and a frame after.
    void ClickAt(const CGuiObject& element)
    {
        const SGuiPoint at = element.GetPosition();
        m_Mouse.m_Position = {at.m_X + 8, at.m_Y + 8};
        Frame();
        m_Mouse.m_Left = true;
        std::vector<SInputEvent> press{MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT)};
        Frame(press);
        m_Mouse.m_Left = false;
        std::vector<SInputEvent> release{MakeMouseEvent(&m_Mouse, INPUT_ACTION_RELEASED, INPUT_BUTTON_LEFT)};
        Frame(release);
        Frame();
    }

    CTestMouse m_Mouse;
    std::unique_ptr<CGui> m_Gui;
    std::vector<std::string> m_WidgetLog;
};
} // namespace gui_test
