/*
 * Puts the program's messages and questions into modal boxes. Each call builds its box on the
 * stack and waits in exec() until it is closed, so callers get the answer as a plain return value.
 * The boxes share no state.
 */
#include "message_box_messages.h"

#include "program_font.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tarvik {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    }
    // Reached only by a value that is none of the enumerators.
    return QMessageBox::NoIcon;
}

} // namespace

void MessageBoxMessages::show(const QString &text, MessageIcon icon, const QString &informativeText)
{
    // The active window becomes the parent; with none active the pointer is null and the box
    // stands alone.
    QMessageBox box(boxIcon(icon), QStringLiteral("Tarvik"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setFont(programFont());
    box.setInformativeText(informativeText);
    box.exec();
}

// True only for a click on "Ja". Enter, Escape and closing the box all count as "Nein".
bool MessageBoxMessages::ask(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvik"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setFont(programFont());
    QPushButton *yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // With buttons of one's own, the result of exec() does not identify the answer, so the clicked
    // button is compared.
    return box.clickedButton() == yes;
}

// Unlike ask(), Enter means "Ja" here at first, and Escape or closing the box means "Abbrechen".
Answer MessageBoxMessages::askYesNoCancel(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvik"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setFont(programFont());
    QPushButton *yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    return box.clickedButton() == no ? Answer::No : Answer::Cancel;
}

} // namespace tarvik
