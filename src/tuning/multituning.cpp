/*
 * Writes one list of values into the vehicles of the loaded file, then saves it once. The tuning
 * that takes a store reads and checks the remembered values and hands them to the tuning that
 * takes values, which has the vehicles written, reports those left out and saves. Both begin with
 * the same checks of the file, since the second can also be called alone. A refusal shows its
 * message and returns before the first vehicle is written.
 */
#include "multituning.h"

#include "document/car_record.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "document/value_counts.h"
#include "files/messages.h"
#include "settings/settings_store.h"

namespace tarvik::multituning {

// Index 0 gives 0 and the last index, n - 1, gives 100: with n = 5, i = 1 gives 25. n must be
// above 1, since n - 1 is the divisor.
float progressAfter(int i, int n)
{
    return static_cast<float>(i * (100.0 / (n - 1)));
}

Values readValues(const SettingsStore &store)
{
    // One text comes back for each address, in the order given, so the position in the list is the
    // MultituningValue.
    const QStringList stored = store.getSettings(settings::multituning);
    Values values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = stored.value(static_cast<qsizetype>(i));
    return values;
}

std::optional<Values> readWholeValues(const SettingsStore &store, Messages &messages)
{
    const Values values = readValues(store);
    // A value that is not one token would be refused once for every vehicle: refuse it once.
    for (const BatchStep &step : batch) {
        // Fixed is -1 and has to be sorted out before the cast, which would turn it into a huge
        // index. The loop follows the batch, not the store: if damage and brakes are both
        // unusable, the brakes are named, as their step comes first.
        if (step.value == Fixed
            || CarRecord::isWholeValue(values[static_cast<std::size_t>(step.value)]))
            continue;
        // Null when the slot has no field; the message then names the value by its key in the
        // store.
        const fields::Field *field = fields::fieldForSlot(step.slot);
        const QString &value = values[static_cast<std::size_t>(step.value)];
        // Only whether this is empty counts here: it picks between the fixed ending of the
        // sentence and the reason CarRecord gives.
        const QString character = CarRecord::unwritableCharacter(value);
        messages.show(
            QStringLiteral("Der gespeicherte Multituning-Wert für „%1“ %2. Es wurde nichts "
                           "geändert.")
                .arg(field ? field->caption.toString()
                           : settings::multituning[static_cast<std::size_t>(step.value)]
                                 .key.toString(),
                     character.isEmpty() ? QStringLiteral("ist kein einzelner Wert")
                                         : CarRecord::notWholeReason(value)),
            MessageIcon::Critical);
        return std::nullopt;
    }
    return values;
}

Skipped writeEveryVehicle(HandlingEditor &editor, const Values &values, const Progress &progress)
{
    // The batch writes every vehicle it can locate; afterwards the window shows again what it
    // showed.
    const QString shown = editor.shownName();
    // Worked out once, before the first vehicle, because each vehicle gets the same texts in the
    // same order.
    std::vector<HandlingEditor::SlotText> texts;
    texts.reserve(batch.size());
    for (const BatchStep &step : batch) {
        texts.push_back({step.slot, step.value == Fixed
                                        ? step.fixedText.toString()
                                        : values[static_cast<std::size_t>(step.value)]});
    }
    Skipped skipped;
    const int n = static_cast<int>(fields::vehicles.size());
    // The index i counts along fields::vehicles, so it gives both the name and the progress. An
    // outcome other than the two tested here counts as written.
    editor.writeVehicles(fields::vehicles, texts, [&](int i, CarLocation::Outcome outcome) {
        const QString carname = fields::vehicles[static_cast<std::size_t>(i)].toString();
        if (outcome == CarLocation::Outcome::NotFound)
            skipped.notFound.append(carname);
        else if (outcome == CarLocation::Outcome::Incomplete)
            skipped.incomplete.append(carname);
        // Skipped vehicles are reported too, so the progress still reaches 100. A Progress left at
        // its default holds empty functions, and calling one would throw.
        if (progress.vehicleWritten)
            progress.vehicleWritten(carname + QStringLiteral(" wird modifiziert..."),
                                    progressAfter(i, n));
    });
    editor.showQuietly(shown);
    if (progress.vehiclesWritten)
        progress.vehiclesWritten();
    return skipped;
}

namespace {

// Which vehicles, and why, below the message.
QString namesOf(const Skipped &skipped)
{
    // At most two lines, one for each reason; the text is empty when no vehicle was skipped.
    QStringList lines;
    if (!skipped.notFound.isEmpty()) {
        lines.append(QStringLiteral("Nicht in der Datei: %1.")
                         .arg(skipped.notFound.join(QStringLiteral(", "))));
    }
    if (!skipped.incomplete.isEmpty()) {
        lines.append(
            QStringLiteral("Zeile ohne alle 32 Werte oder zu weit hinten in der Datei: %1.")
                .arg(skipped.incomplete.join(QStringLiteral(", "))));
    }
    return lines.join(u'\n');
}

// Another game's lines hold other values in other places: this game's values written into them
// would break every vehicle. Says so, before anything is written.
bool refusesAnotherGamesFile(const HandlingEditor &editor, Messages &messages)
{
    const LayoutNote note = layoutNote(editor.buffer().text());
    if (note.text.isEmpty())
        return false;
    messages.show(QStringLiteral("Diese Datei sieht nicht wie eine handling.cfg von GTA Vice City "
                                 "aus. Multituning ändert sie nicht; es wurde nichts gespeichert."),
                  MessageIcon::Critical, note.informative);
    return true;
}

} // namespace

void tuning(HandlingEditor &editor, const SettingsStore &store, Messages &messages,
            const Progress &progress)
{
    // Without a loaded file a save would write the start-up text over the user's file.
    if (!editor.file().isLoaded())
        return;
    // Comes before the values are read, so a wrong file is reported rather than an unusable value.
    // The second tuning checks again, but no message appears twice, as a refusal here ends the
    // run.
    if (refusesAnotherGamesFile(editor, messages))
        return;
    if (const std::optional<Values> values = readWholeValues(store, messages))
        tuning(editor, *values, messages, progress);
}

void tuning(HandlingEditor &editor, const Values &values, Messages &messages,
            const Progress &progress)
{
    // The order matters: without a loaded file the layout is not looked at and no message appears.
    if (!editor.file().isLoaded() || refusesAnotherGamesFile(editor, messages))
        return;
    const Skipped skipped = writeEveryVehicle(editor, values, progress);
    const auto n = static_cast<qsizetype>(fields::vehicles.size());
    // A vehicle lands in at most one of the two lists, so their sizes add up to n just when none
    // was written.
    if (skipped.size() == n) {
        // Then it is no handling file of this game, or not one the batch can use: saving it
        // would change nothing but its date.
        messages.show(skipped.incomplete.isEmpty()
                          ? QStringLiteral("Die Datei enthält keines der Autos der "
                                           "Liste. Es wurde nichts gespeichert.")
                          : QStringLiteral("Die Datei enthält keines der Autos der Liste "
                                           "vollständig. Es wurde nichts gespeichert."),
                      MessageIcon::Critical,
                      skipped.incomplete.isEmpty() ? QString() : namesOf(skipped));
        return;
    }
    // Some vehicles were written, so this only informs and the save below still follows.
    if (skipped.size() > 0) {
        messages.show(QStringLiteral("Auto konnte nicht gefunden werden!"), MessageIcon::Critical,
                      namesOf(skipped)
                          + QStringLiteral("\nDiese Autos wurden nicht geändert, alle "
                                           "anderen schon."));
    }
    editor.saveText();
}

} // namespace tarvik::multituning
