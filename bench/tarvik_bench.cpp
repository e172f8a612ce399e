// Times the locator, the line writer and the batch against plain substring searches over the same
// text, and prints each as a ratio. Run by hand: tarvik_bench [file holding all 79 vehicles]
#include "document/car_locator.h"
#include "document/extra_lines.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "files/messages.h"
#include "settings/settings_store.h"
#include "tuning/multituning.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace tarvik {
namespace {

// The fastest of this many runs counts: slower ones only measure what else the machine did.
constexpr int Runs = 50;
constexpr int WarmUpRuns = 5;
// Of a file of the largest size a load takes, whose every run loads 16 MiB first.
constexpr int LargeRuns = 8;
constexpr qsizetype PaddedSize = 100000;

// Says nothing, but counts, so that a run which missed a vehicle does not pass for a fast one.
class SilentMessages : public Messages
{
public:
    void show(const QString &, MessageIcon, const QString & = QString()) override { ++count; }
    bool ask(const QString &) override { return true; }
    Answer askYesNoCancel(const QString &) override { return Answer::Yes; }
    int count = 0;
};

// A vehicle as the plain search sees it: its identifier, and as many characters as its line has
// from where the search lands, so that writing them back in place leaves the text as it was.
struct PlainTarget
{
    QString identifier;
    QString line;
};

// Work to time, and what puts the state back before each run, outside the timer.
struct Task
{
    std::function<void()> prepare;
    std::function<void()> work;
};

qint64 timed(const Task &task)
{
    task.prepare();
    QElapsedTimer timer;
    timer.start();
    task.work();
    return timer.nsecsElapsed();
}

double fastestOf(const Task &task, int runs = Runs)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < runs; ++run)
        best = std::min(best, timed(task));
    return static_cast<double>(best) / 1000.0;
}

// No target for the ratio: it is printed only.
constexpr double NoTarget = 0;

// Runs the two in turn, so that a busy moment of the machine slows both, and prints the fastest
// run of each in microseconds. Returns the first one's time.
double compare(const char *what, const Task &measured, const char *baseline, const Task &base,
               double target, bool &allMet, int runs = Runs)
{
    qint64 bestMeasured = std::numeric_limits<qint64>::max();
    qint64 bestBase = bestMeasured;
    // The first runs only warm the caches and the allocator.
    for (int run = 0; run < std::min(WarmUpRuns, runs); ++run) {
        timed(measured);
        timed(base);
    }
    for (int run = 0; run < runs; ++run) {
        bestMeasured = std::min(bestMeasured, timed(measured));
        bestBase = std::min(bestBase, timed(base));
    }
    const double measuredUs = static_cast<double>(bestMeasured) / 1000.0;
    const double baseUs = static_cast<double>(bestBase) / 1000.0;
    const double ratio = measuredUs / baseUs;
    if (target == NoTarget) {
        std::printf("%s: %.1f us vs %s %.1f us, ratio %.2f\n", what, measuredUs, baseline, baseUs,
                    ratio);
        return measuredUs;
    }
    const bool met = ratio <= target;
    std::printf("%s: %.1f us vs %s %.1f us, ratio %.2f (target <= %g): %s\n", what, measuredUs,
                baseline, baseUs, ratio, target, met ? "met" : "MISSED");
    allMet &= met;
    return measuredUs;
}

// An absolute time against its target, in microseconds.
void within(const char *what, double measuredUs, double targetUs, bool &allMet)
{
    const bool met = measuredUs <= targetUs;
    std::printf("%s: %.1f us absolute (target <= %g ms): %s\n", what, measuredUs, targetUs / 1000.0,
                met ? "met" : "MISSED");
    allMet &= met;
}

bool complain(const char *why)
{
    std::fprintf(stderr, "tarvik_bench: %s\n", why);
    return false;
}

QStringList vehicleNames()
{
    QStringList names;
    for (QStringView name : fields::vehicles)
        names.append(name.toString());
    return names;
}

// Every vehicle must have its own complete line inside the scan limit, or the times mean nothing.
bool plainTargets(const QString &text, std::vector<PlainTarget> &targets)
{
    targets.clear();
    for (const QString &name : vehicleNames()) {
        const CarLocation location = CarLocator::locate(text, name, 33);
        if (location.outcome != CarLocation::Outcome::Located
            || location.range.end > CarLocator::ScanLimit)
            return complain("a vehicle has no complete line inside the scan limit");
        const qsizetype lineLength = location.range.end - 1 - (location.range.start - name.size());
        targets.push_back({name, text.mid(text.indexOf(name), lineLength)});
    }
    return true;
}

// The number of identifiers not found, which must stay 0.
int plainSearch(const QString &text, const std::vector<PlainTarget> &targets)
{
    int missed = 0;
    for (const PlainTarget &target : targets)
        missed += text.indexOf(target.identifier) < 0;
    return missed;
}

void plainWrite(QString &text, const std::vector<PlainTarget> &targets)
{
    for (const PlainTarget &target : targets)
        text.replace(text.indexOf(target.identifier), target.line.size(), target.line);
}

