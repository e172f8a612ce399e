/*
 * Opens real modal message boxes, reads them from within and checks the answer they return. Since
 * show(), ask() and askYesNoCancel() block until the box is closed, each test first books a timer
 * with whenOpen(). It fires in the box's own event loop, copies what is visible into a Seen and
 * then closes the box the given way. The comparisons come after the call has returned. Booking the
 * timer later would leave the box open with nobody to close it.
 */
#include "ui/message_box_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

// What the box on screen looked like, read while it was open.
struct Seen
{
    // Copies rather than a pointer to the box, because the tests compare them after the call that
    // opened the box has returned.
    QString caption;
    QString text;
    QString informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    QFont font;
};

// Reads the modal box as soon as it is up, then closes it the given way.
void whenOpen(Seen &seen, const std::function<void(QMessageBox &)> &close)
{
    // The zero timer cannot fire before an event loop runs, which here is the one of the box. seen
    // is held by reference and must outlive the call, while close is copied, because the caller's
    // temporary is gone by then.
    QTimer::singleShot(0, [&seen, close] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.informative = box->informativeText();
        seen.icon = box->icon();
        seen.font = box->font();
        for (QAbstractButton *button : box->buttons())
            seen.buttons.append(button->text());
        // The order of the buttons depends on the platform's style, so they are sorted and the
        // tests expect alphabetical lists.
        seen.buttons.sort();
        // A box may have no default or escape button; the text then stays empty and the comparison
        // fails plainly.
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        if (box->escapeButton())
            seen.escapeButton = box->escapeButton()->text();
        // Has to be last: everything above reads the box while it is still open.
        close(*box);
    });
}

QAbstractButton *buttonNamed(QMessageBox &box, const QString &text)
{
    for (QAbstractButton *button : box.buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Answers a question as a user would: Escape, Enter, or a click on the button of that text.
void answerAsUser(QMessageBox &box, const QString &how)
{
    // The keys go to the box and not to a button, so its own choice of default and escape button
    // decides the answer.
    if (how == u"Escape")
        QTest::keyClick(&box, Qt::Key_Escape);
    else if (how == u"Enter")
        QTest::keyClick(&box, Qt::Key_Return);
    else
        buttonNamed(box, how)->click();
}

} // namespace

class TestMessageBoxMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void message_data();
    void message();
    void question_data();
    void question();
    void threeWayQuestion_data();
    void threeWayQuestion();
};

void TestMessageBoxMessages::message_data()
{
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QMessageBox::Icon>("shown");
    QTest::addColumn<QString>("informative");
    QTest::newRow("information") << MessageIcon::Information << QMessageBox::Information
                                 << QString();
    QTest::newRow("critical") << MessageIcon::Critical << QMessageBox::Critical << QString();
    QTest::newRow("none") << MessageIcon::None << QMessageBox::NoIcon << QString();
    // The vehicle that a message is about, below the message itself.
    QTest::newRow("critical, naming a vehicle")
        << MessageIcon::Critical << QMessageBox::Critical << u"„MANANA“"_s;
}

void TestMessageBoxMessages::message()
{
    QFETCH(MessageIcon, icon);
    QFETCH(QMessageBox::Icon, shown);
    QFETCH(QString, informative);
    MessageBoxMessages messages;
    Seen seen;
    // Becomes true only after show() is back. If show() returned before the box was closed, the
    // callback would find it set.
    bool returned = false;
    whenOpen(seen, [&returned](QMessageBox &box) {
        // The caller waits until the box is closed.
        QVERIFY(!returned);
        box.accept();
    });

    messages.show(u"handling.cfg wurde erfolgreich gespeichert!"_s, icon, informative);
    returned = true;

    QCOMPARE(seen.caption, u"Tarvik"_s);
    QCOMPARE(seen.text, u"handling.cfg wurde erfolgreich gespeichert!"_s);
    QCOMPARE(seen.informative, informative);
    QCOMPARE(seen.icon, shown);
    QCOMPARE(seen.buttons.size(), 1);
    // The same font as every window, whatever the desktop's default is.
    QCOMPARE(seen.font.family(), u"MS Sans Serif"_s);
    QCOMPARE(seen.font.pointSize(), 8);
}

void TestMessageBoxMessages::question_data()
{
    QTest::addColumn<QString>("how"); // a button's text, or the key pressed
    QTest::addColumn<bool>("answer");
    // Nein is both the default and the escape button, so a true answer takes a deliberate Ja.
    QTest::newRow("Ja") << u"Ja"_s << true;
    QTest::newRow("Nein") << u"Nein"_s << false;
    QTest::newRow("Escape") << u"Escape"_s << false;
    QTest::newRow("Enter takes the default") << u"Enter"_s << false;
}

void TestMessageBoxMessages::question()
{
    QFETCH(QString, how);
    QFETCH(bool, answer);
    MessageBoxMessages messages;
    Seen seen;
    whenOpen(seen, [how](QMessageBox &box) { answerAsUser(box, how); });

    const bool given = messages.ask(u"Trotzdem speichern?"_s);

    QCOMPARE(given, answer);
    QCOMPARE(seen.caption, u"Tarvik"_s);
    QCOMPARE(seen.text, u"Trotzdem speichern?"_s);
    QCOMPARE(seen.icon, QMessageBox::Question);
    // The extra parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(seen.buttons, (QStringList{u"Ja"_s, u"Nein"_s}));
    QCOMPARE(seen.defaultButton, u"Nein"_s);
    QCOMPARE(seen.escapeButton, u"Nein"_s);
    QCOMPARE(seen.font.family(), u"MS Sans Serif"_s);
}

void TestMessageBoxMessages::threeWayQuestion_data()
{
    QTest::addColumn<QString>("how"); // a button's text, or the key pressed
    QTest::addColumn<Answer>("answer");
    // Unlike in ask(), the two keys differ here: Enter takes Ja, while Escape means Abbrechen and
    // not Nein, so leaving the box does not decide against saving.
    QTest::newRow("Ja") << u"Ja"_s << Answer::Yes;
    QTest::newRow("Nein") << u"Nein"_s << Answer::No;
    QTest::newRow("Abbrechen") << u"Abbrechen"_s << Answer::Cancel;
    QTest::newRow("Escape") << u"Escape"_s << Answer::Cancel;
    QTest::newRow("Enter takes the default") << u"Enter"_s << Answer::Yes;
}

void TestMessageBoxMessages::threeWayQuestion()
{
    QFETCH(QString, how);
    QFETCH(Answer, answer);
    MessageBoxMessages messages;
    Seen seen;
    whenOpen(seen, [how](QMessageBox &box) { answerAsUser(box, how); });

    const Answer given = messages.askYesNoCancel(u"Die Änderungen an LANDSTAL speichern?"_s);

    QCOMPARE(given, answer);
    QCOMPARE(seen.caption, u"Tarvik"_s);
    QCOMPARE(seen.text, u"Die Änderungen an LANDSTAL speichern?"_s);
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons, (QStringList{u"Abbrechen"_s, u"Ja"_s, u"Nein"_s}));
    QCOMPARE(seen.defaultButton, u"Ja"_s);
    QCOMPARE(seen.escapeButton, u"Abbrechen"_s);
    QCOMPARE(seen.font.family(), u"MS Sans Serif"_s);
}

} // namespace tarvik

// Stands outside the namespace, hence the qualified name. The macro creates the QApplication that
// the boxes need.
QTEST_MAIN(tarvik::TestMessageBoxMessages)
#include "test_message_box_messages.moc"
