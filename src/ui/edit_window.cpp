/*
 * Wires a window's keys through two objects that the window owns: an event filter for Escape and a
 * shortcut for Ctrl+S.
 */
#include "edit_window.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace tarvik {

namespace {

// Sees the Escape that a box of the window leaves unhandled on its way up to the window.
class EscapeCloses : public QObject
{
public:
    explicit EscapeCloses(QWidget &window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress
            || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
            return false;
        // A window set to delete itself on closing does so through deleteLater(), so this filter
        // outlives the call.
        m_window.close();
        // Keeps the key from the window's own handler, where a QDialog would call reject().
        return true;
    }

private:
    QWidget &m_window;
};

} // namespace

void makeEditWindow(QWidget &window, QAbstractButton &save)
{
    new EscapeCloses(window);
    // click() does nothing while the button is disabled, so the shortcut follows the button's
    // state.
    QObject::connect(new QShortcut(QKeySequence::Save, &window), &QShortcut::activated, &save,
                     &QAbstractButton::click);
    const QString note = QStringLiteral(
        "Was Sie hier ändern, sind ungespeicherte Änderungen im Hauptfenster, kein eigener "
        "Entwurf: „save changes“ (Strg+S) speichert sie mit dem Fahrzeug. Escape schließt dieses "
        "Fenster und behält sie.");
    window.setToolTip(note);
    window.setAccessibleDescription(note);
}

} // namespace tarvik
