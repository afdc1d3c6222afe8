#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Errors carry a message text, as the rest of the program shows them to people.
class EBraskError : public std::exception
{
public:
    explicit EBraskError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that does not convert to the number a field needs.
class EConvertError : public EBraskError
{
public:
    using EBraskError::EBraskError;
};

// A position outside a list.
class EListError : public EBraskError
{
public:
    explicit EListError(qsizetype index)
        : EBraskError(QStringLiteral("List index out of bounds (%1)").arg(index)) {}
};

// An object that is not of the class an operation needs.
class EInvalidCast : public EBraskError
{
public:
    EInvalidCast() : EBraskError(QStringLiteral("Invalid class typecast")) {}
};

// A file that cannot be read or written.
class EFileError : public EBraskError
{
public:
    using EBraskError::EBraskError;
};

// A load that stopped at a line of a file: names the file, the line (1-based) and the field.
class ELoadError : public EBraskError
{
public:
    ELoadError(QString fileName, int line, QString field, const QString &reason)
        : EBraskError(Compose(fileName, line, field, reason)),
          m_file(std::move(fileName)), m_line(line), m_field(std::move(field)), m_reason(reason) {}

    const QString &File() const { return m_file; }
    int Line() const { return m_line; }
    const QString &Field() const { return m_field; }
    const QString &Reason() const { return m_reason; }

private:
    static QString Compose(const QString &file, int line, const QString &field, const QString &reason)
    {
        QString where = file;
        if (line > 0)
            where += QLatin1Char(':') + QString::number(line);
        if (!field.isEmpty())
            where += QStringLiteral(": field ") + field;
        return where + QStringLiteral(": ") + reason;
    }

    QString m_file;
    int m_line;
    QString m_field;
    QString m_reason;
};

// Runs a piece of decoding and names the field in the error it raises, so that a load can
// say which field of which line was wrong.
class EFieldError : public EBraskError
{
public:
    EFieldError(QString field, const QString &reason)
        : EBraskError(reason), m_field(std::move(field)) {}
    const QString &Field() const { return m_field; }

private:
    QString m_field;
};

template <class F>
decltype(auto) InField(const char *field, F &&work)
{
    try {
        return work();
    } catch (const EFieldError &) {
        throw;
    } catch (const EBraskError &e) {
        throw EFieldError(QString::fromLatin1(field), e.Message());
    }
}
