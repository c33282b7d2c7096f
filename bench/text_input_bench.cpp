// Typing, one keystroke a frame: 2,000 characters into a 200-pixel edit box
// (single line, the caret placed every frame) and into a chat input of 250
// characters (wrapped over many lines, its last lines shown every frame).
// Time per keystroke. Without a font every character is one 16-pixel cell.

#include <benchmark/benchmark.h>

#include "gui/edit_box.h"
#include "gui/text_buffer.h"
#include "platform/idler.h"

#include <string>

namespace
{
constexpr int KEYSTROKES = 2000;

SInputEvent Character(int index)
{
    SInputEvent event;
    // Words of five letters and a space, so that lines break at spaces.
    event.m_Key = index % 6 == 5 ? ' ' : 'a' + index % 26;
    event.m_Message = CTextBuffer::MESSAGE_CHARACTER;
    event.m_Keyboard = 1;
    return event;
}

void BM_EditBoxKeystroke(benchmark::State& state)
{
    SEditBoxDescription description;
    description.m_Width = 200;
    description.m_Height = 24;
    description.m_BorderX = 4;
    description.m_BorderY = 4;
    for (auto _ : state)
    {
        state.PauseTiming();
        CEditBox box(nullptr, nullptr, nullptr, description, nullptr);
        box.Show();
        box.MarkActive();
        state.ResumeTiming();
        for (int i = 0; i < KEYSTROKES; ++i)
        {
            SInputEvent event = Character(i);
            box.HandleInput(event, nullptr);
            box.Update(nullptr);
        }
        benchmark::DoNotOptimize(box.GetRawText().size());
    }
    state.SetItemsProcessed(state.iterations() * KEYSTROKES);
}
BENCHMARK(BM_EditBoxKeystroke)->Unit(benchmark::kMicrosecond);

void BM_ChatInputKeystroke(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        CTextBuffer buffer(nullptr, nullptr);
        buffer.SetMaxLength(250);
        buffer.SetSize(256, 0);
        state.ResumeTiming();
        for (int i = 0; i < KEYSTROKES; ++i)
        {
            buffer.HandleKey(Character(i).m_Key, CTextBuffer::MESSAGE_CHARACTER);
            benchmark::DoNotOptimize(buffer.GetLastLinesText(5));
            benchmark::DoNotOptimize(buffer.GetCursorPixelPosition());
        }
        benchmark::DoNotOptimize(buffer.GetRawText().size());
    }
    state.SetItemsProcessed(state.iterations() * KEYSTROKES);
}
BENCHMARK(BM_ChatInputKeystroke)->Unit(benchmark::kMicrosecond);
} // namespace
