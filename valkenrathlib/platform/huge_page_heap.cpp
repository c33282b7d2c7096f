#include "platform/huge_page_heap.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace
{
constexpr const char* TUNABLES_VARIABLE = "GLIBC_TUNABLES";
constexpr std::string_view HUGE_PAGE_TUNABLE = "glibc.malloc.hugetlb";
constexpr const char* KERNEL_SETTING = "/sys/kernel/mm/transparent_hugepage/enabled";
} // namespace

std::string AddHugePageTunable(const char* current)
{
    const std::string_view tunables = current != nullptr ? current : "";
    if (tunables.find(HUGE_PAGE_TUNABLE) != std::string_view::npos)
        return {};
    std::string added(tunables);
    if (!added.empty())
        added += ':';
    added += HUGE_PAGE_TUNABLE;
    added += "=1";
    return added;
}

bool AllowsHugePages(std::string_view enabledSetting)
{
    return enabledSetting.find("[always]") != std::string_view::npos ||
           enabledSetting.find("[madvise]") != std::string_view::npos;
}

void RestartWithHugePageHeap(char** argv)
{
#if defined(__GLIBC__)
    if (argv == nullptr || argv[0] == nullptr)
        return;
    const std::string tunables = AddHugePageTunable(std::getenv(TUNABLES_VARIABLE));
    if (tunables.empty())
        return;
    std::ifstream file(KERNEL_SETTING);
    const std::string setting((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!AllowsHugePages(setting))
        return;
    // Set before the restart, so that a program the restart could not reach
    // does not try again; a child it starts keeps the pages.
    if (setenv(TUNABLES_VARIABLE, tunables.c_str(), 1) != 0)
        return;
    // The program's own file by its name, so that the process keeps its name.
    std::array<char, PATH_MAX> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size() - 1)
        return;
    execv(path.data(), argv);
#else
    (void)argv;
#endif
}
