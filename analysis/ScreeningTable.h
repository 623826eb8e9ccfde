// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Screening window's results as a table model: one row per pair, the batch file's columns
// with the window's captions. Sorting and the name filter work on an index of the pairs and the
// cells are made only for the rows drawn, so that a table of hundreds of thousands of pairs
// sorts and filters at once.

#include "analysis/AnalysisRecords.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstddef>
#include <vector>

class ScreeningTable : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role that gives a row's pair index in the run.
    static constexpr int PairRole = Qt::UserRole + 1;
    static constexpr int FirstValueColumn = 3;
    static constexpr int FirstFigureColumn = FirstValueColumn + Analysis::ResultCount;
    static constexpr int ColumnCount = FirstFigureColumn + Analysis::FigureCount;

    ScreeningTable(QStringList headings, QObject* parent = nullptr);

    // The run to show, in table order (no sort, the filter kept); the model keeps pointers to
    // both, which must outlive it or the next call.
    void setRun(const Analysis::BatchInput* input, const Analysis::BatchResult* result);
    // Shows only the pairs whose chemical or plant name contains text, whatever the letter case.
    void setFilter(const QString& text);

    // The pairs of the rows shown, top to bottom, and the pair of one row.
    const std::vector<std::size_t>& shownPairs() const { return m_shown; }
    std::size_t pairOf(int row) const { return m_shown[std::size_t(row)]; }
    std::size_t pairCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Stable, as a table of items sorts: rows that compare equal keep their order. Empty number
    // cells (failed pairs, no sludge wasted) sort below every number.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void applyFilter();

    QStringList m_headings;
    const Analysis::BatchInput* m_input = nullptr;
    const Analysis::BatchResult* m_result = nullptr;
    QStringList m_chemicalNames, m_plantNames;
    std::vector<std::size_t> m_order; // every pair, in the order of the last sort
    std::vector<std::size_t> m_shown; // those the filter keeps, in that order
    QString m_filter;
};
