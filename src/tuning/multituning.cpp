#include "multituning.h"

#include "document/car_record.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "document/messages.h"
#include "settings/settings_store.h"

namespace tarvik::multituning {

float progressAfter(int i, int n)
{
    return static_cast<float>(i * (100.0 / (n - 1)));
}

Values readValues(const SettingsStore &store)
{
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
        if (step.value == Fixed
            || CarRecord::isWholeValue(values[static_cast<std::size_t>(step.value)]))
            continue;
        const fields::Field *field = fields::fieldForSlot(step.slot);
        messages.show(QStringLiteral("Der gespeicherte Multituning-Wert für „%1“ ist kein "
                                     "einzelner Wert. Es wurde nichts geändert.")
                          .arg(field ? field->caption.toString()
                                     : settings::multituning[static_cast<std::size_t>(step.value)]
                                           .key.toString()),
                      MessageIcon::Critical);
        return std::nullopt;
    }
    return values;
}

void writeEveryVehicle(HandlingEditor &editor, const Values &values, const Progress &progress)
{
    const int n = static_cast<int>(fields::vehicles.size());
    for (int i = 0; i < n; ++i) {
        const QString carname = fields::vehicles[static_cast<std::size_t>(i)].toString();
        editor.getCarSuper(carname, HandlingEditor::LineTokens);
        for (const BatchStep &step : batch) {
            editor.setSlot(step.slot, step.value == Fixed
                                          ? step.fixedText.toString()
                                          : values[static_cast<std::size_t>(step.value)]);
        }
        editor.writeBack();
        if (progress.vehicleWritten)
            progress.vehicleWritten(carname + QStringLiteral(" wird modifiziert..."),
                                    progressAfter(i, n));
    }
    if (progress.vehiclesWritten)
        progress.vehiclesWritten();
}

void tuning(HandlingEditor &editor, const SettingsStore &store, const Progress &progress)
{
    // Without a loaded file a save would write the start-up text over the user's file.
    if (!editor.file().isLoaded())
        return;
    const std::optional<Values> values = readWholeValues(store, editor.messages());
    if (!values)
        return;
    writeEveryVehicle(editor, *values, progress);
    editor.saveText();
}

} // namespace tarvik::multituning
