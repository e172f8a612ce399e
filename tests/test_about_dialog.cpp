/*
 * Drives the about dialog through the real main window: a test triggers the menu action, finds the
 * dialog among the application's top-level widgets and checks its layout, its ways of closing and
 * that it leaves the document alone. A fresh window is made before each test and destroyed after
 * it. The tests share m_dialog, which openAbout() sets and which turns null by itself once the
 * dialog is deleted, so a null pointer is the sign that a dialog has really gone.
 */
#include "app/command_line.h"
#include "document/handling_editor.h"
#include "main_window_fixture.h"
#include "settings/settings_store.h"
#include "test_support.h"
#include "ui/main_window.h"
#include "ui/twips.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QtEndian>
#include <QtTest>

using namespace tarvik;
using test::clickCloseBox;

namespace {} // namespace

// QObject has to stay the first base, as moc requires; the fixture adds the window, the message
// log, the store and the work folder that the tests use.
class TestAboutDialog : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void pictures_data();
    void pictures();
    void dialogWindow();
    void closingEnablesTheMainWindow_data();
    void closingEnablesTheMainWindow();
    void reopeningShowsTheSamePictureAndKeepsTheDocument();

private:
    void openAbout();
    QImage shownPicture() const;

    QPointer<QDialog> m_dialog;
};

void TestAboutDialog::init()
{
    createWindow();
}

void TestAboutDialog::cleanup()
{
    // The window goes first: dialogWindow() leaves its dialog open, so the null check after this
    // holds only if the dialog is deleted along with the main window.
    destroyWindow();
    QVERIFY(m_dialog.isNull());
}

// "über Tarvik" from the "Info" menu; afterwards m_dialog is the dialog that opened.
void TestAboutDialog::openAbout()
{
    auto *item = m_window->findChild<QAction *>(QStringLiteral("tarvik_info"));
    QVERIFY(item);
    item->trigger();
    // Cleared after the trigger, so that a pointer from an earlier opening cannot pass for the new
    // dialog. The search can only succeed if trigger() returns while the dialog is still open.
    m_dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("infodialog") && widget->isVisible())
            m_dialog = qobject_cast<QDialog *>(widget);
    }
    QVERIFY(m_dialog);
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
}

// Gives a null image when the label is missing, so callers that need a picture check for that.
QImage TestAboutDialog::shownPicture() const
{
    auto *image = m_dialog->findChild<QLabel *>(QStringLiteral("Image1"));
    return image ? image->pixmap().toImage() : QImage();
}

void TestAboutDialog::pictures_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    QTest::newRow("101, the logo") << QStringLiteral(":/pictures/101.bmp") << QSize(394, 213);
    QTest::newRow("102, the about picture")
        << QStringLiteral(":/pictures/102.bmp") << QSize(271, 248);
}

void TestAboutDialog::pictures()
{
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    QFile file(resource);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("BM"));
    // Read from the raw file, since a decoded QImage tells its own depth and not the file's. The
    // 14-byte file header and 14 bytes of the info header lie before this little-endian field,
    // hence offset 28.
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24)); // bits per pixel
    const QImage image = QImage::fromData(bytes);
    QCOMPARE(image.size(), size);
    // Not one flat colour: a picture was drawn.
    QVERIFY(image.pixelColor(size.width() / 2, size.height() / 2) != image.pixelColor(0, 0));
}

void TestAboutDialog::dialogWindow()
{
    openAbout();
    verifyOwnedDialog(m_dialog, QStringLiteral("Info (über Tarvik)"),
                      twipsRect(2760, 3750, 4080, 4605));

    auto *image = m_dialog->findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(image);
    QCOMPARE(image->geometry(), QRect(twipsPoint(0, 120), QSize(271, 248)));
    QCOMPARE(image->accessibleName(), QStringLiteral("Mitwirkende"));
    // What a screen reader tells of the picture.
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(image);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Mitwirkende"));
    QVERIFY(picture->text(QAccessible::Description).contains(QStringLiteral("Wellenquellen")));
    // Images of different formats never compare equal, so the resource is first brought to the
    // format that the label's pixmap gives back.
    QCOMPARE(shownPicture(),
             QImage(QStringLiteral(":/pictures/102.bmp")).convertToFormat(shownPicture().format()));
    auto *ok = m_dialog->findChild<QPushButton *>(QStringLiteral("OKButton"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->geometry(), twipsRect(1440, 4200, 1215, 375));
    QCOMPARE(m_dialog->focusWidget(), ok);

    const QImage shown = m_dialog->grab().toImage();
    // Two pixels in from the bottom right corner, clear of the picture and the button: the
    // dialog's own background, on which the white version text is read.
    QCOMPARE(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(Qt::black));

    // The version, as --version prints it, in one line between the picture and OK.
    auto *version = m_dialog->findChild<QLabel *>(QStringLiteral("Label1"));
    QVERIFY(version);
    // The command line's output ends in a line feed that the label does not have, so one is added
    // before comparing.
    QCOMPARE(version->text() + u'\n',
             parseCommandLine({QStringLiteral("tarvik"), QStringLiteral("--version")}).output);
    QVERIFY(!version->wordWrap());
    QVERIFY(version->isVisible());
    QVERIFY(m_dialog->rect().contains(version->geometry()));
    // QRect::bottom() is the last row inside the rectangle, so the label may start on the
    // picture's last row; towards the button the check is strict and no row may be shared.
    QVERIFY(version->geometry().top() >= image->geometry().bottom());
    QVERIFY(version->geometry().bottom() < ok->geometry().top());
    test::verifyTextFits(version);
    QCOMPARE(version->palette().color(QPalette::WindowText), QColor(Qt::white));
}

void TestAboutDialog::closingEnablesTheMainWindow_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("OK") << QStringLiteral("OK");
    QTest::newRow("close box") << QStringLiteral("close box");
    QTest::newRow("Escape, as OK") << QStringLiteral("Escape");
}

