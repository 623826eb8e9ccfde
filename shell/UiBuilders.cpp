// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/UiBuilders.h"

#include "core/modErrOps.h"
#include "model/modRecordCheck.h"
#include "shell/MessageService.h"
#include "shell/TolvaCheckBox.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

namespace {

const char* const LookProperty = "fendraFieldLook";

void setTitleColour(QLabel* title, const QColor& colour)
{
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);
}

// Brings the tab page that holds widget to the front of its tab widget.
void showTabOf(QWidget* widget)
{
    for (QWidget* page = widget; page; page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr) {
            if (tabs->indexOf(page) >= 0)
                tabs->setCurrentWidget(page);
        }
    }
}

// Moves the focus of one field on Up and Down.
class ArrowFocus : public QObject {
public:
    ArrowFocus(QWidget* field, ArrowTarget target, Qt::FocusReason reason)
        : QObject(field), m_target(std::move(target)), m_reason(reason)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
            return false;
        QWidget* target = m_target(key->key() == Qt::Key_Up);
        if (!target)
            return false;
        if (target->isEnabled())
            showTabOf(target);
        if (target->isEnabled() && target->isVisible())
            target->setFocus(m_reason);
        return true;
    }

private:
    ArrowTarget m_target;
    Qt::FocusReason m_reason;
};

} // namespace

QLabel* makeTitleStrip(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAutoFillBackground(true);
    title->setAlignment(Qt::AlignCenter);
    title->setMargin(6);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    title->setFont(font);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setTitleColour(title, TitleTeal);
    return title;
}

void setTitledLayout(QDialog* dialog, QLabel* title, QLayout* content)
{
    content->setContentsMargins(10, 8, 10, 10);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(title);
    outer->addLayout(content);
}

void setTitleGrey(QLabel* title, bool grey)
{
    if (title)
        setTitleColour(title, grey ? TitleGrey : TitleTeal);
}

bool isTitleGrey(const QLabel* title)
{
    return title && title->palette().color(QPalette::Window) == TitleGrey;
}

void setFieldLook(QWidget* field, FieldLook look)
{
    if (!field)
        return;
    const QPalette standard = QApplication::palette(field);
    QColor base;
    switch (look) {
    case FieldLook::Normal:
        base = standard.color(QPalette::Active, QPalette::Base);
        break;
    case FieldLook::Disabled:
        base = standard.color(QPalette::Active, QPalette::Button);
        break;
    case FieldLook::Highlighted:
        base = Highlight;
        break;
    }
    QPalette palette = field->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, base);
    field->setPalette(palette);

    const bool wasHighlighted = fieldLook(field) == FieldLook::Highlighted;
    field->setProperty(LookProperty, static_cast<int>(look));

    // A highlighted entry field loses the highlight by itself at its next change of text.
    if (look == FieldLook::Highlighted && !wasHighlighted) {
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            QObject::connect(
                edit, &QLineEdit::textChanged, edit,
                [edit] {
                    if (fieldLook(edit) == FieldLook::Highlighted)
                        setFieldLook(edit, FieldLook::Normal);
                },
                Qt::SingleShotConnection);
        }
    }
}

FieldLook fieldLook(const QWidget* field)
{
    const QVariant look = field ? field->property(LookProperty) : QVariant();
    return look.isValid() ? static_cast<FieldLook>(look.toInt()) : FieldLook::Normal;
}

void prepareDialog(QDialog* dialog, const QString& objectName, const QString& caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QPushButton* makeButton(const QString& objectName, const QString& caption, QWidget* parent,
                        bool isDefault)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    return button;
}

void addButtonRow(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : buttons)
        row->addWidget(button);
    layout->addLayout(row);
}

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QLabel* makeValueLabel(const QString& objectName, QWidget* parent, int minimumWidth,
                       Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(alignment);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(minimumWidth);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

BusyPointer::BusyPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}

void setArrowFocus(QWidget* field, ArrowTarget target, Qt::FocusReason reason)
{
    if (field)
        field->installEventFilter(new ArrowFocus(field, std::move(target), reason));
}

void setArrowFocus(QWidget* field, QWidget* up, QWidget* down, Qt::FocusReason reason)
{
    setArrowFocus(
        field,
        [up = QPointer<QWidget>(up), down = QPointer<QWidget>(down)](bool toUp) {
            return toUp ? up.data() : down.data();
        },
        reason);
}

QCompleter* addNameCompleter(QComboBox* names)
{
    auto* completer = new QCompleter(names->model(), names);
    completer->setObjectName(names->objectName() + QStringLiteral("Completer"));
    completer->setCompletionColumn(names->modelColumn());
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(10);
    names->setCompleter(completer);
    keepNameOnLeave(names);
    QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), names,
                     [names](const QString& name) {
                         const int index = names->findText(name, Qt::MatchExactly);
                         if (index < 0)
                             return;
                         names->setCurrentIndex(index);
                         Q_EMIT names->activated(index);
                     });
    return completer;
}

