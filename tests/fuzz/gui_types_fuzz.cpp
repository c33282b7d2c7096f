// Fuzzes the interface definition files: any bytes as a ".gui" file, read
// into a GUI manager, resolved, read again as a reload and resolved again.
// Every look-up must still find a type of the name it was asked for.

#include "fuzz_input.h"
#include "gui/gui.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGui gui(nullptr);
    gui.SetScreenSize(1024, 768);
    for (int reading = 0; reading < 2; ++reading)
    {
        gui.Read(*fuzz::MakeTextReader(data, size, "interface/fuzz.gui"));
        gui.ResolveTypes();
    }
    std::vector<std::string> names;
    gui.GetTypes().ForEach([&names](CGuiType* type) { names.push_back(type->GetName()); });
    for (const std::string& name : names)
    {
        const CGuiType* found = gui.FindType(name);
        fuzz::Require(found != nullptr && IsSameGuiTypeName(found->GetName(), name), "A listed type is found");
    }
    return 0;
}
