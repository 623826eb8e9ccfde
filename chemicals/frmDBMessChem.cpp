/*
 * Asks what to do with a chemical entry whose name the database already holds: change the stored
 * row or add the entry under another name. The constructor builds the widgets and looks up the
 * stored spelling of the name. On OK, confirm checks the choice and hands it to openConfirmation,
 * which puts the pending action into the shared application state and runs frmConfirmChem through
 * the caller's window opener. The result of that second dialog is copied into m_outcome, so it has
 * to be read after this dialog has closed.
 */
#include "frmDBMessChem.h"

#include "AppContext.h"
#include "ChemDialogParts.h"
#include "ModelDatabase.h"
#include "UiBuilders.h"
#include "frmConfirmChem.h"
#include "modDBChemOps.h"
#include "modRecordCheck.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

frmDBMessChem::frmDBMessChem(AppContext& context, ModelDatabase& db, ChemEntryTexts entry,
                             WindowOpener openWindow, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db), m_entry(std::move(entry)),
      m_openWindow(std::move(openWindow))
{
    setObjectName(QStringLiteral("frmDBMessChem"));
    setWindowTitle(QStringLiteral("Chemical Database Message"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    {
        Ui::BusyPointer busy;
        buildLayout();
        // The stored row's own spelling of the name, which a change then acts on.
        QString name = m_entry.Name;
        // The lookup may find the name in another spelling. When it yields no row, the label keeps
        // the name as it was entered.
        if (const auto stored = modDBChemOps::FindChemicalFolded(m_db, name); stored.value)
            name = Ui::qs(stored.value->Name);
        Ui::setNameText(m_lblOptSave, name + QStringLiteral(" in the database."));
        m_optSave[0]->setChecked(true);
    }
    // The size is frozen only after the name is in its label, because the hint has to include the
    // width of that text.
    setFixedSize(sizeHint());

    // Typing a new name selects the rename option. Clearing the field does not switch back to the
    // change option.
    connect(m_txtNewNm, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_optSave[1]->setChecked(true);
    });
    connect(m_cmdOK, &QPushButton::clicked, this, &frmDBMessChem::confirm);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmDBMessChem::reject);
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] {
        m_cmdOK->setFocus(Qt::OtherFocusReason);
        m_context.help(36, this, m_title);
    });
}

void frmDBMessChem::buildLayout()
{
    m_title = Ui::makeTitleStrip(QStringLiteral("Chemical Database Message"), this);

    m_label2 = new QLabel(QStringLiteral("The Chemical you have selected to save is in the\n"
                                         "Chemical Database, however one or more of the \n"
                                         "Chemical properties differ from those in the Database."),
                          this);
    m_label2->setObjectName(QStringLiteral("Label2"));

    auto* options = new QGridLayout;
    options->setColumnMinimumWidth(0, 20);
    options->setColumnStretch(3, 1);
    m_optSave[0] = new QRadioButton(QStringLiteral("CHANGE the properties of "), this);
    m_optSave[0]->setObjectName(QStringLiteral("optSave(0)"));
    m_lblOptSave = new QLabel(this);
    m_lblOptSave->setObjectName(QStringLiteral("lblOptSave"));
    m_optSave[1] =
        new QRadioButton(QStringLiteral("RENAME this chemical and add to the database."), this);
    m_optSave[1]->setObjectName(QStringLiteral("optSave(1)"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_optSave[0], 0);
    group->addButton(m_optSave[1], 1);
    m_txtNewNm = new QLineEdit(this);
    m_txtNewNm->setObjectName(QStringLiteral("txtNewNm"));
    m_txtNewNm->setMinimumWidth(260);
    // The line edit cuts longer input itself, so confirm has no length check of its own.
    m_txtNewNm->setMaxLength(modRecordCheck::MaxNameLength);

    auto* changeRow = new QHBoxLayout;
    changeRow->setSpacing(0);
    changeRow->addWidget(m_optSave[0]);
    changeRow->addWidget(m_lblOptSave);
    changeRow->addStretch(1);
    options->addLayout(changeRow, 0, 0, 1, 4);
    options->addWidget(m_optSave[1], 1, 0, 1, 4);
    options->addWidget(new QLabel(QStringLiteral("New Name"), this), 2, 1);
    options->addWidget(m_txtNewNm, 2, 2, 1, 2);

    using ChemDialogParts::button;
    m_cmdOK = button(QStringLiteral("O&K"), QStringLiteral("cmdOK"), this, true);
    m_cmdCancel = button(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), this);
    m_cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdHelp);

    auto* content = new QVBoxLayout;
    content->setSpacing(10);
    content->addWidget(m_label2);
    content->addLayout(options);
    content->addLayout(buttons);

    ChemDialogParts::setTitledLayout(this, m_title, content);
}

void frmDBMessChem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example after minimizing. Centring
    // on those would move a window the user has placed.
    if (!event->spontaneous())
        Ui::centreOnScreen(this);
}

void frmDBMessChem::confirm()
{
    if (m_optSave[0]->isChecked()) {
        // A change carries no new name. The dialog closes afterwards whether or not the
        // confirmation was carried out; the difference shows only in m_outcome.
        openConfirmation(PendingAction::ChangeChemical, QString());
        accept();
        return;
    }

    MessageService& messages = m_context.messages;
    const MessageCatalogue& cat = messages.catalogue();
    // Marks the field, shows the message and puts the cursor back. It returns nothing, so "return
    // refuse(...)" leaves confirm with the dialog still open.
    const auto refuse = [&](const QString& title, const QString& text, const QString& style) {
        Ui::setFieldLook(m_txtNewNm, Ui::FieldLook::Highlighted);
        messages.show(title, text, style, this);
        m_txtNewNm->setFocus(Qt::OtherFocusReason);
    };
    const QString name = m_txtNewNm->text();
    if (name.isEmpty())
        return refuse(cat.TitleIncompleteField, cat.MsgNotCompleted, cat.StyleInformation);
    // A name of blanks only would be stored as a chemical nobody can select or check.
    if (name.trimmed().isEmpty())
        return refuse(cat.TitleInvalidEntry, cat.MsgInvalidName, cat.StyleWarning);
    const auto inUse = modDBChemOps::IsChemicalStored(m_db, name);
    // The status is tested before the value: a failed query says nothing about whether the name is
    // free.
    if (!ChemDialogParts::reportDbStatus(m_context.messages, inUse.status, this))
        return;
    if (inUse.value)
        return refuse(QString(), cat.MsgNameInUse, cat.StyleInformation);

    openConfirmation(PendingAction::RenameChemical, name);
    accept();
}

void frmDBMessChem::openConfirmation(std::string_view action, const QString& newName)
{
    // Set before the confirmation is built, as its constructor takes no action argument.
    m_context.state.General.PendingDbAction = action;
    Ui::setTitleGrey(m_title, true);
    // The confirmation is a local object, so the opener must run it to its end before returning;
    // its outcome is copied before it is destroyed.
    frmConfirmChem confirm(m_context, m_db, m_entry, newName, this);
    m_openWindow(confirm);
    m_outcome = confirm.outcome();
    Ui::setTitleGrey(m_title, false);
}
