#include "handling_editor.h"

#include "car_locator.h"
#include "file_state.h"
#include "messages.h"
#include "save_file.h"

#include <QDir>

namespace tarvik {

HandlingEditor::HandlingEditor(Messages &messages, QObject *parent)
    : QObject(parent)
    , m_messages(messages)
{
    m_choicePositions.fill(NoPosition);
}

QString HandlingEditor::joinPath(const QString &directory, const QString &fileName)
{
    return directory + QDir::separator() + fileName;
}

bool HandlingEditor::loadFile(const QString &directory, const QString &fileName, QString *errorText)
{
    if (fileName.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Es wurde keine Datei ausgewählt.");
        return false;
    }
    if (!m_buffer.loadFile(joinPath(directory, fileName), errorText))
        return false;
    m_fileLoaded = true;
    m_loadedDirectory = directory;
    m_rangeFits = false;
    m_savedState = FileState::of(savePath());
    emit fileLoaded();
    return true;
}

QString HandlingEditor::savePath() const
{
    return joinPath(m_loadedDirectory, QStringLiteral("handling.cfg"));
}

void HandlingEditor::setSlot(int index, const QString &text)
{
    if (m_record.slot(index) == text || !m_record.setSlot(index, text))
        return;
    emit slotChanged(index, text);
}

void HandlingEditor::setChoicePosition(int list, int position)
{
    auto &current = m_choicePositions[static_cast<std::size_t>(list)];
    if (current != position) {
        current = position;
        emit choicePositionChanged(list, position);
    }
}

void HandlingEditor::pickChoice(int list, int position)
{
    const fields::ChoiceList &choices = fields::choiceLists[static_cast<std::size_t>(list)];
    if (position < 0 || position >= static_cast<int>(choices.entries.size()))
        return;
    setChoicePosition(list, position);
    setSlot(choices.codeSlot, choices.entries[static_cast<std::size_t>(position)].code.toString());
}

void HandlingEditor::pickVehicle(int index)
{
    if (index < 0 || index >= static_cast<int>(fields::vehicles.size()))
        return;
    if (m_vehicleIndex != index) {
        m_vehicleIndex = index;
        emit vehicleIndexChanged(index);
    }
    getCarSuper(fields::vehicles[static_cast<std::size_t>(index)].toString(), 33);
}

void HandlingEditor::setTabStripEnabled(bool enabled)
{
    if (m_tabStripEnabled != enabled) {
        m_tabStripEnabled = enabled;
        emit tabStripEnabledChanged(enabled);
    }
}

void HandlingEditor::setStatusText(const QString &text)
{
    if (m_statusText != text) {
        m_statusText = text;
        emit statusTextChanged(text);
    }
}

void HandlingEditor::setProgress(float value)
{
    m_progress = value;
    emit progressChanged(value);
}

void HandlingEditor::getCarSuper(const QString &carname, qint16 maxParams)
{
    const CarLocation location = CarLocator::locate(m_buffer.text(), carname, maxParams);
    if (location.outcome == CarLocation::Outcome::NotFound) {
        m_messages.show(QStringLiteral("Auto konnte nicht gefunden werden!"),
                        MessageIcon::Critical);
        setTabStripEnabled(false);
        return;
    }
    setTabStripEnabled(true);
    // A location that failed halfway leaves the previous vehicle whole: no mixture of two lines.
    if (location.outcome == CarLocation::Outcome::Incomplete) {
        m_messages.show(QStringLiteral("Konnte Auto nicht finden!"), MessageIcon::Critical);
        return;
    }

    for (int k = 0; k < location.tokenCount; ++k) {
        setSlot(k == 0 ? CarRecord::IdentifierSlot : k - 1,
                location.tokens[static_cast<std::size_t>(k)].toString());
    }
    m_textStart = QString::number(location.textStart);
    m_textEnd = QString::number(location.textEnd);
    m_rangeFits = true;
    emit lineRangeChanged();

    // Each position set counts as a pick, so every code slot matches the entry shown.
    for (int list = 0; list < static_cast<int>(fields::choiceLists.size()); ++list) {
        const auto &choices = fields::choiceLists[static_cast<std::size_t>(list)];
        if (const auto position = fields::positionForCode(list, m_record.slot(choices.codeSlot)))
            pickChoice(list, *position);
    }
}

int HandlingEditor::firstInvalidSlot() const
{
    for (int k = 0; k < CarRecord::ValueCount; ++k) {
        if (!CarRecord::isWholeValue(m_record.slot(k)))
            return k;
    }
    return -1;
}

void HandlingEditor::buildCarLine(double lineStart, double lineEnd, qint16 maxParams, qint16 saving)
{
    // A range that was not worked out on the current text would cut into the wrong place.
    if (!m_rangeFits)
        return;
    if (const int invalid = firstInvalidSlot(); invalid >= 0) {
        const fields::Field *field = fields::fieldForSlot(invalid);
        const QString name =
            field ? field->caption.toString() : QStringLiteral("Wert %1").arg(invalid + 1);
        m_messages.show(QStringLiteral("Das Feld „%1“ muss genau einen Wert enthalten: nicht leer, "
                                       "ohne Leerzeichen, Tabulatoren oder Zeilenumbrüche. "
                                       "Es wurde nichts gespeichert.")
                            .arg(name),
                        MessageIcon::Critical);
        return;
    }

    // No line end is added: the separator that ended the line stays its terminator, so saving
    // twice gives the same file.
    QString line;
    line.reserve(400);
    for (int k = 0; k <= maxParams; ++k) {
        if (k == CarRecord::IdentifierSlot || !CarRecord::hasSlot(k))
            continue;
        line += QStringLiteral("  ");
        line += m_record.slot(k);
    }

    const auto start = static_cast<qsizetype>(qRound64(lineStart));
    const auto end = static_cast<qsizetype>(qRound64(lineEnd));
    if (m_buffer.setSelStart(start) && m_buffer.setSelLength(end - (start + 1)))
        m_buffer.setSelText(line);
    m_rangeFits = false;

    if (saving == -1)
        saveFile(savePath(), m_buffer.text());

    // Without a pick in the vehicle list, the vehicle just written is the one to show again.
    const QString carname =
        m_vehicleIndex == NoPosition
            ? m_record.slot(CarRecord::IdentifierSlot)
            : fields::vehicles[static_cast<std::size_t>(m_vehicleIndex)].toString();
    getCarSuper(carname, 33);
}

bool HandlingEditor::saveFile(const QString &filePath, const QString &textToSave)
{
    // Whatever another program wrote there since the load, or since our last save, would be lost.
    const bool target = m_fileLoaded && filePath == savePath();
    if (target && FileState::of(filePath) != m_savedState
        && !m_messages.ask(QStringLiteral("handling.cfg wurde seit dem Laden von einem anderen "
                                          "Programm geändert. Trotzdem speichern?\n%1")
                               .arg(QDir::toNativeSeparators(filePath)))) {
        return false;
    }
    const QString reason = writeFileAtomically(filePath, textToSave.toLatin1());
    if (!reason.isEmpty()) {
        m_messages.show(
            QStringLiteral("handling.cfg konnte nicht gespeichert werden!\n%1").arg(reason),
            MessageIcon::Critical);
        return false;
    }
    if (target)
        m_savedState = FileState::of(filePath);
    m_messages.show(QStringLiteral("handling.cfg wurde erfolgreich gespeichert!"),
                    MessageIcon::Information);
    return true;
}

} // namespace tarvik
