// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small dialog of the optional inputs of the chemical and plant dialogs ("Ionisation and
// Temperature", "Plant Conditions"): a field per input with its unit, each of which may be left
// empty (the field then says what an empty one stands for), and for the chemical the choice of
// its dissociation. OK checks each value given with its entry rule and hands the texts back;
// Cancel changes nothing.

#include "model/EntryRule.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace InputFields {
struct Field;
}

class QComboBox;
class QLabel;
class QLineEdit;
struct AppContext;

class frmOptionalInputs : public QDialog {
    Q_OBJECT
public:
    struct Input {
        QString caption;    // the label, with its accelerator: "p&Ka"
        QString named;      // how a sentence names it: "pKa", "ion log drop"
        QString objectName; // of the field: "txtPKa"
        QString unit;       // shown after the field; "" for none
        QString emptyMeans; // shown in an empty field: "3.5", "the data temperature"
        InputFields::EntryRule rule = InputFields::EntryRule::Any;
        QString text;          // the entry, "" when empty
        bool enabled = true;   // a field that does not apply is shown greyed
        bool ionised = false;  // applies only when the choice is not its first item
        bool required = false; // with ionised: must be given then

        // The field of an optional input as the field table describes it, showing value.
        static Input of(const InputFields::Field& field, std::optional<float> value,
                        const char* caption, const char* objectName, const QString& unit);
    };
    // A choice above the fields: the chemical's dissociation.
    struct Choice {
        QString caption;
        QString objectName;
        QStringList items;
        int index = 0;
        bool enabled = true;
    };

    frmOptionalInputs(AppContext& context, const QString& caption, const QString& intro,
                      std::optional<Choice> choice, std::vector<Input> inputs, const QString& note,
                      int helpTopic, QWidget* parent = nullptr);

    // The texts as edited, in the order of the inputs, and the choice; as given after Cancel.
    std::vector<QString> texts() const;
    int choice() const;
    QLineEdit* field(int index) const { return m_edits[std::size_t(index)]; }
    QComboBox* choiceBox() const { return m_choice; }

    void OK();

private:
    void choiceChanged();

    AppContext& m_context;
    std::vector<Input> m_inputs;
    std::optional<Choice> m_given;
    std::vector<QLineEdit*> m_edits;
    QComboBox* m_choice = nullptr;
    QLabel* m_title = nullptr;
    bool m_accepted = false;
};
