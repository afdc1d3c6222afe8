#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QSignalBlocker>
#include <functional>
#include <utility>
#include <vector>

// The rows of a TRecordListBox: row i stands for record i. An entry's text is made from its
// record each time the view asks for it, so a long list holds no text of its own and no
// entry can fall behind its record. The tooltip repeats the text whole, which a narrow list
// may cut.
template <class T>
class TRecordListModel : public QAbstractListModel
{
public:
    using TText = std::function<QString(const T *)>;

    TRecordListModel(TText text, QObject *parent) : QAbstractListModel(parent), m_text(std::move(text)) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
            return QVariant();
        return Text(index.row());
    }

    QString Text(int row) const { return m_text(m_records.at(size_t(row))); }
    const std::vector<T *> &Records() const { return m_records; }

    void Reset(std::vector<T *> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }
    void Insert(int row, T *record)
    {
        beginInsertRows(QModelIndex(), row, row);
        m_records.insert(m_records.begin() + row, record);
        endInsertRows();
    }
    void Remove(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        m_records.erase(m_records.begin() + row);
        endRemoveRows();
    }
    // The texts of rows `first` to `last` may have changed: the view asks for them again.
    void TextsChanged(int first, int last)
    {
        if (first <= last)
            Q_EMIT dataChanged(index(first), index(last), {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
    }

private:
    TText m_text;
    std::vector<T *> m_records;
};

// A list box that shows records of the scenario document, entry i for record i, each by the
// text `text` makes of it. The document owns the records; the list is filled from it after a
// load and follows each record added, removed or changed. The view measures every entry when
// it lays the list out, as a list of items does, so that it scrolls as far as the widest.
template <class T>
class TRecordListBox : public QListView
{
public:
    explicit TRecordListBox(typename TRecordListModel<T>::TText text, QWidget *parent = nullptr)
        : QListView(parent), m_model(new TRecordListModel<T>(std::move(text), this))
    {
        setModel(m_model);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }
    ~TRecordListBox() override
    {
        // The owner of the handlers may be half destroyed already, so nobody is told.
        blockSignals(true);
        selectionModel()->blockSignals(true);
    }

    int Count() const { return m_model->rowCount(); }
    T *Record(int row) const { return m_model->Records().at(size_t(row)); }
    // The entry's text, as the list shows it.
    QString Text(int row) const { return m_model->Text(row); }
    // The current entry's row, or -1; the current entry need not be selected.
    int currentRow() const { return currentIndex().row(); }
    // Makes the entry at `row` current and the one selected; none for a row outside the list.
    void setCurrentRow(int row)
    {
        selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
    }
    // The selected entry's row, or -1.
    int SelectedRow() const
    {
        const int row = currentRow();
        return row >= 0 && selectionModel()->isSelected(m_model->index(row)) ? row : -1;
    }
    T *SelectedRecord() const
    {
        const int row = SelectedRow();
        return row < 0 ? nullptr : Record(row);
    }
    int RowOf(const T *record) const
    {
        const std::vector<T *> &records = m_model->Records();
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i] == record)
                return int(i);
        return -1;
    }
    QList<T *> Records() const { return QList<T *>(m_model->Records().begin(), m_model->Records().end()); }

    // The record at `row` changed: its entry shows its text again.
    void RecordChanged(int row) { m_model->TextsChanged(row, row); }
    // Shows the records. The record selected stays selected while it is shown; otherwise the
    // entry at `selectRow` is selected, if there is one, or none.
    void ShowRecords(const QList<T *> &records, int selectRow = -1)
    {
        const QSignalBlocker quiet(this);
        const int selected = SelectedRow();
        const T *kept = selected >= 0 ? Record(selected) : nullptr;
        const int keptRow = kept ? int(records.indexOf(const_cast<T *>(kept))) : -1;
        m_model->Reset(std::vector<T *>(records.begin(), records.end()));
        const int row = keptRow >= 0 ? keptRow : selectRow;
        if (row >= 0 && row < Count()) {
            setCurrentRow(row);
        } else {
            setCurrentRow(-1);
            clearSelection();
        }
    }
    // The entries' texts again, for what the records refer to changed; the list, its
    // selection and its scroll position stay.
    void UpdateTexts() { m_model->TextsChanged(0, Count() - 1); }
    // One record added at `row`; the entry selected stays selected.
    void InsertRecord(int row, T *record)
    {
        const QSignalBlocker quiet(this);
        m_model->Insert(row, record);
    }
    // The record at `row` removed; none is selected when it was.
    void RemoveRecord(int row)
    {
        const QSignalBlocker quiet(this);
        const bool selected = SelectedRow() == row;
        m_model->Remove(row);
        if (selected) {
            setCurrentRow(-1);
            clearSelection();
        }
    }
    // The records are about to be released: the list keeps no pointer to them.
    void Forget()
    {
        const QSignalBlocker quiet(this);
        m_model->Reset({});
    }

private:
    TRecordListModel<T> *m_model;
};
