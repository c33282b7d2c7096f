// The staged setup's manager.

#include "gamestate/staged_setup_manager.h"

#include "platform/log.h"

// Hands out one shared manager, built on the first call, which remembers the templates' path and
// logs it without opening the file.
CStagedSetupManager& CStagedSetupManager::GetInstance()
{
    static CStagedSetupManager instance;
    return instance;
}

void CStagedSetupManager::LoadTemplates(const std::string& path)
{
    m_TemplatesFile = path;
    LOG(LOG_CATEGORY_GAME) << "The staged setup's templates " << path << " wait for its stages; nothing was read"
                           << std::endl;
}
