// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/DbTableModel.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numeric>

DbTableModel::DbTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void DbTableModel::setListing(TableListing::Listing listing)
{
    beginResetModel();
    m_listing = std::move(listing);
    applyOrder();
    applyFilter(false);
    endResetModel();
}

void DbTableModel::setFilter(const QString& text)
{
    // A longer text that holds the last one only narrows what is shown.
    const bool narrowing = !m_filter.isEmpty() && text.contains(m_filter, Qt::CaseInsensitive);
    beginResetModel();
    m_filter = text;
    applyFilter(narrowing);
    endResetModel();
}

bool DbTableModel::passes(int row) const
{
    if (m_filter.isEmpty())
        return true;
    for (int c = 0; c < m_listing.columns.size(); ++c) {
        if (m_listing.columns[c].filtered &&
            m_listing.texts[std::size_t(c)][row].contains(m_filter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void DbTableModel::applyFilter(bool narrowing)
{
    const std::vector<int>& from = narrowing ? m_shown : m_order;
    std::vector<int> shown;
    shown.reserve(from.size());
    for (const int row : from) {
        if (passes(row))
            shown.push_back(row);
    }
    m_shown = std::move(shown);
}

void DbTableModel::applyOrder()
{
    const int rows = m_listing.rowCount();
    m_order.resize(std::size_t(rows));
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_sortColumn < 0 || m_sortColumn >= m_listing.columns.size())
        return;
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    const std::size_t c = std::size_t(m_sortColumn);
    if (m_listing.columns[m_sortColumn].kind == TableListing::Kind::Number) {
        const std::vector<double>& v = m_listing.numbers[c];
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const double x = v[std::size_t(a)], y = v[std::size_t(b)];
            if (std::isnan(x) || std::isnan(y))
                return !std::isnan(x) && std::isnan(y);
            return descending ? y < x : x < y;
        });
        return;
    }
    // Folded once, so the sort compares plain texts.
    const QStringList& texts = m_listing.texts[c];
    std::vector<QString> keys;
    keys.reserve(std::size_t(rows));
    for (const QString& t : texts)
        keys.push_back(t.toCaseFolded());
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const QString& x = keys[std::size_t(a)];
        const QString& y = keys[std::size_t(b)];
        if (x.isEmpty() || y.isEmpty())
            return !x.isEmpty() && y.isEmpty();
        return descending ? y < x : x < y;
    });
}

void DbTableModel::sort(int column, Qt::SortOrder order)
{
    Q_EMIT layoutAboutToBeChanged();
    m_sortColumn = column;
    m_sortOrder = order;
    applyOrder();
    applyFilter(false);
    Q_EMIT layoutChanged();
}

QString DbTableModel::text(int shownRow, int column) const
{
    const int row = listingRow(shownRow);
    const std::size_t c = std::size_t(column);
    if (m_listing.columns[column].kind == TableListing::Kind::Text)
        return m_listing.texts[c][row];
    const double value = m_listing.numbers[c][std::size_t(row)];
    if (std::isnan(value))
        return {};
    // As the properties dialogs show it: the shortest text of the single the program reads.
    return NumberText::EntryForm(static_cast<float>(value));
}

QString DbTableModel::tabSeparated(const QList<int>& shownRows) const
{
    const auto cell = [](QString t) {
        t.replace(u'\t', u' ');
        t.replace(u'\n', u' ');
        t.replace(u'\r', u' ');
        return t;
    };
    QStringList headings;
    for (const TableListing::Column& c : m_listing.columns)
        headings << cell(c.heading);
    QString text = headings.join(u'\t') + u'\n';
    for (const int row : shownRows) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << cell(this->text(row, c));
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

int DbTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int DbTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_listing.columns.size());
}

QVariant DbTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::ToolTipRole:
        // A long name or text is whole in its tooltip.
        if (m_listing.columns[index.column()].kind == TableListing::Kind::Text)
            return text(index.row(), index.column());
        return {};
    case Qt::TextAlignmentRole:
        if (m_listing.columns[index.column()].kind == TableListing::Kind::Number)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DbTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_listing.columns[section].heading;
}
