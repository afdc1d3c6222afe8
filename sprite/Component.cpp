/*
 * Keeps pairs of components informed of each other's end. FreeNotification enters both in each
 * other's lists, so whichever is destroyed first tells its partner through Notification and leaves
 * no pointer to itself in the partner's list.
 */
#include "sprite/Component.h"

#include <algorithm>

TComponent::~TComponent()
{
    // Take the list first: the partners remove themselves from it while being told.
    std::vector<TComponent *> partners;
    partners.swap(m_freeNotifies);
    for (TComponent *other : partners) {
        auto &theirs = other->m_freeNotifies;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        // The derived parts of this object are already destroyed here, so the receiver may compare
        // the pointer but not use it as its former type.
        other->Notification(this, TOperation::opRemove);
    }
}

void TComponent::FreeNotification(TComponent *other)
{
    if (!other || other == this)
        return;
    if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), other) == m_freeNotifies.end())
        m_freeNotifies.push_back(other);
    auto &theirs = other->m_freeNotifies;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end())
        theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent *other)
{
    if (!other)
        return;
    m_freeNotifies.erase(std::remove(m_freeNotifies.begin(), m_freeNotifies.end(), other),
                         m_freeNotifies.end());
    auto &theirs = other->m_freeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::Notification(TComponent *, TOperation) {}
