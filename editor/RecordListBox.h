#pragma once

#include <QListWidget>
#include <QSignalBlocker>
#include <memory>
#include <vector>

// A list box that owns the records it shows: entry i shows a text and owns record i. It is
// the only owner of the records of the window's working set, so a record leaves the
// scenario exactly when its entry is deleted, and is released then, once.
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
        // The entries go before the records they describe; the owner of the handlers may be
        // half destroyed already, so nobody is told.
        blockSignals(true);
        QListWidget::clear();
    }

    int Count() const { return int(m_records.size()); }
    T *Record(int row) const { return m_records.at(size_t(row)).get(); }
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
            if (m_records[i].get() == record)
                return int(i);
        return -1;
    }
    // Every record in list order.
    QList<T *> Records() const
    {
        QList<T *> result;
        for (const std::unique_ptr<T> &record : m_records)
            result << record.get();
        return result;
    }

    // An entry's tooltip repeats its text, which a narrow list may cut.
    T *Add(const QString &text, std::unique_ptr<T> record)
    {
        addItem(text);
        item(count() - 1)->setToolTip(text);
        m_records.push_back(std::move(record));
        return m_records.back().get();
    }
    void SetText(int row, const QString &text)
    {
        item(row)->setText(text);
        item(row)->setToolTip(text);
    }
    // Deletes the entry and releases its record.
    // Afterwards no entry is selected.
    void Delete(int row)
    {
        const QSignalBlocker quiet(this);
        delete takeItem(row);
        std::unique_ptr<T> doomed = std::move(m_records.at(size_t(row)));
        m_records.erase(m_records.begin() + row);
        setCurrentRow(-1);
        clearSelection();
    }
    // Deletes every entry and releases every record.
    void Clear()
    {
        const QSignalBlocker quiet(this);
        QListWidget::clear();
        m_records.clear();
    }

private:
    std::vector<std::unique_ptr<T>> m_records;
};
