#include "handling_editor.h"

#include "car_line_writer.h"
#include "car_locator.h"
#include "files/messages.h"

#include <algorithm>

namespace tarvik {

HandlingEditor::HandlingEditor(Messages &messages, QObject *parent)
    : QObject(parent)
    , m_messages(messages)
    , m_file(messages)
{
    m_choicePositions.fill(NoPosition);
}

bool HandlingEditor::loadFile(const QString &directory, const QString &fileName, QString *errorText)
{
    if (!m_file.load(directory, fileName, errorText))
        return false;
    m_rangeFits = false;
    m_ownLines.clear();
    m_extraIndex.reset();
    m_extra.clear();
    Q_EMIT extraLinesChanged();
    updateModified();
    return true;
}

void HandlingEditor::setSlot(int index, const QString &text)
{
    if (m_record.slot(index) == text || !CarRecord::hasSlot(index))
        return;
    // Only a slot that changes keeps its text as located: a location copies nothing.
    if (index >= 0 && index < CarRecord::ValueCount && (m_changedSlots & (1U << index)) == 0) {
        m_locatedValues[static_cast<std::size_t>(index)] = m_record.slot(index);
        m_changedSlots |= 1U << index;
    }
    storeSlot(index, text);
    updateModified();
}

void HandlingEditor::storeSlot(int index, const QString &text)
{
    if (m_record.slot(index) == text || !m_record.setSlot(index, text))
        return;
    Q_EMIT slotChanged(index, text);
}

bool HandlingEditor::hasUnsavedValues() const
{
    // Without a range there is nothing a save could write them into.
    if (!m_rangeFits)
        return false;
    for (int k = 0; k < CarRecord::ValueCount; ++k) {
        if ((m_changedSlots & (1U << k)) != 0
            && m_record.slot(k) != m_locatedValues[static_cast<std::size_t>(k)])
            return true;
    }
    return m_extra.isModified();
}

void HandlingEditor::setModified(bool modified)
{
    if (modified != m_modified) {
        m_modified = modified;
        Q_EMIT modifiedChanged(modified);
    }
}

bool HandlingEditor::settleUnsaved(Replacing replacing)
{
    const bool unsaved = replacing == Replacing::Values ? hasUnsavedValues() : hasUnsavedChanges();
    if (!unsaved)
        return true;
    const Answer answer = m_messages.askYesNoCancel(
        QStringLiteral("Die Änderungen an %1 speichern?").arg(slot(CarRecord::IdentifierSlot)));
    switch (answer) {
    case Answer::Yes:
        // The values are written with the text; a text alone needs no vehicle.
        return hasUnsavedValues() ? saveChanges() : saveText();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

QList<MisreadValue> HandlingEditor::misreadValues() const
{
    QList<MisreadValue> result;
    for (const fields::Field &field : fields::table) {
        const QString &text = m_record.slot(field.slot);
        const NumberReading reading = readAsGame(text, field.number);
        // An empty or split value has a message of its own.
        if (!reading.whole && CarRecord::isWholeValue(text))
            result.append({field.caption.toString(), text, reading.read});
    }
    // Then the extra lines' own places, in the order of the dialog's frames.
    for (int k = 0; k < extra::KindCount; ++k) {
        const extra::Kind &kind = extra::kinds[static_cast<std::size_t>(k)];
        for (int index = 0; index < extraEditableCount(k); ++index) {
            const QString text = extraValue(k, index);
            const NumberReading reading = readAsGame(text, extra::ValueNumber);
            if (!reading.whole && CarRecord::isWholeValue(text)) {
                result.append(
                    {QStringLiteral("%1 (%2)").arg(
                         kind.values[static_cast<std::size_t>(index)].caption, kind.title),
                     text, reading.read});
            }
        }
    }
    return result;
}

void HandlingEditor::setChoicePosition(int list, int position)
{
    auto &current = m_choicePositions[static_cast<std::size_t>(list)];
    if (current != position) {
        current = position;
        Q_EMIT choicePositionChanged(list, position);
    }
}

void HandlingEditor::pickChoice(int list, int position)
{
    const fields::ChoiceList &choices = fields::choiceLists[static_cast<std::size_t>(list)];
    if (position < 0 || position >= static_cast<int>(choices.entries.size()))
        return;
    setChoicePosition(list, position);
    writeCode(list, position);
}

void HandlingEditor::writeCode(int list, int position, Origin origin)
{
    const fields::ChoiceList &choices = fields::choiceLists[static_cast<std::size_t>(list)];
    const QStringView code = choices.entries[static_cast<std::size_t>(position)].code;
    if (m_record.slot(choices.codeSlot) == code)
        return;
    if (origin == Origin::Edit)
        setSlot(choices.codeSlot, code.toString());
    else
        storeSlot(choices.codeSlot, code.toString());
}

void HandlingEditor::pickVehicle(int index)
{
    if (index < 0 || index >= static_cast<int>(fields::vehicles.size()))
        return;
    if (m_vehicleIndex != index) {
        m_vehicleIndex = index;
        Q_EMIT vehicleIndexChanged(index);
    }
    getCarSuper(fields::vehicles[static_cast<std::size_t>(index)].toString(), LineTokens);
}

CarLocation::Outcome HandlingEditor::locateVehicle(const QString &carname, qint16 maxParams,
                                                   Report report)
{
    const CarLocation location =
        CarLocator::locate(buffer().text(), carname, maxParams, m_ownLines.value(carname));
    if (location.position > 0 && location.position <= CarLocator::ScanLimit)
        m_ownLines.insert(carname, location.position);
    if (location.outcome != CarLocation::Outcome::Located && report == Report::Quiet)
        return location.outcome;
    const QString name = carname.trimmed();
    if (location.outcome == CarLocation::Outcome::NotFound) {
        m_messages.show(QStringLiteral("Auto konnte nicht gefunden werden!"), MessageIcon::Critical,
                        name.isEmpty()
                            ? QStringLiteral("Es wurde kein Autoname angegeben.")
                            : QStringLiteral("„%1“ steht nicht in der Datei.").arg(name));
        Q_EMIT searched(false);
        return location.outcome;
    }
    Q_EMIT searched(true);
    // A location that failed halfway leaves the previous vehicle whole: no mixture of two lines.
    if (location.outcome == CarLocation::Outcome::Incomplete) {
        m_messages.show(QStringLiteral("Konnte Auto nicht finden!"), MessageIcon::Critical,
                        QStringLiteral("Die Zeile von „%1“ hat keine 32 Werte oder liegt zu weit "
                                       "hinten in der Datei.")
                            .arg(name));
        return location.outcome;
    }

    for (int k = 0; k < location.tokenCount; ++k) {
        const int index = k == 0 ? CarRecord::IdentifierSlot : k - 1;
        const QStringView token = location.tokens[static_cast<std::size_t>(k)];
        // The re-read after a write finds what the slots already hold: no copy for that.
        if (m_record.slot(index) != token)
            storeSlot(index, token.toString());
    }
    m_range = location.range;
    m_rangeFits = true;
    Q_EMIT lineRangeChanged();
    // Only a vehicle with a line of its own has extra lines: one without is never touched.
    m_extra.read(extraLinesOf(m_record.slot(CarRecord::IdentifierSlot)));
    Q_EMIT extraLinesChanged();

    // Each position set counts as a pick, so every code slot matches the entry shown. It is
    // announced even where it stays: the list's text may have been typed over since.
    for (int list = 0; list < static_cast<int>(fields::choiceLists.size()); ++list) {
        const auto &choices = fields::choiceLists[static_cast<std::size_t>(list)];
        if (const auto position = fields::positionForCode(list, m_record.slot(choices.codeSlot))) {
            m_choicePositions[static_cast<std::size_t>(list)] = *position;
            Q_EMIT choicePositionChanged(list, *position);
            writeCode(list, *position, Origin::Location);
        }
    }
    // The values are the vehicle as located now: only the text may still be unsaved.
    m_changedSlots = 0;
    setModified(m_file.hasUnsavedText());
    return location.outcome;
}

void HandlingEditor::reRead()
{
    const auto located = [this](const QString &carname) {
        return !carname.isEmpty()
               && locateVehicle(carname, LineTokens, Report::Quiet)
                      == CarLocation::Outcome::Located;
    };
    // The list's entry may not be in this file at all; the vehicle just written always is.
    if (m_vehicleIndex != NoPosition
        && located(fields::vehicles[static_cast<std::size_t>(m_vehicleIndex)].toString()))
        return;
    // A failed try changed nothing: slot 99 still names the vehicle just written.
    if (!located(m_record.slot(CarRecord::IdentifierSlot)))
        Q_EMIT searched(false);
}

ExtraLineLocator::Starts HandlingEditor::extraLinesOf(const QString &identifier)
{
    const QStringView text = buffer().text();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_extraIndex)
            m_extraIndex = ExtraLineLocator::index(text);
        const ExtraLineLocator::Starts starts = m_extraIndex->startsOf(identifier);
        bool fits = true;
        for (std::size_t kind = 0; kind < starts.at.size(); ++kind) {
            fits &= starts.at[kind] == ExtraLineLocator::None
                    || ExtraLineLocator::kindAt(text, starts.at[kind], identifier)
                           == static_cast<int>(kind);
        }
        if (fits)
            return starts;
        // A position that no longer holds its line: the index is built afresh, once.
        m_extraIndex.reset();
    }
    return {};
}

void HandlingEditor::setExtraValue(int kind, int index, const QString &text)
{
    if (!m_extra.setValue(buffer().text(), kind, index, text))
        return;
    Q_EMIT extraValueChanged(kind, index, text);
    updateModified();
}

void HandlingEditor::replaceText(const TextEdit &edit)
{
    if (const std::optional<qsizetype> growth = CarLineWriter::replace(m_file.buffer(), edit))
        textReplaced(edit.offset, *growth);
}

void HandlingEditor::textReplaced(qsizetype offset, qsizetype growth)
{
    m_file.noteTextChanged();
    for (qsizetype &position : m_ownLines) {
        if (position > offset)
            position += growth;
    }
    if (m_extraIndex) {
        for (auto &starts : m_extraIndex->starts) {
            for (qsizetype &start : starts.at) {
                if (start != ExtraLineLocator::None && start > offset)
                    start += growth;
            }
        }
    }
}

bool HandlingEditor::saveChanges()
{
    // Without a vehicle of this file there is no line to write into; a click that did nothing
    // would look like a save.
    if (!m_rangeFits) {
        m_messages.show(QStringLiteral("Sie müssen zuerst ein Auto auswählen!"),
                        MessageIcon::Information);
        return false;
    }
    // A value that is not one token is refused by the writer, before any question.
    if (CarLineWriter::firstInvalidSlot(m_record) < 0 && !m_extra.firstInvalid()) {
        const QList<MisreadValue> misread = misreadValues();
        if (!misread.isEmpty() && !m_messages.ask(misreadQuestion(misread)))
            return false;
    }
    m_saved = false;
    buildCarLine(Saving::Yes);
    return m_saved;
}

bool HandlingEditor::saveText()
{
    const bool saved = m_file.save();
    updateModified();
    return saved;
}

void HandlingEditor::refuseValue(const QString &name, const QString &text)
{
    m_messages.show(QStringLiteral("Das Feld %1 %2. Es wurde nichts gespeichert.")
                        .arg(name, CarRecord::notWholeReason(text)),
                    MessageIcon::Critical);
}

void HandlingEditor::buildCarLine(Saving saving)
{
    // A range that was not worked out on the current text would cut into the wrong place.
    if (!m_rangeFits || !m_range)
        return;
    if (const int invalid = CarLineWriter::firstInvalidSlot(m_record); invalid >= 0) {
        const fields::Field *field = fields::fieldForSlot(invalid);
        refuseValue(QStringLiteral("„%1“").arg(field ? field->caption.toString()
                                                     : QStringLiteral("Wert %1").arg(invalid + 1)),
                    m_record.slot(invalid));
        return;
    }
    // The extra lines are written only by a save, never by the batch.
    const bool withExtraLines = saving == Saving::Yes;
    if (const auto invalid = m_extra.firstInvalid(); withExtraLines && invalid) {
        const extra::Kind &kind = extra::kinds[static_cast<std::size_t>(invalid->kind)];
        refuseValue(
            QStringLiteral("„%1“ der %2")
                .arg(kind.values[static_cast<std::size_t>(invalid->index)].caption, kind.title),
            extraValue(invalid->kind, invalid->index));
        return;
    }

    // From the end of the text backwards, so that no edit moves the place of another: the
    // extra values behind the line, the line, then those in front of it.
    const LineRange range = *m_range;
    const QList<TextEdit> extra =
        withExtraLines ? m_extra.edits(buffer().text()) : QList<TextEdit>();
    const auto inFront = std::find_if(extra.cbegin(), extra.cend(), [&](const TextEdit &edit) {
        return edit.offset < range.start;
    });
    for (auto edit = extra.cbegin(); edit != inFront; ++edit)
        replaceText(*edit);
    if (const std::optional<qsizetype> growth = CarLineWriter::replaceValues(
            m_file.buffer(), range, CarLineWriter::newLineText(m_record)))
        textReplaced(range.start, *growth);
    for (auto edit = inFront; edit != extra.cend(); ++edit)
        replaceText(*edit);
    m_rangeFits = false;
    // The extra lines, like the range, fit the text as it was: they come back with the re-read.
    m_extra.clear();

    if (saving == Saving::Yes)
        m_saved = m_file.save();

    reRead();
    if (!m_rangeFits)
        Q_EMIT extraLinesChanged();
    updateModified();
}

} // namespace tarvik
