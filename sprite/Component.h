#pragma once

#include <vector>

// The owner-independent part of a component: objects that refer to each other register
// for a free notification, so that a reference is cleared when its target goes away.
enum class TOperation { opInsert, opRemove };

class TComponent
{
public:
    TComponent() = default;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;
    virtual ~TComponent();

    // Both components tell each other when they are destroyed.
    void FreeNotification(TComponent *other);
    void RemoveFreeNotification(TComponent *other);

    // Called after the component's published values have been set from a stored form.
    virtual void Loaded() {}

protected:
    // Called when a component this one registered with is being destroyed.
    virtual void Notification(TComponent *component, TOperation operation);

private:
    std::vector<TComponent *> m_freeNotifies;
};
