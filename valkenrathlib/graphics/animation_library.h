#pragma once
// The animation library of the graphics object: further animation files
// (.x files holding animation sets) by name, read through the virtual file
// system on first use. A name that cannot be read keeps an empty entry, so
// it is reported once.

#include "graphics/animation_controller.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CAnimationLibrary
{
public:
    // The source of the name, reading the file of that name on first use;
    // null for an empty entry.
    const SAnimationSource* Find(const std::string& name);
    // Adds or replaces the entry of the name.
    void Add(SAnimationSource source);
    int GetSourceCount() const { return static_cast<int>(m_Sources.size()); }

private:
    std::vector<std::unique_ptr<SAnimationSource>> m_Sources;
    // Name to position + 1 in the sources.
    std::map<std::string, std::size_t> m_Index;
};
