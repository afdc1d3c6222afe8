#pragma once

#include "editor/TextTipItem.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <functional>
#include <vector>

// A list box that shows records of the scenario document, entry i for record i. The document
// owns the records; the list is filled from it after a load and follows each record added,
// removed or changed.
template <class T>
class TRecordListBox : public QListWidget
{
public:
    explicit TRecordListBox(QWidget *parent = nullptr) : QListWidget(parent)
    {
        setSelectionMode(QAbstractItemView::SingleSelection);
    }
    ~TRecordListBox() override
    {
        // The owner of the handlers may be half destroyed already, so nobody is told.
        blockSignals(true);
        QListWidget::clear();
    }

    int Count() const { return int(m_records.size()); }
    T *Record(int row) const { return m_records.at(size_t(row)); }
    // The selected entry's row, or -1.
    int SelectedRow() const
    {
        const int row = currentRow();
        return row >= 0 && item(row)->isSelected() ? row : -1;
    }
    T *SelectedRecord() const
    {
        const int row = SelectedRow();
        return row < 0 ? nullptr : Record(row);
    }
    int RowOf(const T *record) const
    {
        for (size_t i = 0; i < m_records.size(); ++i)
            if (m_records[i] == record)
                return int(i);
        return -1;
    }
    QList<T *> Records() const { return QList<T *>(m_records.begin(), m_records.end()); }

    // An entry's tooltip repeats its text (TTextTipItem).
    void SetText(int row, const QString &text) { item(row)->setText(text); }
    // Shows the records with their texts. The record selected stays selected while it is
    // shown; otherwise the entry at `selectRow` is selected, if there is one, or none.
    void ShowRecords(const QList<T *> &records, const std::function<QString(const T *)> &text, int selectRow = -1)
    {
        const QSignalBlocker quiet(this);
        const int selected = SelectedRow();
        const T *kept = selected >= 0 ? m_records[size_t(selected)] : nullptr;
        const int keptRow = kept ? int(records.indexOf(const_cast<T *>(kept))) : -1;
        QListWidget::clear();
        m_records.assign(records.begin(), records.end());
        for (T *record : records)
            addItem(new TTextTipItem(text(record)));
        const int row = keptRow >= 0 ? keptRow : selectRow;
        if (row >= 0 && row < count()) {
            setCurrentRow(row);
        } else {
            setCurrentRow(-1);
            clearSelection();
        }
    }
    // The entries' texts again, for the records `which` names; the list, its selection and
    // its scroll position stay.
    void UpdateTexts(const std::function<QString(const T *)> &text, const std::function<bool(const T *)> &which)
    {
        const QSignalBlocker quiet(this);
        for (int row = 0; row < count(); ++row) {
            if (!which(m_records[size_t(row)]))
                continue;
            const QString entry = text(m_records[size_t(row)]);
            if (item(row)->text() != entry)
                item(row)->setText(entry);
        }
    }
    // One record added at `row`; the entry selected stays selected.
    void InsertRecord(int row, T *record, const QString &text)
    {
        const QSignalBlocker quiet(this);
        insertItem(row, new TTextTipItem(text));
        m_records.insert(m_records.begin() + row, record);
    }
    // The record at `row` removed; none is selected when it was.
    void RemoveRecord(int row)
    {
        const QSignalBlocker quiet(this);
        const bool selected = SelectedRow() == row;
        delete takeItem(row);
        m_records.erase(m_records.begin() + row);
        if (selected) {
            setCurrentRow(-1);
            clearSelection();
        }
    }
    // The records are about to be released: the list keeps no pointer to them.
    void Forget()
    {
        const QSignalBlocker quiet(this);
        QListWidget::clear();
        m_records.clear();
    }

private:
    std::vector<T *> m_records;
};