namespace {

// Delivers a name list's focus-out (which reaches the list or its line edit) with the line edit
// silent: the list's own handler of the
// line edit's editingFinished would otherwise select a stored name matching the text and raise
// activated, which loads that stored entry over the values shown.
class NameLeaveFilter : public QObject {
public:
    explicit NameLeaveFilter(QComboBox* names)
        : QObject(names), m_names(names), m_line(names->lineEdit())
    {
        setObjectName(QStringLiteral("nameLeaveFilter"));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut || m_delivering)
            return QObject::eventFilter(watched, event);
        // A widget that is being destroyed is no longer a line edit or a name list (its focus
        // leaves as it goes): there is no name left to keep then.
        QLineEdit* line = qobject_cast<QLineEdit*>(m_line.data());
        const bool alive = qobject_cast<QComboBox*>(watched) || qobject_cast<QLineEdit*>(watched);
        if (!line || !alive || (watched != m_names && watched != line))
            return QObject::eventFilter(watched, event);
        m_delivering = true;
        {
            const QSignalBlocker quiet(line);
            QCoreApplication::sendEvent(watched, event);
        }
        m_delivering = false;
        return true;
    }

private:
    QObject* m_names;
    QPointer<QObject> m_line;
    bool m_delivering = false;
};

} // namespace

void keepNameOnLeave(QComboBox* names)
{
    if (names->findChild<QObject*>(QStringLiteral("nameLeaveFilter"), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new NameLeaveFilter(names);
    names->installEventFilter(filter);
    if (names->lineEdit())
        names->lineEdit()->installEventFilter(filter);
}

QStringList entryState(const QWidget* dialog, const QWidget* except)
{
    QStringList state;
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
        if (except && (w == except || except->isAncestorOf(w)))
            continue;
        if (const auto* line = qobject_cast<const QLineEdit*>(w))
            state << w->objectName() + QLatin1Char('=') + line->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w);
                 button && button->isCheckable())
            state << w->objectName() +
                         (button->isChecked() ? QStringLiteral("=1") : QStringLiteral("=0"));
        else if (const auto* list = qobject_cast<const QComboBox*>(w))
            state << w->objectName() + QLatin1Char('=') + list->currentText();
        else if (const auto* box = qobject_cast<const TolvaCheckBox*>(w))
            state << w->objectName() + QLatin1Char('=') + QString::number(box->Value());
    }
    return state;
}

void limitNameLength(QLineEdit* field, const std::function<void()>& cut)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field, cut](const QString& text) {
        if (text.size() <= modRecordCheck::MaxNameLength)
            return;
        qsizetype keep = modRecordCheck::MaxNameLength;
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        field->setText(text.left(keep));
        if (cut)
            cut();
    });
}

void limitNameField(QComboBox* names, const std::function<void()>& cut)
{
    if (QLineEdit* edit = names->lineEdit())
        limitNameLength(edit, cut);
    names->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    names->setMinimumContentsLength(12);
    if (QAbstractItemView* list = names->view())
        list->setTextElideMode(Qt::ElideMiddle);
}

void setNameText(QLabel* label, const QString& text, int maxWidth)
{
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideMiddle, maxWidth);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

QIcon picture(const QString& icoPath)
{
    const QFileInfo ico(icoPath);
    const QString svg = ico.absoluteDir().filePath(ico.completeBaseName() + QStringLiteral(".svg"));
    return QIcon(QFileInfo::exists(svg) ? svg : icoPath);
}

void centreOnScreen(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = nullptr;
    if (QWidget* parent = window->parentWidget())
        screen = parent->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QSize size = window->frameGeometry().size();
    if (!window->isVisible())
        size = window->size();
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void centreOnParent(QWidget* window)
{
    if (!window)
        return;
    QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = parent ? parent->screen() : nullptr;
    if (!parent || !parent->isVisible() || !screen) {
        centreOnScreen(window);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize size = window->isVisible() ? window->frameGeometry().size() : window->size();
    QPoint corner = parent->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
    // A parent near the edge of the screen must not push the dialog off it.
    corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - size.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - size.height())));
    window->move(corner);
}

bool mayLoadStored(MessageService& messages, QWidget* dialog, QComboBox* names, int index,
                   bool shownStored, const QStringList& shownState, const QString& shownName)
{
    if (shownStored && entryState(dialog, names) == shownState)
        return true;
    const MessageCatalogue& cat = messages.catalogue();
    if (messages.show(cat.TitleLoadStored, cat.MsgLoadStored.arg(names->itemText(index)),
                      cat.StyleQuestion, dialog) == AnswerOK)
        return true;
    names->setEditText(shownName);
    return false;
}

OutputButtons makeOutputButtons(QWidget* parent)
{
    OutputButtons b;
    b.row = new QHBoxLayout;
    b.copy = makeButton(QStringLiteral("cmdCopy"), QStringLiteral("&Copy"), parent);
    b.saveCsv =
        makeButton(QStringLiteral("cmdSaveCsv"), QStringLiteral("Save as C&SV\u2026"), parent);
    b.print = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print\u2026"), parent);
    b.help = makeButton(QStringLiteral("cmdHelp"), QStringLiteral("&Help"), parent);
    b.close = makeButton(QStringLiteral("cmdClose"), QStringLiteral("Cl&ose"), parent);
    b.row->addWidget(b.copy);
    b.row->addWidget(b.saveCsv);
    b.row->addWidget(b.print);
    b.row->addStretch(1);
    b.row->addWidget(b.help);
    b.row->addWidget(b.close);
    return b;
}

} // namespace Ui
