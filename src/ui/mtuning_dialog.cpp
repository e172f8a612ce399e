#include "mtuning_dialog.h"

#include "document/car_record.h"
#include "document/handling_editor.h"
#include "document/messages.h"
#include "main_window.h"
#include "settings/settings_store.h"
#include "tuning/multituning.h"
#include "twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace tarvik {

MtuningDialog::MtuningDialog(MainWindow &main)
    : QDialog(&main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("Mtuning"));
    setWindowTitle(QStringLiteral("Multituning"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The client area opens at a fixed place on the screen, not centred.
    setGeometry(twipsRect(6285, 6135, 6990, 3870));
    setFixedSize(size());

    auto *label = new QLabel(QStringLiteral("Diese Einstellungen werden für alle Autos im Spiel "
                                            "übernommen. Drücken Sie auf OK um den Vorgang zu "
                                            "starten."),
                             this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(twipsRect(120, 120, 6735, 495));
    label->setWordWrap(true);

    auto *frame = new QGroupBox(QStringLiteral("Multituning Einstellungen"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(240, 720, 6375, 2535));

    m_boxes.fill(nullptr, static_cast<qsizetype>(multituning::settings.size()));
    for (const multituning::Setting &setting : multituning::settings) {
        auto *caption = new QLabel(setting.label.toString(), frame);
        caption->setObjectName(QStringLiteral("label(%1)").arg(setting.box));
        caption->setGeometry(twipsRect(240, setting.topTwips, 2175, 255));
        auto *box = new QLineEdit(setting.startText.toString(), frame);
        box->setObjectName(QStringLiteral("Text(%1)").arg(setting.box));
        box->setGeometry(twipsRect(3120, setting.topTwips, 1455, 285));
        m_boxes[setting.box] = box;
    }

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(twipsRect(1320, 3360, 1815, 375));
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setGeometry(twipsRect(3480, 3360, 1815, 375));
    // Enter and Escape must not act on the buttons.
    for (QPushButton *button : {ok, cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(ok, &QPushButton::clicked, this, &MtuningDialog::start);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(m_boxes[0], m_boxes[1]);
    setTabOrder(m_boxes[1], m_boxes[2]);
    setTabOrder(m_boxes[2], m_boxes[3]);
    setTabOrder(m_boxes[3], m_boxes[4]);
    setTabOrder(m_boxes[4], ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, m_boxes[5]);
    m_boxes[0]->setFocus();

    loadBoxes();
}

void MtuningDialog::loadBoxes()
{
    const SettingsStore &store = m_main.settings();
    for (const multituning::Setting &setting : multituning::settings) {
        const QString stored =
            store.getSetting(multituning::Application.toString(), multituning::Section.toString(),
                             setting.key.toString());
        // A user who never confirmed the dialog gets usable values instead of empty boxes.
        m_boxes[setting.box]->setText(stored.isEmpty() ? setting.startText.toString() : stored);
    }
}

void MtuningDialog::start()
{
    // A value that is not one token would shift every later value of every line.
    for (const multituning::Setting &setting : multituning::settings) {
        if (!CarRecord::isWholeValue(m_boxes[setting.box]->text())) {
            m_main.messages().show(
                QStringLiteral("„%1“ muss genau einen Wert enthalten: nicht leer, ohne "
                               "Leerzeichen, Tabulatoren oder Zeilenumbrüche. Es wurde nichts "
                               "gespeichert und nichts geändert.")
                    .arg(setting.label.trimmed().toString()),
                MessageIcon::Critical);
            return;
        }
    }
    SettingsStore &store = m_main.settings();
    for (const multituning::Setting &setting : multituning::settings) {
        // The batch reads the values back from the store, so it must not run on stale ones.
        if (!store.saveSetting(multituning::Application.toString(), multituning::Section.toString(),
                               setting.key.toString(), m_boxes[setting.box]->text())) {
            m_main.messages().show(
                QStringLiteral("Die Multituning-Werte konnten nicht gespeichert werden (%1). "
                               "Es wurde nichts geändert.")
                    .arg(store.location(multituning::Application.toString())),
                MessageIcon::Critical);
            return;
        }
    }
    multituning::tuning(m_main.editor(), store);
    close();
}

void MtuningDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvik
