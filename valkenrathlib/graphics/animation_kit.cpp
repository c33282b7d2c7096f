// The per-frame driver of the animated actors.

#include "graphics/animation_kit.h"

#include <algorithm>

// Steps a list of actors it does not own, in the order they were added. The link runs both ways,
// the kit listing the actor and the actor pointing to its kit, and each destructor clears the
// other side. While an advance is running a removal only empties the slot, so the indices of the
// walk stay right, and the list is compacted afterwards.
CAnimatedActor::~CAnimatedActor()
{
    if (m_Kit != nullptr)
        m_Kit->Remove(this);
}

CAnimationKit::~CAnimationKit()
{
    for (CAnimatedActor* actor : m_Actors)
        if (actor != nullptr)
            actor->m_Kit = nullptr;
}

void CAnimationKit::Add(CAnimatedActor* actor)
{
    if (actor == nullptr || Contains(actor))
        return;
    if (actor->m_Kit != nullptr)
        actor->m_Kit->Remove(actor);
    actor->m_Kit = this;
    m_Actors.push_back(actor);
}

void CAnimationKit::Remove(CAnimatedActor* actor)
{
    auto found = std::find(m_Actors.begin(), m_Actors.end(), actor);
    if (found == m_Actors.end() || actor == nullptr)
        return;
    actor->m_Kit = nullptr;
    if (m_Advancing)
        *found = nullptr;
    else
        m_Actors.erase(found);
}

void CAnimationKit::Advance(float elapsed)
{
    m_Advancing = true;
    // The count is fixed up front so that actors added by an update wait for the next advance.
    // Indexing is needed because such an addition may reallocate the list.
    const std::size_t count = m_Actors.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (m_Actors[i] == nullptr)
            continue;
        if (m_ActorUpdate)
            m_ActorUpdate(*m_Actors[i], elapsed);
        else
            m_Actors[i]->AdvanceAnimation(elapsed);
    }
    m_Advancing = false;
    std::erase(m_Actors, nullptr);
}

int CAnimationKit::GetActorCount() const
{
    return static_cast<int>(std::count_if(m_Actors.begin(), m_Actors.end(),
                                          [](const CAnimatedActor* actor) { return actor != nullptr; }));
}

bool CAnimationKit::Contains(const CAnimatedActor* actor) const
{
    return actor != nullptr && std::find(m_Actors.begin(), m_Actors.end(), actor) != m_Actors.end();
}
