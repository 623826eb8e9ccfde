// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/ShippedRows.h"

#include "core/modErrOps.h"
#include "shell/MessageService.h"
#include "store/ModelDatabase.h"
#include "store/TableTransfer.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace ShippedRows {

void Offer(MessageService& messages, ModelDatabase& database,
           const AppFolders::DatabaseChoice& choice, const QString& settingsFile,
           const QString& version)
{
    if (!database.isOpen() || database.isReadOnly() ||
        choice.place != AppFolders::DatabasePlace::UserFolder || choice.templatePath.isEmpty() ||
        !QFileInfo::exists(choice.templatePath) ||
        QFileInfo(choice.templatePath).canonicalFilePath() ==
            QFileInfo(database.path()).canonicalFilePath())
        return;
    QSettings settings(settingsFile, QSettings::IniFormat);
    const QString offeredKey = QStringLiteral("Database/ShippedRowsOffered");
    if (settings.value(offeredKey).toString() == version)
        return;
    ModelDatabase shipped;
    if (!shipped.openReadOnly(choice.templatePath).ok())
        return;
    using TableTransfer::Table;
    const auto chemicals = TableTransfer::MissingNames(database, shipped, Table::Chemicals);
    const auto plants = TableTransfer::MissingNames(database, shipped, Table::Plants);
    if (!chemicals.ok() || !plants.ok())
        return;
    settings.setValue(offeredKey, version);
    if (chemicals.value().isEmpty() && plants.value().isEmpty())
        return;
    const auto listed = [](const QStringList& names, const char* one, const char* many) {
        if (names.isEmpty())
            return QString();
        QStringList shown = names.mid(0, 8);
        if (names.size() > shown.size())
            shown << QStringLiteral("and %1 more").arg(names.size() - shown.size());
        return QStringLiteral("%1 %2: %3")
            .arg(names.size())
            .arg(QLatin1String(names.size() == 1 ? one : many), shown.join(QStringLiteral(", ")));
    };
    QStringList parts;
    for (const QString& part : {listed(chemicals.value(), "chemical", "chemicals"),
                                listed(plants.value(), "treatment plant", "treatment plants")})
        if (!part.isEmpty())
            parts << part;
    const QString question =
        QStringLiteral("The database shipped with this version of Fendra holds what your model "
                       "database lacks:\r\n%1.\r\n\r\nPress OK to add them to your model database; "
                       "your own chemicals and plants are not changed. You will not be asked "
                       "again.")
            .arg(parts.join(QStringLiteral(";\r\n")));
    if (messages.show(QStringLiteral("Model Database"), question, StyleCodeQuestion) != AnswerOK)
        return;
    int added = 0;
    for (const Table table : {Table::Chemicals, Table::Plants}) {
        const QResult<TableTransfer::Imported> result =
            TableTransfer::AddMissingRows(database, shipped, table);
        if (!result.ok()) {
            messages.reportFailure(result);
            return;
        }
        if (!result->refusals.isEmpty()) {
            const TableTransfer::Refusal& first = result->refusals.front();
            messages.show(QString::fromLatin1(TitleDatabaseError),
                          QStringLiteral("The shipped %1 were not added: %2")
                              .arg(table == Table::Chemicals ? QStringLiteral("chemicals")
                                                             : QStringLiteral("treatment plants"),
                                   first.reason),
                          StyleCodeWarning);
            continue;
        }
        added += result->added;
    }
    messages.show(QStringLiteral("Model Database"),
                  QStringLiteral("%1 %2 added to your model database.")
                      .arg(added)
                      .arg(added == 1 ? QStringLiteral("row was") : QStringLiteral("rows were")),
                  StyleCodeInformation);
}

} // namespace ShippedRows
