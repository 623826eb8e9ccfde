// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ScreeningTable.h"

#include "shell/GridBuilders.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Analysis;

ScreeningTable::ScreeningTable(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), m_headings(std::move(headings))
{
}

void ScreeningTable::setRun(const BatchInput* input, const BatchResult* result)
{
    beginResetModel();
    m_input = input;
    m_result = result;
    m_chemicalNames.clear();
    m_plantNames.clear();
    if (m_input != nullptr) {
        m_chemicalNames.reserve(qsizetype(m_input->chemicals.size()));
        for (const BatchChemical& c : m_input->chemicals)
            m_chemicalNames << QString::fromStdString(c.record.Name);
        for (const BatchPlant& p : m_input->plants)
            m_plantNames << QString::fromStdString(p.record.Name);
    }
    m_order.resize(pairCount());
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    applyFilter();
    endResetModel();
}

std::size_t ScreeningTable::pairCount() const
{
    if (m_input == nullptr || m_result == nullptr || m_input->plants.empty())
        return 0;
    return std::min(m_result->pairs.size(), m_input->chemicals.size() * m_input->plants.size());
}

void ScreeningTable::setFilter(const QString& text)
{
    beginResetModel();
    m_filter = text;
    applyFilter();
    endResetModel();
}

void ScreeningTable::applyFilter()
{
    m_shown.clear();
    if (m_filter.isEmpty()) {
        m_shown = m_order;
        return;
    }
    // Each name is matched once, then each pair by its two names.
    const auto matches = [this](const QStringList& names) {
        std::vector<char> hit(std::size_t(names.size()));
        for (qsizetype i = 0; i < names.size(); ++i)
            hit[std::size_t(i)] = names[i].contains(m_filter, Qt::CaseInsensitive) ? 1 : 0;
        return hit;
    };
    const std::vector<char> chemicals = matches(m_chemicalNames), plants = matches(m_plantNames);
    const std::size_t plantCount = plants.size();
    for (std::size_t k : m_order)
        if (chemicals[k / plantCount] || plants[k % plantCount])
            m_shown.push_back(k);
}

int ScreeningTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int ScreeningTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScreeningTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_shown.size()))
        return {};
    const std::size_t k = m_shown[std::size_t(index.row())];
    const PairResult& pair = m_result->pairs[k];
    const std::size_t plants = m_input->plants.size();
    const int column = index.column();
    if (role == PairRole)
        return QVariant::fromValue(qulonglong(k));
    if (role == Qt::TextAlignmentRole)
        return column >= FirstValueColumn ? QVariant(int(Grids::ValueAlign)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (role == Qt::ToolTipRole && column != 2)
        return {};
    switch (column) {
    case 0:
        return m_chemicalNames[qsizetype(k / plants)];
    case 1:
        return m_plantNames[qsizetype(k % plants)];
    case 2:
        return pair.finished ? QStringLiteral("ok") : QString::fromStdString(pair.failure);
    default:
        break;
    }
    if (column < FirstFigureColumn) {
        const double v = pair.values[std::size_t(column - FirstValueColumn)];
        return pair.finished ? Grids::number(v) : QString();
    }
    const double v = pair.figures[std::size_t(column - FirstFigureColumn)];
    // A plant that wastes no VSS has no sludge figure.
    if (pair.finished && !std::isnan(v))
        return Grids::number(v);
    return pair.finished ? tr("none wasted") : QString();
}

QVariant ScreeningTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_headings.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headings[section];
}

void ScreeningTable::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount || pairCount() == 0)
        return;
    beginResetModel();
    const std::size_t plants = m_input->plants.size();
    const std::vector<PairResult>& pairs = m_result->pairs;
    const auto stable = [&](auto less) {
        if (order == Qt::AscendingOrder)
            std::stable_sort(m_order.begin(), m_order.end(), less);
        else
            std::stable_sort(m_order.begin(), m_order.end(),
                             [&less](std::size_t a, std::size_t b) { return less(b, a); });
    };
    if (column == 0) {
        stable([&](std::size_t a, std::size_t b) {
            return m_chemicalNames[qsizetype(a / plants)] < m_chemicalNames[qsizetype(b / plants)];
        });
    } else if (column == 1) {
        stable([&](std::size_t a, std::size_t b) {
            return m_plantNames[qsizetype(a % plants)] < m_plantNames[qsizetype(b % plants)];
        });
    } else if (column == 2) {
        // By the status text: "ok" or the failure's sentence.
        std::vector<QString> status(pairs.size());
        for (std::size_t k : m_order)
            status[k] =
                pairs[k].finished ? QStringLiteral("ok") : QString::fromStdString(pairs[k].failure);
        stable([&](std::size_t a, std::size_t b) { return status[a] < status[b]; });
    } else {
        // A number, or none (a failed pair, no sludge wasted): none sorts below every number.
        const bool figure = column >= FirstFigureColumn;
        const std::size_t at =
            std::size_t(figure ? column - FirstFigureColumn : column - FirstValueColumn);
        const auto key = [&](std::size_t k, double& v) {
            const PairResult& p = pairs[k];
            v = figure ? p.figures[at] : p.values[at];
            return p.finished && !std::isnan(v);
        };
        stable([&](std::size_t a, std::size_t b) {
            double va = 0, vb = 0;
            const bool ha = key(a, va), hb = key(b, vb);
            if (ha != hb)
                return !ha;
            return ha && va < vb;
        });
    }
    applyFilter();
    endResetModel();
}
