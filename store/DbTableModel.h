// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table model over the listing of the chemical or plant table (TableListing), for a table
// view: it filters by a text in the name (letter case does not count) and sorts by any column,
// itself, so that a hundred thousand rows filter as the user types. The listing is held once;
// the view asks only for the rows it draws.

#include "store/TableListing.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <vector>

class DbTableModel : public QAbstractTableModel {
public:
    explicit DbTableModel(QObject* parent = nullptr);

    // Shows the rows of a new listing with the filter and sort order kept.
    void setListing(TableListing::Listing listing);
    const TableListing::Listing& listing() const { return m_listing; }

    // Shows only the rows that contain text in a filtered column (the name), whatever the letter
    // case; "" shows every row.
    void setFilter(const QString& text);
    const QString& filter() const { return m_filter; }

    // Every row of the listing, shown or not.
    int totalRows() const { return m_listing.rowCount(); }
    // The listing's row of a shown row.
    int listingRow(int shownRow) const { return m_shown[std::size_t(shownRow)]; }
    // The name and the text of a cell of a shown row, as the view shows it.
    const QString& name(int shownRow) const { return m_listing.name(listingRow(shownRow)); }
    qint64 rowid(int shownRow) const { return m_listing.rowid(listingRow(shownRow)); }
    QString text(int shownRow, int column) const;
    // Shown rows as tab-separated lines: the headings, then each row in the order given; a line
    // ends with a line feed.
    QString tabSeparated(const QList<int>& shownRows) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Numbers sort by value, texts without letter case; an empty cell sorts after every value
    // in either order, and equal cells keep table order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void applyOrder();
    void applyFilter(bool narrowing);
    bool passes(int row) const;

    TableListing::Listing m_listing;
    QString m_filter;
    int m_sortColumn = -1; // -1: table order
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<int> m_order; // every listing row, in the sort order
    std::vector<int> m_shown; // the rows of m_order that pass the filter
};
