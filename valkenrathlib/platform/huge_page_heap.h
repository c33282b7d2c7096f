#pragma once
// The heap on huge pages. The game's passes walk units, provinces and
// countries spread over hundreds of megabytes of heap, and on small pages
// most of their time goes to address translation. The C library's allocator
// asks the kernel for transparent huge pages when its tunable says so, and
// the tunable is read only as a program starts: the program starts itself
// once more with it set, the first thing its main does.

#include <string>
#include <string_view>

// The tunables text with the heap's huge-page tunable added to current
// (null when none is set), or empty where current already names that
// tunable: a tunable of the user's own, even one that turns the pages off,
// stands.
std::string AddHugePageTunable(const char* current);

// Whether the kernel's setting (the text of its transparent_hugepage/enabled
// file) lets a program ask for huge pages: always or madvise is chosen.
bool AllowsHugePages(std::string_view enabledSetting);

// Runs the program again, in this process, with the tunable set, where the
// C library, the kernel and the environment allow it; returns only where it
// does not, and the program then goes on as it is.
void RestartWithHugePageHeap(char** argv);
