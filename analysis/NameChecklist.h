// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Screening window's lists of chemicals and plants: every stored name with a check box, a
// filter that shows the names containing a text (letter case does not count), and All / None on
// the names shown. A model for a list view, so that a table of a hundred thousand chemicals opens
// and filters at once: the names are held once, the view asks only for the rows it draws.

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

class NameChecklist : public QAbstractListModel {
public:
    explicit NameChecklist(QObject* parent = nullptr);

    // Every name, in table order, all checked; the filter is cleared.
    void setNames(QStringList names);
    // Shows only the names that contain text, whatever the letter case; "" shows every name.
    void setFilter(const QString& text);
    // Checks or unchecks the names shown.
    void setShownChecked(bool checked);

    // Every name (not only those shown), in table order, and whether it is checked.
    int nameCount() const { return static_cast<int>(m_names.size()); }
    const QString& name(int i) const { return m_names[i]; }
    bool isChecked(int i) const { return m_checked[static_cast<std::size_t>(i)] != 0; }
    // The index into the names of a shown row.
    int nameOfRow(int row) const { return m_shown[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_names;
    std::vector<char> m_checked;
    std::vector<int> m_shown; // indices into m_names, ascending
    QString m_filter;
};
