#pragma once

#include "model/text/StringUtils.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstring>

// Appends the fields of a record to a string through the string's own buffer: numbers are
// written digit by digit in place and texts copied in one block, with no string made per
// field and no check per character. The string has its final length once the writer is gone.
class TTextWriter
{
public:
    explicit TTextWriter(QString &out) : m_out(out), m_length(out.size()) {}
    ~TTextWriter() { m_out.resize(m_length); }
    TTextWriter(const TTextWriter &) = delete;
    TTextWriter &operator=(const TTextWriter &) = delete;

    void Char(char16_t c)
    {
        Reserve(1);
        m_data[m_length++] = c;
    }
    void Text(QStringView text)
    {
        // An empty view may have no data at all, which memcpy must not be given.
        if (text.isEmpty())
            return;
        Reserve(text.size());
        std::memcpy(m_data + m_length, text.utf16(), size_t(text.size()) * sizeof(char16_t));
        m_length += text.size();
    }
    void Int(qint64 value)
    {
        Reserve(20);
        quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
        if (value < 0)
            m_data[m_length++] = u'-';
        char16_t digits[20];
        int count = 0;
        do {
            digits[count++] = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (count > 0)
            m_data[m_length++] = digits[--count];
    }
    // A number in the general float format (AppendFloat).
    void Float(double value)
    {
        m_out.resize(m_length);
        AppendFloat(m_out, value);
        m_length = m_out.size();
        m_capacity = 0; // the buffer is taken again at the next write
    }
    // A field and its separator.
    void IntField(qint64 value, char16_t separator)
    {
        Int(value);
        Char(separator);
    }
    void TextField(QStringView text, char16_t separator)
    {
        Text(text);
        Char(separator);
    }

private:
    void Reserve(qsizetype n)
    {
        if (m_length + n > m_capacity)
            Grow(n);
    }
    // The string is lengthened to all the room it has (the room doubles when it runs out),
    // so a long text that many writers append to, one after another, moves only now and then.
    void Grow(qsizetype n)
    {
        if (m_out.capacity() < m_length + n)
            m_out.reserve(std::max(m_length + n, 2 * m_length + 64));
        m_out.resize(std::max(m_out.capacity(), m_length + n));
        m_data = reinterpret_cast<char16_t *>(m_out.data());
        m_capacity = m_out.size();
    }

    QString &m_out;
    qsizetype m_length;
    char16_t *m_data = nullptr;
    qsizetype m_capacity = 0;
};
