// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary database files for the database tests, a plain SQLite connection beside the model
// database's own for looking at and preparing files, and the SQL scripts of the shipped database.

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace dbtest {

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A script of the application folder's sources, e.g. "schema.sql".
inline QString appScript(const QString& name)
{
    return QStringLiteral(FENDRA_TEST_DATA "/../../app/DataFiles/") + name;
}

// A connection of its own to one file, for preparing fixtures and reading rows directly.
class RawConnection {
public:
    explicit RawConnection(const QString& path)
        : m_name(QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~RawConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    void exec(const QString& sql)
    {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    // The first column of every row of a query.
    QVariantList column(const QString& sql)
    {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        QVariantList values;
        while (q.next())
            values.append(q.value(0));
        return values;
    }

    // Runs an SQL script: "--" comments dropped, statements split at ";" outside quotes.
    void runScript(const QString& file)
    {
        const QString text = QString::fromUtf8(fileBytes(file));
        ASSERT_FALSE(text.isEmpty()) << file.toStdString();
        QString statement;
        QChar quote;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                statement += c;
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
                statement += c;
            } else if (c == QLatin1Char('-') && i + 1 < text.size() &&
                       text[i + 1] == QLatin1Char('-')) {
                while (i < text.size() && text[i] != QLatin1Char('\n'))
                    ++i;
            } else if (c == QLatin1Char(';')) {
                if (!statement.trimmed().isEmpty())
                    exec(statement);
                statement.clear();
            } else {
                statement += c;
            }
        }
        EXPECT_TRUE(statement.trimmed().isEmpty()) << "unterminated: " << statement.toStdString();
    }

private:
    QString m_name;
};

// The shipped database, made from the sources' scripts into path.
inline void makeSampleDatabase(const QString& path)
{
    RawConnection raw(path);
    raw.runScript(appScript(QStringLiteral("schema.sql")));
    raw.runScript(appScript(QStringLiteral("sample.sql")));
}

// The shipped database as it was made at layout version 1 (the number columns only, no version
// in the file), from the scripts kept in the tests' data.
inline void makeVersion1Database(const QString& path)
{
    RawConnection raw(path);
    raw.runScript(QStringLiteral(FENDRA_TEST_DATA "/version1/schema.sql"));
    raw.runScript(QStringLiteral(FENDRA_TEST_DATA "/version1/sample.sql"));
}

} // namespace dbtest
