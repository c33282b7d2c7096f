// Animation files read on demand.

#include "graphics/animation_library.h"

#include "graphics/skinned_hierarchy.h"
#include "graphics/texture_handler.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

namespace
{
// Loads animation files by name on first request and keeps the outcome, good or bad. Find consults
// the index, calls ReadSource for a new name and stores the result through Add.
constexpr std::int64_t MAX_ANIMATION_FILE_BYTES = 16 * 1024 * 1024;

bool ReadSource(const std::string& name, SAnimationSource& source, std::string& error)
{
    std::string path;
    if (!CVirtualFileSystem::NormalisePath(MakeForwardSlashPath(name), path))
    {
        error = "not a relative path";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    return ReadModelFile(path, MAX_ANIMATION_FILE_BYTES, bytes, error) &&
           ReadAnimationSetsFromX(bytes.data(), bytes.size(), source.m_Sets, error);
}
} // namespace

const SAnimationSource* CAnimationLibrary::Find(const std::string& name)
{
    auto found = m_Index.find(name);
    if (found == m_Index.end())
    {
        SAnimationSource source;
        source.m_Name = name;
        std::string error;
        if (!ReadSource(name, source, error))
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Animation file " << name << " not loaded [" << error << "]"
                                               << std::endl;
            // A failed read may leave some sets behind; an empty list is what marks the entry as
            // failed, so later calls return null without reading again.
            source.m_Sets.clear();
        }
        Add(std::move(source));
        found = m_Index.find(name);
    }
    const SAnimationSource& source = *m_Sources[found->second - 1];
    return source.m_Sets.empty() ? nullptr : &source;
}

void CAnimationLibrary::Add(SAnimationSource source)
{
    auto found = m_Index.find(source.m_Name);
    if (found != m_Index.end())
    {
        *m_Sources[found->second - 1] = std::move(source);
        return;
    }
    // Each source has its own allocation, so pointers returned by Find stay valid as the vector
    // grows.
    m_Sources.push_back(std::make_unique<SAnimationSource>(std::move(source)));
    // The size after the insertion is the position plus one: the first source is stored as 1 and
    // read back at 0.
    m_Index[m_Sources.back()->m_Name] = m_Sources.size();
}