void TestAboutDialog::closingEnablesTheMainWindow()
{
    QFETCH(QString, way);
    openAbout();
    QVERIFY(!m_window->isEnabled());
    auto *ok = m_dialog->findChild<QPushButton *>(QStringLiteral("OKButton"));
    // A way that matches neither name falls through to the click on OK. Escape is sent to the
    // button, which has the focus when the dialog opens.
    if (way == u"close box")
        clickCloseBox(m_dialog);
    else if (way == u"Escape")
        QTest::keyClick(ok, Qt::Key_Escape);
    else
        QTest::mouseClick(ok, Qt::LeftButton);
    // Deletion may wait for the event loop, so this keeps processing events until the pointer is
    // null or the timeout fails the test.
    QTRY_VERIFY(m_dialog.isNull());
    QVERIFY(m_window->isEnabled());
    QVERIFY(m_window->isVisible());
    QVERIFY(m_messages.shown.isEmpty());
}

void TestAboutDialog::reopeningShowsTheSamePictureAndKeepsTheDocument()
{
    loadIntoWindow(test::readBytes(test::dataPath(QStringLiteral("handling-tabbed.cfg"))),
                   QStringLiteral("mein.cfg"));
    const HandlingEditor &editor = m_window->editor();
    pick(QStringLiteral("Combo1"), 0);
    auto *mass = m_window->findChild<QLineEdit *>(QStringLiteral("Text(0)"));
    // Typed but not saved: the edit must survive in the field and in slot 0, which a reload of the
    // document would undo.
    QTest::keyClicks(mass, QStringLiteral("9"));
    QVERIFY(m_store->saveSetting(QStringLiteral("GTA Tarvik"), QStringLiteral("Settings"),
                                 QStringLiteral("GTA Path"), m_work->path()));
    // A copy, while editor stays a live reference; the comparisons at the end set the old text
    // against the current one.
    const QString buffer = editor.buffer().text();
    QStringList values;
    for (int k = 0; k < 32; ++k)
        values.append(editor.slot(k));
    const QString status = m_window->findChild<QStatusBar *>(QStringLiteral("StatusBar1"))
                               ->findChild<QLabel *>(QStringLiteral("stat"))
                               ->text();
    // Taken after the path was stored, so that any later difference comes from opening and closing
    // the dialog.
    const QByteArray settings = test::readBytes(m_store->location(QStringLiteral("GTA Tarvik")));

    openAbout();
    const QImage first = shownPicture();
    QVERIFY(!first.isNull());
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("OKButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(m_dialog.isNull());
    // The second round closes by the other way, so the state compared below has been through both
    // OK and the close box.
    openAbout();
    QCOMPARE(shownPicture(), first);
    clickCloseBox(m_dialog);
    QTRY_VERIFY(m_dialog.isNull());

    QCOMPARE(editor.buffer().text(), buffer);
    for (int k = 0; k < 32; ++k)
        QCOMPARE(editor.slot(k), values[k]);
    QCOMPARE(mass->text(), values[0]);
    QCOMPARE(m_window->findChild<QStatusBar *>(QStringLiteral("StatusBar1"))
                 ->findChild<QLabel *>(QStringLiteral("stat"))
                 ->text(),
             status);
    QCOMPARE(test::readBytes(m_store->location(QStringLiteral("GTA Tarvik"))), settings);
    // The document was loaded as mein.cfg, so a handling.cfg here would mean that something had
    // been saved.
    QVERIFY(!QFile::exists(m_work->filePath(QStringLiteral("handling.cfg"))));
    QVERIFY(m_messages.shown.isEmpty());
}

QTEST_MAIN(TestAboutDialog)
#include "test_about_dialog.moc"
