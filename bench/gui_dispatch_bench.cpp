// The GUI manager's frame over 5,000 live sprite buttons (rows of a window,
// many times over) on the recording device, with ten events a frame: keys
// that no widget takes (so each walks every keyboard target) and mouse moves,
// presses and releases over a button. Time per frame and allocations per
// frame of a frame that makes no widget.

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "bench_graphics.h"

#include "counting_allocator.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "gui/gui.h"
#include "gui/sprite_button.h"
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
#include <vector>

namespace
{
constexpr int WIDGETS = 5000;
// The column number wraps after 10, so there are 400 distinct places and 5,000 buttons lie on them
// 12 or 13 deep. Button 400 sits exactly on button 0, at (4, 4).
constexpr int ROWS_PER_COLUMN = 40;

using bench::SolidTgaText;
using bench::WriteFile;

// Stands in for the real mouse with a position and a left button that the benchmark sets directly.
// The start point (12, 8) falls on the buttons placed at (4, 4).
class CBenchMouse : public CNullMouse
{
public:
    SMousePoint GetPosition() const override { return m_Position; }
    bool IsLeftDown() const override { return m_Left; }
    SMousePoint m_Position{12, 8};
    bool m_Left = false;
};

// A graphics object on the recording device and a GUI manager with the
// buttons made and drawn once.
class CWidgetScreen
{
public:
    // The order matters: the files are written before the graphics object is made over their
    // folder, and the button type is read and resolved before the first CreateButton asks for it
    // by name. The process id in the folder's name keeps two runs at once apart.
    CWidgetScreen() : m_Folder(std::filesystem::temp_directory_path() / ("gui_bench_" + std::to_string(getpid())))
    {
        WriteFile(m_Folder / "base" / BUTTON_EFFECT_PATH, BuildButtonStateEffect());
        // The 96 pixels divide evenly into the four frames declared in bench.gfx, 24 each.
        WriteFile(m_Folder / "base" / "gfx" / "row.tga", SolidTgaText(96, 12));
        WriteFile(m_Folder / "base" / "interface" / "bench.gfx",
                  "spriteTypes = { spriteType = { name = \"GFX_row\" textureFile = \"gfx/row.tga\" noOfFrames = 4 } }\n");
        WriteFile(m_Folder / "base" / "interface" / "bench.gui",
                  "guiTypes = { guiButtonType = { name = \"row\" spriteType = \"GFX_row\" } }\n");
        m_Graphics = bench::MakeRecordingGraphics(m_Folder, m_Settings, m_Device);
        m_Gui = std::make_unique<CGui>(m_Graphics.get());
        ReadPersistentFile("interface/bench.gui", *m_Gui);
        m_Gui->ResolveTypes();
        for (int i = 0; i < WIDGETS; ++i)
        {
            CSpriteButton* button = m_Gui->CreateButton("row");
            const int column = (i / ROWS_PER_COLUMN) % 10;
            // The last place is x = 4 + 9 * 100 = 904 and y = 4 + 39 * 16 = 628, so every button
            // starts inside the 1024 by 768 screen and the casts lose nothing.
            button->MoveTo({static_cast<std::int16_t>(4 + column * 100),
                            static_cast<std::int16_t>(4 + (i % ROWS_PER_COLUMN) * 16)});
            button->Show();
        }
        // One drawn frame before any timing, with the pointer where CBenchMouse starts. The
        // records of these draws are dropped afterwards, as nothing reads them.
        m_Device->BeginScene();
        m_Graphics->ProcessMouse(12.0f, 8.0f);
        m_Graphics->RenderGui();
        m_Device->EndScene();
        m_Device->ClearRecords();
    }
    ~CWidgetScreen()
    {
        // The GUI holds a pointer to the graphics object, so it goes first. The file system closes
        // before its folder is deleted, and the error code keeps a failed delete from throwing out
        // of the destructor.
        m_Gui.reset();
        m_Graphics.reset();
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    std::filesystem::path m_Folder;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
    // Filled in by MakeRecordingGraphics and not deleted here.
    CRecordingDevice* m_Device = nullptr;
    std::unique_ptr<CGui> m_Gui;
};

void BM_GuiDispatchFrame(benchmark::State& state)
{
    CWidgetScreen screen;
    CBenchMouse mouse;
    std::vector<SInputEvent> frameEvents;
    for (int i = 0; i < 5; ++i)
        frameEvents.push_back(MakeKeyboardEvent(65 + i, 258));
    // The mouse events carry the address of the local mouse, which therefore has to outlive both
    // event lists.
    frameEvents.push_back(MakeMouseEvent(&mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT));
    frameEvents.push_back(MakeMouseEvent(&mouse, INPUT_ACTION_RELEASED, INPUT_BUTTON_LEFT));
    frameEvents.push_back(MakeMouseEvent(&mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_RIGHT));
    frameEvents.push_back(MakeMouseEvent(&mouse, INPUT_ACTION_RELEASED, INPUT_BUTTON_RIGHT));
    frameEvents.push_back(MakeMouseEvent(&mouse, INPUT_ACTION_DOUBLE_CLICK, INPUT_BUTTON_LEFT));
    std::vector<SInputEvent> events;
    events.reserve(frameEvents.size());
    // The first frames settle the lists' capacities.
    for (int i = 0; i < 3; ++i)
    {
        // DispatchInput may change the list it is given, so each frame starts from a fresh copy of
        // the ten events. The reserved capacity lets the copy reuse the buffer.
        events.assign(frameEvents.begin(), frameEvents.end());
        screen.m_Gui->DispatchInput(&mouse, nullptr, events);
    }
    long long allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        events.assign(frameEvents.begin(), frameEvents.end());
        // The pointer steps through x = 12, 13, 14 and back to 12, so it moves between timed
        // frames yet stays over the same pile of buttons.
        mouse.m_Position.m_X = 12 + static_cast<int>(frames % 3);
        // Only the dispatch lies between the two readings. Refilling the events is timed with the
        // frame, but its allocations would not be counted.
        const long long before = bench::AllocationCount();
        screen.m_Gui->DispatchInput(&mouse, nullptr, events);
        allocations += bench::AllocationCount() - before;
        ++frames;
        benchmark::DoNotOptimize(events.data());
    }
    state.counters["allocations_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["events_left"] = static_cast<double>(events.size());
    // Items are widgets, so the reported rate is widgets per second, not frames or events.
    state.SetItemsProcessed(state.iterations() * WIDGETS);
}
} // namespace

BENCHMARK(BM_GuiDispatchFrame)->Unit(benchmark::kMicrosecond);
