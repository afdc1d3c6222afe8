/*
 * Helps a line edit name something that exists in the scenario: it completes what is typed, opens
 * a list from a button or the Down key, and gives the lookup and the message for checking a name.
 * NamesOf reads the names from the document for both the lookup and the pickers. Refresh puts them
 * into the string list model that the completer reads, and runs again on the document's signals.
 * ExistingName and NameProblem need no picker.
 */
#include "editor/NamePicker.h"

#include "editor/ScenarioDocument.h"
#include "model/BraskEngine.h"
#include "model/Nation.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStringListModel>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The small down arrow of the list button, drawn once in the text colour: the style's own
// arrow icon is read from image files, which cost the editor's start a visible moment for
// the dozen name fields.
QIcon ListArrowIcon(const QWidget *field)
{
    // Built on the first call and shared from then on, so the first field's text colour holds for
    // every later field, and a later change of palette does not redraw it.
    static const QIcon icon = [field] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(field->palette().color(QPalette::Text));
        painter.drawPolygon(QPolygonF({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)}));
        return QIcon(pixmap);
    }();
    return icon;
}

// The names of one kind, in the document's order.
QStringList NamesOf(const TScenarioDocument &document, TNameKind kind)
{
    QStringList names;
    switch (kind) {
    case TNameKind::Nation:
        for (const TNation *nation : document.Nations())
            names << nation->Name();
        break;
    case TNameKind::Alliance:
        names = document.Alliances();
        break;
    case TNameKind::Zone: {
        const TBraskEngine &engine = document.Engine();
        const int count = engine.ZoneCount();
        names.reserve(count);
        for (int i = 0; i < count; ++i)
            names << engine.Zones(i)->Name();
        break;
    }
    }
    return names;
}

// The order matters to ExistingName: among names that differ from the text only in case, the one
// of the earlier kind wins.
constexpr TNameKind AllKinds[] = {TNameKind::Nation, TNameKind::Alliance, TNameKind::Zone};

} // namespace

// An exact match in any of the kinds wins over one that differs in case. With a nation "Rome" and
// a zone "rome", the text "rome" gives the zone's name and "ROME" the nation's, met first. Answers
// a null string when nothing matches.
QString ExistingName(const TScenarioDocument &document, TNameKinds kinds, const QString &text)
{
    QString found;
    for (const TNameKind kind : AllKinds) {
        if (!kinds.testFlag(kind))
            continue;
        for (const QString &name : NamesOf(document, kind)) {
            if (name == text)
                return name;
            // Only the first loose match is kept, and the search goes on, as an exact one may
            // still follow.
            if (found.isNull() && name.compare(text, Qt::CaseInsensitive) == 0)
                found = name;
        }
    }
    return found;
}

QString NameProblem(const QString &field, const QString &text, TNameKinds kinds)
{
    QStringList words;
    if (kinds.testFlag(TNameKind::Nation))
        words << u"nation"_s;
    if (kinds.testFlag(TNameKind::Alliance))
        words << u"alliance"_s;
    if (kinds.testFlag(TNameKind::Zone))
        words << u"zone"_s;
    QString what = words.value(0);
    // Puts "or" before the last word and commas before the others: two kinds read "nation or
    // zone", three "nation, alliance or zone".
    for (qsizetype i = 1; i < words.size(); ++i)
        what += (i + 1 == words.size() ? u" or "_s : u", "_s) + words[i];
    return field + u" \""_s + text + u"\" names no "_s + what;
}

// The field is the picker's parent and deletes it, so callers need not keep it. The document is
// held by reference and must outlive the field.
TNamePicker::TNamePicker(TScenarioDocument &document, QLineEdit *field, TNameKinds kinds)
    : QObject(field), m_document(document), m_field(field), m_kinds(kinds)
{
    m_model = new QStringListModel(this);
    m_completer = new QCompleter(m_model, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in the name, so "rom" also finds "New Rome".
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(12);
    m_completer->setWidget(field);
    field->setCompleter(m_completer);
    m_listAction = field->addAction(ListArrowIcon(field), QLineEdit::TrailingPosition);
    m_listAction->setToolTip(u"Show the names to choose from (Down)"_s);
    connect(m_listAction, &QAction::triggered, this, &TNamePicker::ShowList);
    field->installEventFilter(this);
    // The names change with the nations, the alliances and the map; a zone's or a record's
    // edit leaves them, and an edit of nations those of a picker that offers none.
    auto refreshFor = [this](TNameKind kind) {
        // The kinds are tested when the signal arrives, not when it is connected, so SetKinds
        // needs no new connections.
        return [this, kind] {
            if (m_kinds.testFlag(kind))
                Refresh();
        };
    };
    connect(&m_document, &TScenarioDocument::NationsChanged, this, refreshFor(TNameKind::Nation));
    connect(&m_document, &TScenarioDocument::AllianceAdded, this, refreshFor(TNameKind::Alliance));
    connect(&m_document, &TScenarioDocument::AllianceRemoved, this, refreshFor(TNameKind::Alliance));
    // A load can change names of every kind, so it refreshes without a test. Zone names have no
    // signal of their own here and are read again with it.
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, &TNamePicker::Refresh);
    Refresh();
}

// Changes only the names offered; the text already in the field stays.
void TNamePicker::SetKinds(TNameKinds kinds)
{
    if (kinds == m_kinds)
        return;
    m_kinds = kinds;
    Refresh();
}

QStringList TNamePicker::Names() const
{
    return m_model->stringList();
}

void TNamePicker::Refresh()
{
    QStringList names;
    for (const TNameKind kind : AllKinds)
        if (m_kinds.testFlag(kind))
            names += NamesOf(m_document, kind);
    // Sorted without regard to case, so "alba" comes before "Berlin" and names of different kinds
    // mix in one list.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // QString() equals any empty string, so a record without a name leaves no blank row.
    names.removeAll(QString());
    // With no names ShowList would do nothing, so its button is hidden as well.
    m_listAction->setVisible(!names.isEmpty());
    // An unchanged list keeps the open list of names as it stands.
    if (names != m_model->stringList())
        m_model->setStringList(names);
}

void TNamePicker::ShowList()
{
    if (m_model->rowCount() == 0)
        return;
    // The line edit takes up its completer's picks while it has the focus, so this comes before
    // the list opens.
    m_field->setFocus();
    // Set by hand because the completer may still hold the prefix of earlier typing, while the
    // field's text may since have been set from code.
    m_completer->setCompletionPrefix(m_field->text());
    // Nothing contains the text: all names are offered, to replace it.
    if (m_completer->completionCount() == 0)
        m_completer->setCompletionPrefix(QString());
    m_completer->complete();
}

// Sees the field's keys before the field does. Down opens the list only when it is closed and has
// names; otherwise the key goes on as usual.
bool TNamePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // On macOS the arrow keys carry the keypad modifier, so it is masked out before the test
        // for plain Down or Alt+Down.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Down && (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier)
            && !m_completer->popup()->isVisible() && m_model->rowCount() > 0) {
            ShowList();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
