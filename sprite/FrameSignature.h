#pragma once

#include <QString>
#include <QtGlobal>
#include <cstring>
#include <type_traits>

// A running 64-bit digest of everything a frame's picture depends on. Two frames with equal
// digests show the same pixels, so the second need not be drawn.
class TFrameSignature
{
public:
    void Add(quint64 value)
    {
        // One multiply-xorshift round per value; order matters.
        m_hash = (m_hash ^ value) * 0x9E3779B97F4A7C15ULL;
        m_hash ^= m_hash >> 29;
    }
    void Add(const void *pointer) { Add(quint64(reinterpret_cast<quintptr>(pointer))); }
    void Add(const QString &text)
    {
        Add(quint64(text.size()));
        AddBytes(text.constData(), size_t(text.size()) * sizeof(QChar));
    }
    void Add(float value)
    {
        quint32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(quint64(bits));
    }
    void AddBytes(const void *data, size_t size)
    {
        const auto *p = static_cast<const uchar *>(data);
        quint64 word = 0;
        for (; size >= 8; size -= 8, p += 8) {
            std::memcpy(&word, p, 8);
            Add(word);
        }
        word = 0;
        std::memcpy(&word, p, size);
        Add(word ^ quint64(size) << 56);
    }
    // Any value of an integral or enumeration type.
    template <class T>
        requires std::is_integral_v<T> || std::is_enum_v<T>
    void Add(T value)
    {
        Add(quint64(value));
    }

    quint64 Value() const { return m_hash; }

private:
    quint64 m_hash = 0xCBF29CE484222325ULL;
};