// The batch without its closing save: the disk write is not what this measures. The settings
// are read and checked through a store, as the batch does it.
void batchWithoutSave(HandlingEditor &editor, const SettingsStore &store, Messages &messages)
{
    if (const auto values = multituning::readWholeValues(store, messages))
        multituning::writeEveryVehicle(editor, *values, {});
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

enum class Result { Met, Missed, Failed };

Result fail(const char *why)
{
    complain(why);
    return Result::Failed;
}

Result run(const QString &sourcePath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail("cannot read the handling file");
    const QByteArray realisticBytes = source.readAll();

    // Comments before the vehicles, so that every search has to run far into the text.
    const QByteArray comment = "; this line only pushes the vehicles further down the file\r\n";
    QByteArray paddedBytes;
    while (paddedBytes.size() + comment.size() + realisticBytes.size() <= PaddedSize)
        paddedBytes += comment;
    paddedBytes += realisticBytes;

    // Every vehicle of the list with a line of each extra kind behind the standard lines.
    QByteArray extraBytes = realisticBytes;
    for (QStringView name : fields::vehicles) {
        for (const extra::Kind &kind : extra::kinds) {
            extraBytes += QByteArray(1, static_cast<char>(kind.marker)) + ' ' + name.toLatin1();
            for (std::size_t k = 0; k < kind.values.size(); ++k)
                extraBytes += " 0." + QByteArray::number(static_cast<int>(k));
            extraBytes += "\r\n";
        }
    }

    const QTemporaryDir dir;
    const QString realisticName = QStringLiteral("handling.cfg");
    const QString paddedName = QStringLiteral("padded.cfg");
    const QString extraName = QStringLiteral("extra.cfg");
    if (!dir.isValid() || !writeFile(dir.filePath(realisticName), realisticBytes)
        || !writeFile(dir.filePath(paddedName), paddedBytes)
        || !writeFile(dir.filePath(extraName), extraBytes))
        return fail("cannot write the temporary files");

    const QString realistic = QString::fromLatin1(realisticBytes);
    const QString padded = QString::fromLatin1(paddedBytes);
    const QString extraText = QString::fromLatin1(extraBytes);
    std::vector<PlainTarget> realisticTargets;
    std::vector<PlainTarget> paddedTargets;
    std::vector<PlainTarget> extraTargets;
    if (!plainTargets(realistic, realisticTargets) || !plainTargets(padded, paddedTargets)
        || !plainTargets(extraText, extraTargets))
        return Result::Failed;
    std::printf("%d vehicles, realistic file %lld characters, padded file %lld characters\n",
                static_cast<int>(fields::vehicles.size()), static_cast<long long>(realistic.size()),
                static_cast<long long>(padded.size()));

    SilentMessages messages;
    HandlingEditor editor(messages);
    const QStringList names = vehicleNames();
    auto load = [&](const QString &name) {
        return [&, name] { editor.loadFile(dir.path(), name); };
    };
    int missed = 0;
    bool allMet = true;

    // 1. Locating.
    const auto locateAll = [&] {
        for (const QString &name : names)
            editor.getCarSuper(name, 33);
    };
    compare("locator", {load(realisticName), locateAll}, "plain search",
            {[] {}, [&] { missed += plainSearch(realistic, realisticTargets); }}, 1.5, allMet);
    compare("locator, padded", {load(paddedName), locateAll}, "plain search",
            {[] {}, [&] { missed += plainSearch(padded, paddedTargets); }}, 1.5, allMet);
    // Each vehicle's three extra lines as well, which lie behind every standard line.
    const auto locateAllWithExtraLines = [&] {
        for (const QString &name : names) {
            editor.getCarSuper(name, 33);
            for (int kind = 0; kind < extra::KindCount; ++kind)
                missed += !editor.extra().has(kind);
        }
    };
    compare("locator with extra lines", {load(extraName), locateAllWithExtraLines}, "plain search",
            {[] {}, [&] { missed += plainSearch(extraText, extraTargets); }}, 1.5, allMet);

    // An absent vehicle in the largest file a load takes: the search runs to the end of the text,
    // so that the vehicle reads as not found, and costs what a plain search of the whole text
    // costs.
    QString huge = padded;
    huge.reserve(DocumentBuffer::MaxFileSize);
    while (huge.size() + padded.size() <= DocumentBuffer::MaxFileSize)
        huge += padded;
    compare("absent vehicle, 16 MiB file",
            {[] {},
             [&] {
                 missed += CarLocator::locate(huge, u"ABSENT", 33).outcome
                           != CarLocation::Outcome::NotFound;
             }},
            "plain search of the whole text",
            {[] {}, [&] { missed += huge.indexOf(u"ABSENT") >= 0; }}, 2, allMet);

    // 2. Writing back, against a search and a replacement of equal length per vehicle.
    QString plainText;
    const Task plainWrites{[&] { plainText = QString::fromLatin1(realisticBytes); },
                           [&] { plainWrite(plainText, realisticTargets); }};
    // Each vehicle's mass one digit longer: a save writes only the values that changed.
    const auto writeAll = [&] {
        for (const QString &name : names) {
            editor.getCarSuper(name, 33);
            editor.setSlot(slots::Mass, editor.slot(slots::Mass) + u'5');
            editor.buildCarLine(HandlingEditor::Saving::No);
        }
    };
    compare("writer", {load(realisticName), writeAll}, "plain search and replace", plainWrites, 2,
            allMet);
    if (editor.buffer().text() == realistic || plainText != realistic)
        return fail("writing back did not do what it should");

    // 3. The batch, with the six values stored beforehand as its dialog does.
    const QTemporaryDir settingsDir;
    SettingsStore store(settingsDir.path());
    const QStringList startTexts{QStringLiteral("2.5"),  QStringLiteral("500"),
                                 QStringLiteral("70"),   QStringLiteral("0"),
                                 QStringLiteral("-1.4"), QStringLiteral("20")};
    for (std::size_t i = 0; i < settings::multituning.size(); ++i) {
        if (!store.saveSetting(settings::multituning[i], startTexts[static_cast<qsizetype>(i)]))
            return fail("cannot write the temporary settings");
    }
    const auto batchTask = [&](const QString &name) {
        return Task{load(name), [&] { batchWithoutSave(editor, store, messages); }};
    };
    const double batch = compare("batch", batchTask(realisticName), "plain search and replace",
                                 plainWrites, 2, allMet);
    const QString batchText = editor.buffer().text();
    within("batch", batch, 1000, allMet);

    // 4. The largest file a load takes, the vehicles at its start: each write moves the rest.
    const QString hugeName = QStringLiteral("huge.cfg");
    if (!writeFile(dir.filePath(hugeName), huge.toLatin1()))
        return fail("cannot write the temporary files");
    QString plainHuge;
    const Task plainHugeWrites{[&] {
                                   plainHuge = huge;
                                   plainHuge.detach();
                               },
                               [&] { plainWrite(plainHuge, paddedTargets); }};
    within("batch, 16 MiB file",
           compare("batch, 16 MiB file", batchTask(hugeName), "plain search and replace",
                   plainHugeWrites, NoTarget, allMet, LargeRuns),
           30000, allMet);
    compare("writer, 16 MiB file", {load(hugeName), writeAll}, "plain search and replace",
            plainHugeWrites, NoTarget, allMet, LargeRuns);
    // With its save, which writes the 16 MiB and reads back what it replaces.
    const QTemporaryDir saveDir;
    SilentMessages saveMessages;
    HandlingEditor saving(saveMessages);
    if (!writeFile(QDir(saveDir.path()).filePath(realisticName), huge.toLatin1()))
        return fail("cannot write the temporary files");
    std::printf("batch with its save, 16 MiB file: %.1f us\n",
                fastestOf({[&] { saving.loadFile(saveDir.path(), realisticName); },
                           [&] { multituning::tuning(saving, store, saveMessages); }},
                          LargeRuns));

    // Parts of the above, to show where the time goes when a ratio is missed.
    const double locateOnly = fastestOf({[] {},
                                         [&] {
                                             for (const QString &name : names)
                                                 missed +=
                                                     CarLocator::locate(realistic, name, 33).outcome
                                                     != CarLocation::Outcome::Located;
                                         }});
    const double readsOnly =
        fastestOf({[] {},
                   [&] {
                       for (const QString &value : multituning::readValues(store))
                           missed += value.isEmpty();
                   }});
    std::printf("of which: CarLocator::locate alone %.1f us, the batch's one read of the settings "
                "%.1f us\n",
                locateOnly, readsOnly);

    if (messages.count != 0 || missed != 0)
        return fail("a vehicle was missed during a timed run");
    // The loop above must stay what the batch does: the real one, file write and all, agrees.
    const QTemporaryDir realDir;
    if (!writeFile(QDir(realDir.path()).filePath(realisticName), realisticBytes)
        || !editor.loadFile(realDir.path(), realisticName))
        return fail("cannot prepare the real batch");
    multituning::tuning(editor, store, messages);
    QFile saved(editor.file().savePath());
    if (!saved.open(QIODevice::ReadOnly) || QString::fromLatin1(saved.readAll()) != batchText)
        return fail("the timed batch no longer writes what multituning::tuning writes");

    std::printf("%s\n", allMet ? "all targets met" : "some targets missed");
    return allMet ? Result::Met : Result::Missed;
}

} // namespace
} // namespace tarvik

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString sourcePath = arguments.size() > 1
                                   ? arguments.at(1)
                                   : QStringLiteral(TARVIK_BENCH_DATA "/handling-complete.cfg");
    // 2 tells a script that a target was missed, 1 that nothing could be measured.
    switch (tarvik::run(sourcePath)) {
    case tarvik::Result::Met:
        return 0;
    case tarvik::Result::Missed:
        return 2;
    case tarvik::Result::Failed:
        break;
    }
    return 1;
}
