#include "editor/ProblemsDock.h"

#include "editor/TextTipItem.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>

using namespace Qt::StringLiterals;

TProblemsDock::TProblemsDock(QWidget *parent) : QDockWidget(u"Problems"_s, parent)
{
    setObjectName(u"dockProblems"_s);
    lbProblems = new QListWidget(this);
    lbProblems->setObjectName(u"lbProblems"_s);
    lbProblems->setSelectionMode(QAbstractItemView::SingleSelection);
    setWidget(lbProblems);
    connect(lbProblems, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const int row = lbProblems->row(item);
        if (row < 0 || row >= m_entries.size())
            return;
        const TEntry &entry = m_entries[row];
        if (entry.RecordKind == MapSetKind)
            Q_EMIT GoToMapSet(entry.Zones);
        else
            Q_EMIT GoTo(entry.RecordKind, entry.RecordIndex, entry.RecordName);
    });
}

void TProblemsDock::ShowEntries(const QList<TEntry> &entries)
{
    m_entries = entries;
    lbProblems->clear();
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const TEntry &entry : entries)
        new TTextTipItem(entry.Error ? error : warning, entry.Text, lbProblems);
}
