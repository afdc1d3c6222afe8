#pragma once

// A value that a picture is drawn from. It reads like the plain value; assigning a different
// value calls the owner's Changed(), so that the next frame shows it.
template <class T, class Owner>
class TDrawnValue
{
public:
    TDrawnValue(Owner *owner, T value) : m_owner(owner), m_value(value) {}
    TDrawnValue(const TDrawnValue &) = delete;
    TDrawnValue &operator=(const TDrawnValue &) = delete;

    TDrawnValue &operator=(T value)
    {
        if (!(value == m_value)) {
            m_value = value;
            m_owner->Changed();
        }
        return *this;
    }
    operator T() const { return m_value; }

private:
    Owner *m_owner;
    T m_value;
};

// Drawing state that all sprites of a class share: a switch, a set of pictures. A change of it
// may change the picture of every surface, which each compares the revision with the one
// its last frame was drawn at.
class TSharedDrawing
{
public:
    void Changed() { ++m_revision; }
    unsigned long long Revision() const { return m_revision; }

private:
    unsigned long long m_revision = 0;
};

// The one shared state of the program (window thread only, as all drawing).
TSharedDrawing &SharedDrawing();
