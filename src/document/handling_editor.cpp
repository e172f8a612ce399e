#include "handling_editor.h"

#include "car_line_writer.h"
#include "car_locator.h"
#include "files/messages.h"
#include "vehicle_list.h"

#include <algorithm>

namespace tarvik {

namespace {

const fields::ChoiceList &choiceListAt(int list)
{
    return fields::choiceLists[static_cast<std::size_t>(list)];
}

// The entry whose text or code was typed, whatever its case and the blanks around it.
std::optional<int> typedEntry(int list, const QString &text)
{
    const QString typed = text.trimmed();
    const fields::ChoiceList &choices = choiceListAt(list);
    for (std::size_t i = 0; i < choices.entries.size(); ++i) {
        const fields::ChoiceEntry &entry = choices.entries[i];
        if (typed.compare(entry.text, Qt::CaseInsensitive) == 0
            || typed.compare(entry.code, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// "Front (F), Rear (R) und 4-Rad (4)".
QString entriesOf(int list)
{
    QStringList entries;
    for (const fields::ChoiceEntry &entry : choiceListAt(list).entries)
        entries.append(QStringLiteral("%1 (%2)").arg(entry.text, entry.code));
    const QString last = entries.takeLast();
    return entries.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
}

// "LANDSTAL", "LANDSTAL und IDAHO", "LANDSTAL, IDAHO und STINGER", and past three the number of
// the others.
QString joinedNames(QStringList names)
{
    constexpr qsizetype Named = 3;
    if (names.size() > Named) {
        const qsizetype others = names.size() - Named;
        names.resize(Named);
        return names.join(QStringLiteral(", ")) + QStringLiteral(" und %1 weiteren").arg(others);
    }
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
}

// The code a location leaves in a list's code slot: the code of the entry that the file's text
// picks (for ABS "1" for anything but "0"), or the text itself where it picks none.
QStringView locatedCode(int list, QStringView code)
{
    const std::optional<int> position = fields::positionForCode(list, code);
    return position ? choiceListAt(list).entries[static_cast<std::size_t>(*position)].code : code;
}

bool hasAnyLine(const ExtraLineLocator::Starts &starts)
{
    return std::any_of(starts.at.cbegin(), starts.at.cend(),
                       [](qsizetype start) { return start != ExtraLineLocator::None; });
}

} // namespace

HandlingEditor::HandlingEditor(Messages &messages, QObject *parent)
    : QObject(parent)
    , m_messages(messages)
    , m_file(messages)
    , m_vehicleList(tarvik::vehicleList(QStringView()))
{
    m_choicePositions.fill(NoPosition);
}

bool HandlingEditor::loadFile(const QString &directory, const QString &fileName, QString *errorText)
{
    if (!m_file.load(directory, fileName, errorText))
        return false;
    // Nothing of the file before may show, or be written, under this file's name.
    m_ownLineEntries.clear();
    m_ownLines.clear();
    m_ownLinesIndexed = false;
    m_extraIndex.reset();
    m_unsavedNames.clear();
    m_vehicleList = tarvik::vehicleList(buffer().text());
    Q_EMIT vehicleListChanged();
    showNothing();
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
    followCode(index);
    updateModified();
}

void HandlingEditor::storeSlot(int index, QStringView text)
{
    if (m_record.slot(index) == text || !m_record.setSlot(index, text))
        return;
    Q_EMIT slotChanged(index, m_record.slot(index));
}

void HandlingEditor::followCode(int slot)
{
    for (int list = 0; list < static_cast<int>(fields::choiceLists.size()); ++list) {
        if (choiceListAt(list).codeSlot != slot)
            continue;
        m_typedChoices[static_cast<std::size_t>(list)].reset();
        const int position =
            fields::positionForCode(list, m_record.slot(slot)).value_or(NoPosition);
        m_choicePositions[static_cast<std::size_t>(list)] = position;
        Q_EMIT choicePositionChanged(list, position);
    }
}

bool HandlingEditor::hasUnsavedValues() const
{
    // Without a range there is nothing a save could write them into.
    if (m_rangeFits) {
        for (int k = 0; k < CarRecord::ValueCount; ++k) {
            if ((m_changedSlots & (1U << k)) != 0
                && m_record.slot(k) != m_locatedValues[static_cast<std::size_t>(k)])
                return true;
        }
        if (std::any_of(m_typedChoices.cbegin(), m_typedChoices.cend(),
                        [](const std::optional<QString> &typed) { return typed.has_value(); }))
            return true;
    }
    return m_extra.isModified();
}

QStringList HandlingEditor::unsavedNames() const
{
    QStringList names = m_unsavedNames;
    const QString shown = slot(CarRecord::IdentifierSlot);
    if (hasUnsavedValues() && !names.contains(shown))
        names.append(shown);
    return names;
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
    const bool values = hasUnsavedValues();
    const bool unsaved =
        replacing == Replacing::Values ? values : values || m_file.hasUnsavedText();
    if (!unsaved)
        return true;
    // The question names whose changes are at stake, not merely the vehicle shown: a failed save
    // may have left another vehicle's in the text.
    QStringList names = replacing == Replacing::Values
                            ? QStringList{slot(CarRecord::IdentifierSlot)}
                            : unsavedNames();
    if (names.isEmpty())
        names.append(slot(CarRecord::IdentifierSlot));
    const Answer answer = m_messages.askYesNoCancel(
        QStringLiteral("Die Änderungen an %1 speichern?").arg(joinedNames(names)));
    switch (answer) {
    case Answer::Yes:
        // The values are written with the text; a text alone needs no vehicle.
        return values ? saveChanges() : saveText();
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
    if (m_rangeFits) {
        for (const fields::Field &field : fields::table) {
            if (field.choiceList != fields::NoChoiceList) {
                // What was typed there is not written at all: the code is.
                if (const auto &typed = m_typedChoices[static_cast<std::size_t>(field.choiceList)])
                    result.append(
                        {field.caption.toString(), *typed, savedChoice(field.choiceList), true});
            }
            const QString &text = m_record.slot(field.slot);
            const NumberReading reading = readAsGame(text, field.number);
            // An empty or split value has a message of its own.
            if (!reading.whole && CarRecord::isWholeValue(text))
                result.append({field.caption.toString(), text, reading.read});
        }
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
    const fields::ChoiceList &choices = choiceListAt(list);
    if (position < 0 || position >= static_cast<int>(choices.entries.size()))
        return;
    m_typedChoices[static_cast<std::size_t>(list)].reset();
    m_typingBase[static_cast<std::size_t>(list)].reset();
    setChoicePosition(list, position);
    writeCode(list, position);
    // A pick of the entry already shown takes away what was typed over it.
    Q_EMIT choicePositionChanged(list, position);
    updateModified();
}

void HandlingEditor::typeChoice(int list, const QString &text)
{
    if (list < 0 || list >= static_cast<int>(fields::choiceLists.size()) || !m_rangeFits)
        return;
    const int codeSlot = choiceListAt(list).codeSlot;
    auto &base = m_typingBase[static_cast<std::size_t>(list)];
    if (!base)
        base = m_record.slot(codeSlot);
    const QString started = *base;
    if (const std::optional<int> position = typedEntry(list, text)) {
        pickChoice(list, *position);
        base = started;
        return;
    }
    if (m_record.slot(codeSlot) != started)
        setSlot(codeSlot, started);
    base = started;
    auto &typed = m_typedChoices[static_cast<std::size_t>(list)];
    // The code that the file holds, typed again, is no change.
    const bool asRead =
        choicePosition(list) == NoPosition && text == m_record.slot(choiceListAt(list).codeSlot);
    if (asRead)
        typed.reset();
    else
        typed = text;
    Q_EMIT choicePositionChanged(list, choicePosition(list));
    updateModified();
}

void HandlingEditor::finishTyping(int list)
{
    if (list >= 0 && list < static_cast<int>(fields::choiceLists.size()))
        m_typingBase[static_cast<std::size_t>(list)].reset();
}

QString HandlingEditor::choiceText(int list) const
{
    if (const auto &typed = m_typedChoices[static_cast<std::size_t>(list)])
        return *typed;
    const fields::ChoiceList &choices = choiceListAt(list);
    if (const int position = choicePosition(list); position != NoPosition)
        return choices.entries[static_cast<std::size_t>(position)].text.toString();
    return m_record.slot(choices.codeSlot);
}

QString HandlingEditor::choiceHint(int list) const
{
    if (!m_rangeFits)
        return QString();
    const fields::ChoiceList &choices = choiceListAt(list);
    const QString &code = m_record.slot(choices.codeSlot);
    const int position = choicePosition(list);
    const QString saved = savedChoice(list);
    if (const auto &typed = m_typedChoices[static_cast<std::size_t>(list)]) {
        return QStringLiteral("„%1“ ist kein Eintrag dieser Liste: gespeichert wird %2. Möglich "
                              "sind %3.")
            .arg(*typed, saved, entriesOf(list));
    }
    if (position != NoPosition)
        return QString();
    QString hint = QStringLiteral("Die Datei hat hier %1, keinen Eintrag dieser Liste; er bleibt, "
                                  "bis Sie einen wählen. Möglich sind %2.")
                       .arg(saved, entriesOf(list));
    const fields::Field *field = fields::fieldForSlot(choices.codeSlot);
    if (const QString misread = misreadHint(code, field ? field->number : fields::Number::None);
        !misread.isEmpty())
        hint += u' ' + misread;
    return hint;
}

QString HandlingEditor::savedChoice(int list) const
{
    const fields::ChoiceList &choices = choiceListAt(list);
    const QString &code = m_record.slot(choices.codeSlot);
    const int position = choicePosition(list);
    if (position == NoPosition)
        return QStringLiteral("„%1“").arg(code);
    return QStringLiteral("„%1“ (%2)")
        .arg(choices.entries[static_cast<std::size_t>(position)].text, code);
}

void HandlingEditor::writeCode(int list, int position, Origin origin)
{
    const fields::ChoiceList &choices = choiceListAt(list);
    const QStringView code = choices.entries[static_cast<std::size_t>(position)].code;
    if (m_record.slot(choices.codeSlot) == code)
        return;
    if (origin == Origin::Edit)
        setSlot(choices.codeSlot, code.toString());
    else
        storeSlot(choices.codeSlot, code);
}

void HandlingEditor::setVehicleIndex(int index)
{
    if (m_vehicleIndex != index) {
        m_vehicleIndex = index;
        Q_EMIT vehicleIndexChanged(index);
    }
}

int HandlingEditor::indexOfVehicle(const QString &name) const
{
    // The list names each vehicle once: the entry shown is the one, where it names it.
    if (m_vehicleIndex >= 0 && m_vehicleIndex < m_vehicleList.size()
        && m_vehicleList[m_vehicleIndex] == name)
        return m_vehicleIndex;
    return static_cast<int>(m_vehicleList.indexOf(name));
}

qsizetype HandlingEditor::ownLine(const QString &name) const
{
    const auto entry = m_ownLineEntries.constFind(name);
    return entry == m_ownLineEntries.cend() ? 0 : m_ownLines[*entry];
}

void HandlingEditor::indexOwnLines()
{
    if (m_ownLinesIndexed)
        return;
    m_ownLinesIndexed = true;
    const QHash<QString, qsizetype> lines = CarLocator::ownLines(buffer().text());
    m_ownLineEntries.reserve(m_ownLineEntries.size() + lines.size());
    for (auto line = lines.cbegin(); line != lines.cend(); ++line) {
        if (!m_ownLineEntries.contains(line.key()))
            noteOwnLine(line.key(), line.value());
    }
}

void HandlingEditor::noteOwnLine(const QString &name, qsizetype position)
{
    if (const auto entry = m_ownLineEntries.constFind(name); entry != m_ownLineEntries.cend()) {
        m_ownLines[*entry] = position;
        return;
    }
    m_ownLineEntries.insert(name, m_ownLines.size());
    m_ownLines.append(position);
}

QString HandlingEditor::shownName() const
{
    return m_view == View::Nothing ? QString() : slot(CarRecord::IdentifierSlot);
}

void HandlingEditor::pickVehicle(int index)
{
    if (index < 0 || index >= m_vehicleList.size())
        return;
    setVehicleIndex(index);
    getCarSuper(m_vehicleList[index], LineTokens);
}

void HandlingEditor::showNothing()
{
    const CarRecord start;
    storeSlot(CarRecord::IdentifierSlot, start.slot(CarRecord::IdentifierSlot));
    for (int k = 0; k < CarRecord::ValueCount; ++k)
        storeSlot(k, start.slot(k));
    m_changedSlots = 0;
    m_view = View::Nothing;
    m_original.reset();
    m_range.reset();
    m_rangeFits = false;
    Q_EMIT lineRangeChanged();
    m_extra.clear();
    Q_EMIT extraLinesChanged();
    for (int list = 0; list < static_cast<int>(fields::choiceLists.size()); ++list) {
        m_typedChoices[static_cast<std::size_t>(list)].reset();
        m_typingBase[static_cast<std::size_t>(list)].reset();
        m_choicePositions[static_cast<std::size_t>(list)] = NoPosition;
        Q_EMIT choicePositionChanged(list, NoPosition);
    }
    setVehicleIndex(NoPosition);
    Q_EMIT searched(false);
    Q_EMIT shownChanged();
}

void HandlingEditor::showExtraLinesOnly(const QString &identifier,
                                        const ExtraLineLocator::Starts &starts)
{
    showNothing();
    storeSlot(CarRecord::IdentifierSlot, identifier);
    m_view = View::ExtraLinesOnly;
    m_extra.read(starts);
    Q_EMIT extraLinesChanged();
    setVehicleIndex(indexOfVehicle(identifier));
    Q_EMIT shownChanged();
    setModified(m_file.hasUnsavedText());
}

void HandlingEditor::showQuietly(const QString &identifier)
{
    if (!identifier.isEmpty()
        && locateVehicle(identifier, LineTokens, Report::Quiet) == CarLocation::Outcome::Located)
        return;
    const ExtraLineLocator::Starts starts =
        identifier.isEmpty() ? ExtraLineLocator::Starts() : extraLinesOf(identifier);
    if (hasAnyLine(starts))
        showExtraLinesOnly(identifier, starts);
    else
        showNothing();
    updateModified();
}

void HandlingEditor::reportFailure(const QString &name, const CarLocation &location,
                                   bool extraLines)
{
    QStringList titles;
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        if (m_extra.has(kind))
            titles.append(extra::kinds[static_cast<std::size_t>(kind)].title.toString());
    }
    const QString kinds = titles.join(QStringLiteral(" und "));
    if (location.outcome == CarLocation::Outcome::NotFound) {
        QString why = QStringLiteral("„%1“ steht nicht in der Datei.").arg(name);
        if (name.isEmpty())
            why = QStringLiteral("Es wurde kein Autoname angegeben.");
        else if (extraLines)
            why = QStringLiteral("„%1“ hat keine eigene Zeile in der Datei, nur %2; die lassen "
                                 "sich unter „Zusatzdaten“ bearbeiten.")
                      .arg(name, kinds);
        m_messages.show(QStringLiteral("Auto konnte nicht gefunden werden!"), MessageIcon::Critical,
                        why);
        return;
    }
    QString why =
        location.beyondLimit
            ? QStringLiteral("Die Zeile von „%1“ liegt zu weit hinten in der Datei.").arg(name)
            : QStringLiteral("Die Zeile von „%1“ hat %2 statt %3 Werte.")
                  .arg(name)
                  .arg(location.valueCount)
                  .arg(CarRecord::ValueCount);
    if (extraLines)
        why += QStringLiteral(" Die %1 lassen sich unter „Zusatzdaten“ bearbeiten.").arg(kinds);
    m_messages.show(QStringLiteral("Konnte Auto nicht finden!"), MessageIcon::Critical, why);
}

CarLocation::Outcome HandlingEditor::locateVehicle(const QString &carname, qint16 maxParams,
                                                   Report report)
{
    indexOwnLines();
    const CarLocation location =
        CarLocator::locate(buffer().text(), carname, maxParams, ownLine(carname));
    if (location.position > 0 && location.position <= CarLocator::ScanLimit)
        noteOwnLine(carname, location.position);
    if (location.outcome == CarLocation::Outcome::Located && location.tokenCount == LineTokens) {
        takeLocation(location);
        return location.outcome;
    }
    const CarLocation::Outcome outcome = location.outcome == CarLocation::Outcome::Located
                                             ? CarLocation::Outcome::Incomplete
                                             : location.outcome;
    if (report == Report::Quiet)
        return outcome;

    // A name that stands only on extra lines, or whose own line cannot be edited, still has
    // those to edit: they become what is shown.
    const QString identifier = CarLocator::identifierIn(carname).toString();
    const ExtraLineLocator::Starts starts =
        identifier.isEmpty() ? ExtraLineLocator::Starts() : extraLinesOf(identifier);
    const bool extraLines = hasAnyLine(starts);
    if (extraLines)
        showExtraLinesOnly(identifier, starts);
    reportFailure(carname.trimmed(), location, extraLines);
    if (!extraLines) {
        // The previous vehicle stays whole, and the list names it again: no mixture of two.
        Q_EMIT searched(outcome == CarLocation::Outcome::Incomplete && m_view == View::Line);
        setVehicleIndex(m_view == View::Nothing ? NoPosition : indexOfVehicle(shownName()));
    }
    return outcome;
}

void HandlingEditor::takeLocation(const CarLocation &location)
{
    for (int k = 0; k < location.tokenCount; ++k) {
        const int index = k == 0 ? CarRecord::IdentifierSlot : k - 1;
        // The re-read after a write finds what the slots already hold: no copy for that.
        storeSlot(index, location.tokens[static_cast<std::size_t>(k)]);
    }
    std::copy(location.spans.cbegin() + 1, location.spans.cbegin() + 1 + CarRecord::ValueCount,
              m_valueSpans.begin());
    m_view = View::Line;
    m_original.reset();
    m_range = location.range;
    m_rangeFits = true;
    Q_EMIT lineRangeChanged();
    Q_EMIT searched(true);
    // Only a vehicle with a line of its own has extra lines: one without is never touched.
    m_extra.read(extraLinesOf(m_record.slot(CarRecord::IdentifierSlot)));
    Q_EMIT extraLinesChanged();

    // Each position set counts as a pick, so every code slot matches the entry shown; a code
    // outside the list shows as it stands. It is announced even where it stays: the list's text
    // may have been typed over since.
    for (int list = 0; list < static_cast<int>(fields::choiceLists.size()); ++list) {
        const auto &choices = choiceListAt(list);
        m_typedChoices[static_cast<std::size_t>(list)].reset();
        m_typingBase[static_cast<std::size_t>(list)].reset();
        const std::optional<int> position =
            fields::positionForCode(list, m_record.slot(choices.codeSlot));
        m_choicePositions[static_cast<std::size_t>(list)] = position.value_or(NoPosition);
        Q_EMIT choicePositionChanged(list, position.value_or(NoPosition));
        if (position)
            writeCode(list, *position, Origin::Location);
    }
    // The values are the vehicle as located now: only the text may still be unsaved.
    m_changedSlots = 0;
    setVehicleIndex(indexOfVehicle(m_record.slot(CarRecord::IdentifierSlot)));
    Q_EMIT shownChanged();
    setModified(m_file.hasUnsavedText());
}

void HandlingEditor::reRead()
{
    const QString written = m_record.slot(CarRecord::IdentifierSlot);
    if (m_view == View::ExtraLinesOnly) {
        m_extra.read(extraLinesOf(written));
        Q_EMIT extraLinesChanged();
        return;
    }
    // The vehicle just written, whatever the list shows: its line is always there.
    if (locateVehicle(written, LineTokens, Report::Quiet) != CarLocation::Outcome::Located)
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
    if (const std::optional<qsizetype> growth = m_file.buffer().apply(edit))
        textReplaced(edit.offset, *growth);
}

void HandlingEditor::textReplaced(qsizetype offset, qsizetype growth)
{
    m_file.noteTextChanged();
    movePositions([offset, growth](qsizetype position) {
        return position > offset ? position + growth : position;
    });
}

template <typename Moved> void HandlingEditor::movePositions(const Moved &moved)
{
    for (qsizetype &position : m_ownLines)
        position = moved(position);
    if (m_extraIndex) {
        for (auto &starts : m_extraIndex->starts) {
            for (qsizetype &start : starts.at) {
                if (start != ExtraLineLocator::None)
                    start = moved(start);
            }
        }
    }
}

void HandlingEditor::noteSaved()
{
    if (!m_file.hasUnsavedText())
        m_unsavedNames.clear();
    // The first save keeps the file it replaces as handling.cfg.orig.
    m_file.refreshOriginal();
    m_original.reset();
}

const HandlingEditor::Original &HandlingEditor::original() const
{
    if (m_original)
        return *m_original;
    Original &original = m_original.emplace();
    original.source = m_file.originalName();
    const QString name = slot(CarRecord::IdentifierSlot);
    if (!m_rangeFits) {
        original.why =
            QStringLiteral("Es ist kein Auto gewählt, dessen Zeile sich bearbeiten lässt.");
        return original;
    }
    const QStringView text = m_file.originalText();
    const CarLocation location = CarLocator::locate(text, name, LineTokens);
    if (location.outcome != CarLocation::Outcome::Located) {
        if (location.outcome == CarLocation::Outcome::NotFound)
            original.why = QStringLiteral("In %1 steht kein %2.").arg(original.source, name);
        else if (location.beyondLimit)
            original.why = QStringLiteral("In %1 liegt die Zeile von %2 zu weit hinten.")
                               .arg(original.source, name);
        else
            original.why = QStringLiteral("In %1 hat die Zeile von %2 %3 statt %4 Werte.")
                               .arg(original.source, name)
                               .arg(location.valueCount)
                               .arg(CarRecord::ValueCount);
        return original;
    }
    original.found = true;
    for (std::size_t k = 0; k < original.values.size(); ++k)
        original.values[k] = location.tokens[k + 1].toString();
    const ExtraLines lines = ExtraLineLocator::locate(text, name);
    for (std::size_t kind = 0; kind < lines.size(); ++kind) {
        if (!lines[kind])
            continue;
        QStringList values;
        for (const TokenSpan &span : lines[kind]->values)
            values.append(text.sliced(span.offset, span.length).toString());
        original.extraValues[kind] = values;
    }
    return original;
}

void HandlingEditor::restoreOriginal()
{
    if (!original().found)
        return;
    const Original values = original();
    for (int k = 0; k < CarRecord::ValueCount; ++k)
        setSlot(k, values.values[static_cast<std::size_t>(k)]);
    // The lists read the codes as a location reads them: an ABS code other than "0" is "Ja".
    for (int list = 0; list < static_cast<int>(fields::choiceLists.size()); ++list) {
        if (const auto position =
                fields::positionForCode(list, m_record.slot(choiceListAt(list).codeSlot)))
            writeCode(list, *position);
    }
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        const auto &originalValues = values.extraValues[static_cast<std::size_t>(kind)];
        if (!originalValues)
            continue;
        const int places =
            std::min(extraEditableCount(kind), static_cast<int>(originalValues->size()));
        for (int index = 0; index < places; ++index)
            setExtraValue(kind, index, originalValues->at(index));
    }
}

bool HandlingEditor::saveChanges()
{
    // Without a vehicle of this file there is no line to write into; a click that did nothing
    // would look like a save.
    if (!m_rangeFits && !m_extra.hasAny()) {
        m_messages.show(QStringLiteral("Sie müssen zuerst ein Auto auswählen!"),
                        MessageIcon::Information);
        return false;
    }
    // A value that is not one token is refused by the writer, before any question.
    const bool lineWhole = !m_rangeFits || CarLineWriter::firstInvalidSlot(m_record) < 0;
    if (lineWhole && !m_extra.firstInvalid()) {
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
    noteSaved();
    updateModified();
    return saved;
}

QString HandlingEditor::slotCaption(int slot)
{
    const fields::Field *field = fields::fieldForSlot(slot);
    return QStringLiteral("„%1“").arg(field ? field->caption.toString()
                                            : QStringLiteral("Wert %1").arg(slot + 1));
}

void HandlingEditor::refuseValue(const QString &name, const QString &text)
{
    m_messages.show(QStringLiteral("Das Feld %1 %2. Es wurde nichts gespeichert.")
                        .arg(name, CarRecord::notWholeReason(text)),
                    MessageIcon::Critical);
}

void HandlingEditor::buildCarLine(Saving saving)
{
    // A range that was not worked out on the current text would cut into the wrong place. A
    // vehicle shown by its extra lines alone has only those to save.
    const bool line = m_rangeFits && m_range;
    const bool extraLinesOnly = !line && m_view == View::ExtraLinesOnly;
    if (!line && !(extraLinesOnly && saving == Saving::Yes))
        return;
    if (const int invalid = line ? CarLineWriter::firstInvalidSlot(m_record) : -1; invalid >= 0) {
        refuseValue(slotCaption(invalid), m_record.slot(invalid));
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

    // Only the values that changed, each in its own place, from the end of the text backwards,
    // so that no edit moves the place of another.
    const QStringView text = buffer().text();
    // The line's edits as one, so that the rest of the text moves once for the line.
    QList<TextEdit> edits;
    if (line) {
        if (const std::optional<TextEdit> joined =
                CarLineWriter::joined(text, CarLineWriter::edits(text, m_valueSpans, m_record)))
            edits.append(*joined);
    }
    if (withExtraLines)
        edits.append(m_extra.edits(text));
    std::stable_sort(edits.begin(), edits.end(),
                     [](const TextEdit &a, const TextEdit &b) { return a.offset > b.offset; });
    for (const TextEdit &edit : std::as_const(edits))
        replaceText(edit);
    const QString written = m_record.slot(CarRecord::IdentifierSlot);
    if (!edits.isEmpty() && !m_unsavedNames.contains(written))
        m_unsavedNames.append(written);
    m_rangeFits = false;
    // The extra lines, like the range, fit the text as it was: they come back with the re-read.
    m_extra.clear();

    if (saving == Saving::Yes) {
        m_saved = m_file.save();
        noteSaved();
    }

    reRead();
    if (!m_rangeFits && m_view == View::Line)
        Q_EMIT extraLinesChanged();
    updateModified();
}

void HandlingEditor::writeVehicles(std::span<const QStringView> vehicles,
                                   std::span<const SlotText> values,
                                   const std::function<void(int, CarLocation::Outcome)> &written)
{
    // What each of slots 0 to 31 holds once the values are set, where they set it; the later of
    // two for one slot wins, as it would for setSlot().
    std::array<std::optional<QString>, CarRecord::ValueCount> set;
    for (const SlotText &value : values) {
        if (value.slot >= 0 && value.slot < CarRecord::ValueCount)
            set[static_cast<std::size_t>(value.slot)] = value.text;
    }
    // The tokens of a located line are whole values: only a value set can be refused, the first
    // one in slot order, as the write of the record refuses it.
    int invalid = -1;
    for (int k = 0; k < CarRecord::ValueCount && invalid < 0; ++k) {
        if (const auto &text = set[static_cast<std::size_t>(k)];
            text && !CarRecord::isWholeValue(*text))
            invalid = k;
    }

    // Every line is read in the text as loaded, which none of the edits changes but in its own
    // line; only where each line stands when its turn comes differs, by what the lines written
    // before it in front of it grew.
    indexOwnLines();
    const QStringView text = buffer().text();
    QList<TextEdit> edits;
    QStringList names;
    const auto growthBefore = [&edits](qsizetype offset) {
        qsizetype growth = 0;
        for (const TextEdit &edit : std::as_const(edits)) {
            if (edit.offset < offset)
                growth += edit.text.size() - edit.length;
        }
        return growth;
    };
    // The slots a location or the values may change: those set, and the code slots, which a
    // location leaves with the code of their entry.
    std::vector<std::pair<int, std::optional<int>>> touched; // slot, its choice list
    for (int k = 0; k < CarRecord::ValueCount; ++k) {
        const std::optional<int> list = fields::choiceListOfSlot(k);
        if (set[static_cast<std::size_t>(k)] || list)
            touched.emplace_back(k, list);
    }
    std::vector<syntax::TokenSpan> places;
    QStringList texts;
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
        const QString carname = vehicles[static_cast<std::size_t>(i)].toString();
        const qsizetype hint = ownLine(carname);
        CarLocation location =
            CarLocator::locate(text, carname, LineTokens, hint, CarLocator::NoLimit);
        if (location.position > 0) {
            const qsizetype limit = CarLocator::ScanLimit - growthBefore(location.position - 1);
            const bool within = location.position <= limit
                                && (location.outcome != CarLocation::Outcome::Located
                                    || location.range.end <= limit + 1);
            if (!within)
                location = CarLocator::locate(text, carname, LineTokens, location.position, limit);
        }
        if (location.position > 0)
            noteOwnLine(carname, location.position);
        const CarLocation::Outcome outcome =
            location.outcome == CarLocation::Outcome::Located && location.tokenCount != LineTokens
                ? CarLocation::Outcome::Incomplete
                : location.outcome;
        if (outcome == CarLocation::Outcome::Located && invalid >= 0) {
            refuseValue(slotCaption(invalid), *set[static_cast<std::size_t>(invalid)]);
        } else if (outcome == CarLocation::Outcome::Located) {
            // The record as the location leaves it, then the values set.
            places.clear();
            texts.clear();
            for (const auto &[k, list] : touched) {
                const auto index = static_cast<std::size_t>(k);
                const QStringView token = location.tokens[index + 1];
                const QStringView value =
                    set[index] ? QStringView(*set[index]) : locatedCode(*list, token);
                if (value != token) {
                    places.push_back(location.spans[index + 1]);
                    texts.append(set[index] ? *set[index] : value.toString());
                }
            }
            if (const std::optional<TextEdit> joined =
                    CarLineWriter::joined(text, CarLineWriter::valueEdits(text, places, texts))) {
                edits.append(*joined);
                names.append(carname);
            }
        }
        if (written)
            written(i, outcome);
    }
    if (edits.isEmpty())
        return;

    std::sort(edits.begin(), edits.end(),
              [](const TextEdit &a, const TextEdit &b) { return a.offset < b.offset; });
    if (!m_file.buffer().applyEdits(edits))
        return;
    m_file.noteTextChanged();
    for (const QString &name : std::as_const(names)) {
        if (!m_unsavedNames.contains(name))
            m_unsavedNames.append(name);
    }
    // Each position moves by what the edits in front of it added, as it moves with each write.
    std::vector<std::pair<qsizetype, qsizetype>> grown; // offset, growth up to and with it
    grown.reserve(static_cast<std::size_t>(edits.size()));
    qsizetype total = 0;
    for (const TextEdit &edit : std::as_const(edits)) {
        total += edit.text.size() - edit.length;
        grown.emplace_back(edit.offset, total);
    }
    movePositions([&grown](qsizetype position) {
        const auto after = std::lower_bound(grown.cbegin(), grown.cend(), position,
                                            [](const std::pair<qsizetype, qsizetype> &edit,
                                               qsizetype at) { return edit.first < at; });
        return after == grown.cbegin() ? position : position + std::prev(after)->second;
    });
    // What was shown stood in the text as it was.
    m_rangeFits = false;
    m_extra.clear();
    Q_EMIT extraLinesChanged();
    Q_EMIT shownChanged();
    updateModified();
}

} // namespace tarvik
