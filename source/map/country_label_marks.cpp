// The label marks, guarded for the passes that change owners off the main thread.

#include "map/country_label_marks.h"

#include <mutex>

namespace
{
std::mutex g_MarksLock;
std::vector<unsigned char> g_Marks;
} // namespace

void MarkCountryLabel(int countryIndex)
{
    if (countryIndex <= 0)
        return;
    const std::lock_guard<std::mutex> lock(g_MarksLock);
    const auto index = static_cast<std::size_t>(countryIndex);
    if (g_Marks.size() <= index)
        g_Marks.resize(index + 1, 0);
    g_Marks[index] = 1;
}

std::vector<int> TakeCountryLabelMarks()
{
    const std::lock_guard<std::mutex> lock(g_MarksLock);
    std::vector<int> marked;
    for (std::size_t i = 0; i < g_Marks.size(); ++i)
        if (g_Marks[i] != 0)
            marked.push_back(static_cast<int>(i));
    g_Marks.clear();
    return marked;
}
