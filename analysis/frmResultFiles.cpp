// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/frmResultFiles.h"

#include "shell/UiBuilders.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

// Asks which of a run's three files to write and hands the answer back through chosen(). Names,
// captions and boxes share one order (summary, sensitivity, samples), so index 2 is the samples
// file throughout. The caller reads chosen() after accept; the boxes keep their state until the
// dialog is destroyed.
frmResultFiles::frmResultFiles(const std::array<QString, 3>& names, std::uint64_t samplesBytes,
                               std::size_t samples, QWidget* parent)
    : QDialog(parent)
{
    Ui::prepareDialog(this, QStringLiteral("frmResultFiles"), tr("Save Uncertainty Results"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Write these files of the run:"), this));
    const QString captions[] = {tr("&Summary: %1").arg(names[0]),
                                tr("S&ensitivity: %1").arg(names[1]),
                                tr("Sa&mples: %1, about %2").arg(names[2], sizeText(samplesBytes))};
    const char* objects[] = {"chkSummary", "chkSensitivity", "chkSamples"};
    for (std::size_t i = 0; i < m_chkFile.size(); ++i) {
        m_chkFile[i] = new QCheckBox(captions[i], this);
        m_chkFile[i]->setObjectName(QLatin1String(objects[i]));
        m_chkFile[i]->setChecked(true);
        layout->addWidget(m_chkFile[i]);
    }
    // The limit is 67,108,864 bytes and counts as large itself; there the label reads about 67.1
    // MB, since sizeText divides by powers of 1000. The other two boxes stay checked, so OK starts
    // enabled.
    if (samplesBytes >= LargeSamplesFile) {
        m_chkFile[2]->setChecked(false);
        auto* warning = new QLabel(
            tr("The samples file holds one line for each of the %1 samples: about %2. "
               "It is written beside the window, which shows its progress and can "
               "cancel it.")
                .arg(QLocale::system().toString(qulonglong(samples)), sizeText(samplesBytes)),
            this);
        warning->setObjectName(QStringLiteral("lblSamplesSize"));
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }
    auto* ok = Ui::makeButton(QStringLiteral("cmdOK"), tr("OK"), this, true);
    auto* cancel = Ui::makeButton(QStringLiteral("cmdCancel"), tr("&Cancel"), this);
    Ui::addButtonRow(layout, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK writes something only when a file is chosen.
    for (QCheckBox* box : m_chkFile)
        connect(box, &QCheckBox::toggled, ok, [this, ok] { ok->setEnabled(chosen().any()); });
    setFixedWidth(std::max(420, sizeHint().width()));
}

ResultFiles frmResultFiles::chosen() const
{
    return {m_chkFile[0]->isChecked(), m_chkFile[1]->isChecked(), m_chkFile[2]->isChecked()};
}

QString frmResultFiles::sizeText(std::uint64_t bytes)
{
    // The C locale gives a decimal point whatever the system language: 1,100,000,000 bytes become
    // "1.1 GB".
    return QLocale::c().formattedDataSize(qint64(bytes), 1, QLocale::DataSizeSIFormat);
}

void frmResultFiles::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; skipping them leaves the dialog where the user moved it.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Ui::centreOnScreen(this);
}
