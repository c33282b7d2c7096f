// Fuzzes the content-package descriptor: any bytes as a "dlc/*.dlc" file. A
// descriptor whose paths pass the check must mount below the folder it was
// found in, never beside or above it.

#include "fuzz_input.h"
#include "vfs/dlc.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDlcDescriptor descriptor;
    descriptor.SetDescriptorPath("dlc/fuzz.dlc");
    descriptor.Read(*fuzz::MakeTextReader(data, size, "dlc/fuzz.dlc"));
    if (!descriptor.IsComplete() || !descriptor.CheckPaths())
        return 0;
    const std::string folder = "/nonexistent/korvane/base";
    if (descriptor.ResolveMountEntry(folder))
    {
        const std::string& entry = descriptor.GetMountEntry();
        if (entry.compare(0, folder.size() + 1, folder + "/") != 0 || entry.size() == folder.size() + 1 ||
            entry.find("/../") != std::string::npos || entry.find("/./") != std::string::npos)
            std::abort();
    }
    return 0;
}
