// A list box of many rows (the large world's provinces in a list) on the
// recording device, scrolled by the wheel each frame, laid out again and
// drawn: time per frame for 200 and 2,000 rows with the same rows in view.
// The ratio of the two shows how much of a frame grows with the rows out of
// view.

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "bench_graphics.h"

#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "input/mouse.h"
#include "persistence/persistent.h"
#include "platform/idler.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/graphics_writer.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
using bench::SolidTgaText;
using bench::WriteFile;

const char* const LIST_TYPES = R"(guiTypes = {
    windowType = { name = "provinceRow" size = { x = 180 y = 16 }
        guiButtonType = { name = "rowButton" spriteType = "GFX_row" }
    }
    scrollbarType = {
        name = "listBar" horizontal = 0 size = { x = 16 y = 400 } minValue = 0 maxValue = 0 stepSize = 1
        guiButtonType = { name = "up" spriteType = "GFX_row" }
        guiButtonType = { name = "down" spriteType = "GFX_row" }
        guiButtonType = { name = "knob" spriteType = "GFX_row" }
        guiButtonType = { name = "groove" spriteType = "GFX_row" }
        rightButton = "up" leftButton = "down" slider = "knob" track = "groove"
    }
    listBoxType = { name = "provinceList" position = { x = 10 y = 10 } size = { x = 200 y = 400 } scrollbarType = "listBar" }
}
)";

class CWheelMouse : public CNullMouse
{
public:
    int GetWheelDelta() const override { return m_Wheel; }
    SMousePoint GetPosition() const override { return {40, 40}; }
    int m_Wheel = 0;
};

// A graphics object on the recording device and a GUI manager with the list
// made, filled and drawn once.
class CListScreen
{
public:
    explicit CListScreen(int rows)
        : m_Folder(std::filesystem::temp_directory_path() / ("list_bench_" + std::to_string(getpid())))
    {
        WriteFile(m_Folder / "base" / BUTTON_EFFECT_PATH, BuildButtonStateEffect());
        WriteFile(m_Folder / "base" / "gfx" / "row.tga", SolidTgaText(96, 16));
        WriteFile(m_Folder / "base" / "interface" / "bench.gfx",
                  "spriteTypes = { spriteType = { name = \"GFX_row\" textureFile = \"gfx/row.tga\" noOfFrames = 4 } }\n");
        WriteFile(m_Folder / "base" / "interface" / "bench.gui", LIST_TYPES);
        m_Graphics = bench::MakeRecordingGraphics(m_Folder, m_Settings, m_Device);
        m_Gui = std::make_unique<CGui>(m_Graphics.get());
        ReadPersistentFile("interface/bench.gui", *m_Gui);
        m_Gui->ResolveTypes();
        m_List = m_Gui->CreateListBox("provinceList");
        if (m_List == nullptr)
            return;
        m_List->Show();
        for (int i = 0; i < rows; ++i)
            m_List->AddRow(new CStandardlistboxItem(m_Gui.get(), m_Gui->GetRootGroup(), "provinceRow"), false);
        m_List->Relayout();
        Draw();
    }
    ~CListScreen()
    {
        m_Gui.reset();
        m_Graphics.reset();
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    void Wheel(int delta)
    {
        m_Mouse.m_Wheel = delta;
        SInputEvent event;
        event.m_Button = 4;
        event.m_Mouse = &m_Mouse;
        m_List->OnCollision(-1);
        m_List->HandleInput(event, &m_Mouse);
    }
    void Draw()
    {
        m_Device->BeginScene();
        m_Graphics->RenderGui();
        m_Device->EndScene();
        m_Device->ClearRecords();
    }

    std::filesystem::path m_Folder;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
    std::unique_ptr<CGui> m_Gui;
    CListBox* m_List = nullptr;
    CWheelMouse m_Mouse;
};

void BM_ListBoxScrollFrame(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    CListScreen screen(rows);
    if (screen.m_List == nullptr)
    {
        state.SkipWithError("the list box type was not read");
        return;
    }
    // Down the list and back up, one wheel notch a frame, within the rows
    // that both sizes have.
    std::int64_t frame = 0;
    for (auto _ : state)
    {
        screen.Wheel(frame % 100 < 50 ? -120 : 120);
        screen.m_List->Relayout();
        screen.Draw();
        ++frame;
    }
    state.counters["rows"] = rows;
    state.counters["visible_rows"] = screen.m_List->GetVisibleRowCount();
}
} // namespace

BENCHMARK(BM_ListBoxScrollFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
