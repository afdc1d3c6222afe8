/*
 * Shows a list of problems in a dock and turns the activation of an entry into a request to go to
 * what the entry is about. ShowEntries replaces the whole list through the model, which holds the
 * only copy kept here, and Entries reads it back from there. The dock does no navigation itself:
 * it emits GoToMapSet or GoTo, and the receiver acts on it.
 */
#include "editor/ProblemsDock.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QStyle>
#include <utility>

using namespace Qt::StringLiterals;

// The dock's entries, as the list shows them: each problem's text, which is also its tooltip
// (a narrow dock may cut it), beside the mark of an error or a warning. Each text is held
// once, in its entry.
class TProblemsDock::TEntriesModel : public QAbstractListModel
{
public:
    TEntriesModel(QIcon error, QIcon warning, QObject *parent)
        : QAbstractListModel(parent), m_error(std::move(error)), m_warning(std::move(warning))
    {
    }

    const QList<TEntry> &Entries() const { return m_entries; }
    void SetEntries(const QList<TEntry> &entries)
    {
        // The reset makes attached views drop their old indexes, so the new list may have any
        // length.
        beginResetModel();
        m_entries = entries;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat list: only the invisible root has rows, and an entry has no children.
        return parent.isValid() ? 0 : int(m_entries.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        const TEntry &entry = m_entries[index.row()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::ToolTipRole:
            return entry.Text;
        case Qt::DecorationRole:
            return entry.Error ? m_error : m_warning;
        default:
            return QVariant();
        }
    }

private:
    QList<TEntry> m_entries;
    QIcon m_error;
    QIcon m_warning;
};

TProblemsDock::TProblemsDock(QWidget *parent) : QDockWidget(u"Problems"_s, parent)
{
    setObjectName(u"dockProblems"_s);
    lbProblems = new QListView(this);
    lbProblems->setObjectName(u"lbProblems"_s);
    lbProblems->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view is the model's parent and so deletes it; m_model only refers to it.
    m_model = new TEntriesModel(style()->standardIcon(QStyle::SP_MessageBoxCritical),
                                style()->standardIcon(QStyle::SP_MessageBoxWarning), lbProblems);
    lbProblems->setModel(m_model);
    setWidget(lbProblems);
    connect(lbProblems, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        const int row = index.row();
        if (row < 0 || row >= Entries().size())
            return;
        const TEntry &entry = Entries()[row];
        // A map set problem is located by its zone names, any other by its record's kind, index
        // and name.
        if (entry.RecordKind == MapSetKind)
            Q_EMIT GoToMapSet(entry.Zones);
        else
            Q_EMIT GoTo(entry.RecordKind, entry.RecordIndex, entry.RecordName);
    });
}

TProblemsDock::~TProblemsDock() = default;

const QList<TProblemsDock::TEntry> &TProblemsDock::Entries() const
{
    return m_model->Entries();
}

void TProblemsDock::ShowEntries(const QList<TEntry> &entries)
{
    m_model->SetEntries(entries);
}
