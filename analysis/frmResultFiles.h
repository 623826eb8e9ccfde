// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question Save of the Uncertainty window asks: which of the run's three files to write
// (summary, sensitivity, samples), each named as it will be written, with the samples file's
// size. A samples file that large starts unchosen, with a line that says what writing it takes.

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;

// The files chosen.
struct ResultFiles {
    bool summary = true;
    bool sensitivity = true;
    bool samples = true;
    bool any() const { return summary || sensitivity || samples; }
};

class frmResultFiles : public QDialog {
    Q_OBJECT
public:
    // A samples file from this size on is not proposed and is written beside the window.
    static constexpr std::uint64_t LargeSamplesFile = std::uint64_t(64) * 1024 * 1024;

    // names: the three files' names, in the order summary, sensitivity, samples; samplesBytes:
    // about how large the samples file is, of samples rows.
    frmResultFiles(const std::array<QString, 3>& names, std::uint64_t samplesBytes,
                   std::size_t samples, QWidget* parent = nullptr);

    ResultFiles chosen() const;

    // A size in bytes as people read it: "830 KB", "1.1 GB".
    static QString sizeText(std::uint64_t bytes);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<QCheckBox*, 3> m_chkFile{};
};
