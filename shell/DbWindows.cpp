// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DbWindows.h"

#include "shell/DbConfirmWindow.h"
#include "shell/DbMessageWindow.h"
#include "shell/UiBuilders.h"

namespace {

// Runs window through open while title is grey; the title then takes back its colour, which is
// still grey while the confirmation of a database message closes.
template <class Window> DbOutcome runGreyed(const WindowOpener& open, QLabel* title, Window& window)
{
    const bool wasGrey = Ui::isTitleGrey(title);
    Ui::setTitleGrey(title, true);
    open(window);
    Ui::setTitleGrey(title, wasGrey);
    return window.outcome();
}

} // namespace

DbWindows::DbWindows(AppContext& context, const WindowOpener& open, QWidget* owner,
                     QLabel* ownerTitle, HelpTopics topics)
    : m_context(context), m_open(open), m_owner(owner), m_ownerTitle(ownerTitle), m_topics(topics)
{
}

DbOutcome DbWindows::confirm(DbTableEntry& entry, DbAction action, const QString& newName,
                             QWidget* parent) const
{
    DbConfirmWindow window(m_context, entry, action, m_topics.confirmation, newName,
                           parent ? parent : m_owner);
    return runGreyed(m_open, m_ownerTitle, window);
}

DbOutcome DbWindows::changeOrRename(DbTableEntry& entry) const
{
    DbMessageWindow window(
        m_context, entry, m_topics.message,
        [this, &entry](DbAction action, const QString& newName, QWidget* parent) {
            return confirm(entry, action, newName, parent);
        },
        m_owner);
    return runGreyed(m_open, m_ownerTitle, window);
}
