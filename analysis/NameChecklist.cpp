// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/NameChecklist.h"

NameChecklist::NameChecklist(QObject* parent) : QAbstractListModel(parent) {}

void NameChecklist::setNames(QStringList names)
{
    beginResetModel();
    m_names = std::move(names);
    m_checked.assign(static_cast<std::size_t>(m_names.size()), 1);
    m_filter.clear();
    m_shown.resize(static_cast<std::size_t>(m_names.size()));
    for (int i = 0; i < m_names.size(); ++i)
        m_shown[static_cast<std::size_t>(i)] = i;
    endResetModel();
}

void NameChecklist::setFilter(const QString& text)
{
    beginResetModel();
    m_filter = text;
    m_shown.clear();
    for (int i = 0; i < m_names.size(); ++i)
        if (text.isEmpty() || m_names[i].contains(text, Qt::CaseInsensitive))
            m_shown.push_back(i);
    endResetModel();
}

void NameChecklist::setShownChecked(bool checked)
{
    for (const int i : m_shown)
        m_checked[static_cast<std::size_t>(i)] = checked ? 1 : 0;
    if (!m_shown.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

int NameChecklist::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant NameChecklist::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int i = nameOfRow(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_names[i];
    if (role == Qt::CheckStateRole)
        return isChecked(i) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool NameChecklist::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::CheckStateRole)
        return false;
    const int i = nameOfRow(index.row());
    m_checked[static_cast<std::size_t>(i)] = value.value<Qt::CheckState>() == Qt::Checked ? 1 : 0;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags NameChecklist::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}
