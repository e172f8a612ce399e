#include "document/car_locator.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "settings/settings_store.h"
#include "test_support.h"
#include "tuning/multituning.h"

#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

using test::RecordingMessages;
using test::tokensOf;
using test::vehicleIndexOf;

using test::successText;
const QString notFoundText = u"Auto konnte nicht gefunden werden!"_s;
const QString application = u"GTA Tarvik"_s;
const QString section = u"Multituning"_s;

// The keys of the six remembered values, in the dialog's order of storing.
const QStringList settingKeys = {u"Grip Multiplikator"_s,  u"Höchstgeschwindigkeit"_s,
                                 u"Beschleunigung"_s,      u"Schadenmultiplikator"_s,
                                 u"Massenmittelpunkt Z"_s, u"Bremsstärke"_s};
const QStringList standardValues = {u"2.5"_s, u"500"_s, u"70"_s, u"0"_s, u"-1.4"_s, u"20"_s};

// Value index (counted from 0 after the identifier) and what the batch writes there.
QMap<int, QString> batchValues(const QStringList &stored)
{
    return {{8, stored[0]},  {12, stored[1]}, {13, stored[2]}, {14, u"4"_s},        {15, u"P"_s},
            {16, stored[5]}, {18, u"1"_s},    {23, stored[3]}, {24, u"99999999"_s}, {6, stored[4]}};
}

using test::Session;

void store(Session &s, const QStringList &values)
{
    for (qsizetype i = 0; i < settingKeys.size(); ++i)
        QVERIFY(s.settings.saveSetting(application, section, settingKeys[i], values[i]));
}

// What the batch reported through its progress, and when it said it was through.
struct ProgressLog
{
    explicit ProgressLog(const RecordingMessages &messages)
        : progress{[this](const QString &status, float value) {
                       statuses.append(status);
                       values.append(value);
                   },
                   [this, &messages] { messagesWhenDone = messages.shown.size(); }}
    {}

    QStringList statuses;
    QList<float> values;
    qsizetype messagesWhenDone = -1;
    multituning::Progress progress;
};

} // namespace

// The batch over every vehicle of the list.
class TestMultituning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void batch_data();
    void batch();
    void batchTwiceEqualsOnce();
    void oneVehicleMissingIsNamed();
    void batchWithoutAnyVehicleOfTheList_data();
    void batchWithoutAnyVehicleOfTheList();
    void batchWithoutLoadedFileDoesNothing();
    void batchRefusesValuesThatAreNotOneToken_data();
    void batchRefusesValuesThatAreNotOneToken();
    void batchAsksOnceBeforeOverwritingForeignChanges_data();
    void batchAsksOnceBeforeOverwritingForeignChanges();
    void progressAfter_data();
    void progressAfter();
    void oneTextAsVehicleByVehicle_data();
    void oneTextAsVehicleByVehicle();
};

void TestMultituning::batch_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("picked"); // empty: nothing picked in the vehicle list
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("shownAfter"); // the vehicle shown after the batch, as before it

    QTest::newRow("all vehicles, first picked") << u"handling-complete.cfg"_s << standardValues
                                                << u"LANDSTAL"_s << QStringList() << u"LANDSTAL"_s;
    QTest::newRow("all vehicles, last picked") << u"handling-complete.cfg"_s << standardValues
                                               << u"BLOODRB"_s << QStringList() << u"BLOODRB"_s;
    QTest::newRow("all vehicles, nothing picked")
        << u"handling-complete.cfg"_s << standardValues << QString() << QStringList() << QString();
    QTest::newRow("decimal commas")
        << u"handling-complete.cfg"_s
        << QStringList{u"2,5"_s, u"500"_s, u"70,0"_s, u"0,5"_s, u"-1,4"_s, u"20,0"_s}
        << u"LANDSTAL"_s << QStringList() << u"LANDSTAL"_s;
    QTest::newRow("letters") << u"handling-complete.cfg"_s
                             << QStringList{u"viel"_s, u"5OO"_s,  u"70x"_s,
                                            u"null"_s, u"tief"_s, u"stark"_s}
                             << u"IDAHO"_s << QStringList() << u"IDAHO"_s;
    QTest::newRow("two vehicles missing, first picked")
        << u"handling-tabbed.cfg"_s << standardValues << u"LANDSTAL"_s
        << QStringList{u"TRAIN"_s, u"DODO"_s} << u"LANDSTAL"_s;
    QTest::newRow("two vehicles missing, nothing picked")
        << u"handling-tabbed.cfg"_s << standardValues << QString()
        << QStringList{u"TRAIN"_s, u"DODO"_s} << QString();
    // A pick of a vehicle that the file lacks shows nothing: every other one is still written,
    // and nothing is shown after.
    QTest::newRow("two vehicles missing, one of them picked")
        << u"handling-tabbed.cfg"_s << standardValues << u"TRAIN"_s
        << QStringList{u"TRAIN"_s, u"DODO"_s} << QString();
    // Notes behind the values are no values: the lines are this game's, written in place.
    QTest::newRow("comments behind the values")
        << u"commented.cfg"_s << standardValues << u"IDAHO"_s << QStringList() << u"IDAHO"_s;
    // A boat shown is shown again, with the values the batch never gives it.
    QTest::newRow("a boat shown") << u"handling-complete.cfg"_s << standardValues << u"PREDATOR"_s
                                  << QStringList() << u"PREDATOR"_s;
}

void TestMultituning::batch()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, stored);
    QFETCH(QString, picked);
    QFETCH(QStringList, missing);
    QFETCH(QString, shownAfter);
    Session s;
    const test::TabStripProbe tabStrip(s.editor);
    QVERIFY(s.loadFixture(fixture, u"input.cfg"_s));
    store(s, stored);
    if (!picked.isEmpty())
        s.editor.getCarSuper(picked, HandlingEditor::LineTokens);
    QCOMPARE(s.editor.shownName(), shownAfter);
    const test::EditorSnapshot shownBefore(s.editor);
    s.messages.shown.clear();
    ProgressLog log(s.messages);

    multituning::tuning(s.editor, s.settings, s.messages, log.progress);

    // Messages: one naming every missing vehicle, then the save.
    QStringList expectedMessages;
    if (!missing.isEmpty())
        expectedMessages.append(notFoundText);
    expectedMessages.append(successText);
    QCOMPARE(s.messages.texts(), expectedMessages);
    QCOMPARE(s.messages.shown.last().icon, MessageIcon::Information);
    if (!missing.isEmpty()) {
        QCOMPARE(s.messages.shown.first().icon, MessageIcon::Critical);
        const QString names = s.messages.shown.first().informative;
        QVERIFY2(names.contains(missing.join(u", "_s)), qPrintable(names));
    }

    // The file: every listed line carries the batch, every other byte stays.
    const QByteArray saved = s.saved();
    QCOMPARE(saved, s.editor.buffer().bytes());
    QCOMPARE(s.editor.unsavedNames(), QStringList());
    QCOMPARE(test::readBytes(s.dir.filePath(u"input.cfg"_s)), s.original);
    const QStringList before = QString::fromLatin1(s.original).split(u'\n');
    const QStringList after = QString::fromLatin1(saved).split(u'\n');
    QCOMPARE(after.size(), before.size());
    const QMap<int, QString> batch = batchValues(stored);
    QSet<QString> written;
    for (qsizetype n = 0; n < before.size(); ++n) {
        const QStringList tokens = tokensOf(before[n]);
        const QString identifier = tokens.value(0);
        const bool listed = vehicleIndexOf(identifier) >= 0 && !before[n].startsWith(u' ')
                            && !before[n].startsWith(u'\t');
        if (!listed || written.contains(identifier)) {
            QCOMPARE(after[n], before[n]);
            continue;
        }
        written.insert(identifier);
        // Only the batch's values change, each in its place; an ABS code other than "0" reads
        // as "Ja" anyway.
        QString expected = before[n];
        for (auto it = batch.cbegin(); it != batch.cend(); ++it)
            expected = test::withValue(expected, it.key(), it.value());
        QCOMPARE(after[n], expected);
    }
    QCOMPARE(written.size(), qsizetype(fields::vehicles.size()) - missing.size());
    for (const QString &name : missing)
        QVERIFY(!written.contains(name));

    // Progress after each vehicle, worked out in double and shown in single precision.
    const float expectedProgress[] = {
        0.0f,        1.28205132f, 2.56410265f, 3.84615374f, 5.1282053f,  6.41025639f, 7.69230747f,
        8.97435856f, 10.2564106f, 11.5384617f, 12.8205128f, 14.1025639f, 15.3846149f, 16.666666f,
        17.9487171f, 19.2307701f, 20.5128212f, 21.7948723f, 23.0769234f, 24.3589745f, 25.6410255f,
        26.9230766f, 28.2051277f, 29.4871788f, 30.7692299f, 32.051281f,  33.3333321f, 34.6153831f,
        35.8974342f, 37.1794853f, 38.4615402f, 39.7435913f, 41.0256424f, 42.3076935f, 43.5897446f,
        44.8717957f, 46.1538467f, 47.4358978f, 48.7179489f, 50.0f,       51.2820511f, 52.5641022f,
        53.8461533f, 55.1282043f, 56.4102554f, 57.6923065f, 58.9743576f, 60.2564087f, 61.5384598f,
        62.8205147f, 64.102562f,  65.384613f,  66.6666641f, 67.9487152f, 69.2307663f, 70.5128174f,
        71.7948685f, 73.0769196f, 74.3589706f, 75.6410294f, 76.9230804f, 78.2051315f, 79.4871826f,
        80.7692337f, 82.0512848f, 83.3333359f, 84.615387f,  85.897438f,  87.1794891f, 88.4615402f,
        89.7435913f, 91.0256424f, 92.3076935f, 93.5897446f, 94.8717957f, 96.1538467f, 97.4358978f,
        98.7179489f, 100.0f};
    QCOMPARE(log.values.size(), 79);
    for (int i = 0; i < log.values.size(); ++i)
        QVERIFY2(log.values[i] == expectedProgress[i],
                 qPrintable(u"%1: %2"_s.arg(i).arg(log.values[i], 0, 'g', 9)));
    QCOMPARE(log.values.first(), 0.0f);
    QVERIFY(log.values[39] == 50.0f);
    QVERIFY(log.values.last() == 100.0f);

    // Status panel 1: each vehicle in list order; the batch is through before the save.
    QStringList expectedStatus;
    for (QStringView name : fields::vehicles)
        expectedStatus.append(name.toString() + u" wird modifiziert..."_s);
    QCOMPARE(log.statuses, expectedStatus);
    QCOMPARE(log.messagesWhenDone, 0);

    // The window shows what it showed, with the batch's values where it wrote them; "save
    // changes" can go on from there. Nothing shown stays nothing shown.
    QCOMPARE(s.editor.shownName(), shownAfter);
    QVERIFY(!s.editor.hasUnsavedChanges());
    if (shownAfter.isEmpty()) {
        QVERIFY(!s.editor.rangeFits());
        QVERIFY(!tabStrip.isEnabled());
        QCOMPARE(test::EditorSnapshot(s.editor), shownBefore);
        return;
    }
    QCOMPARE(s.editor.vehicleIndex(), s.editor.vehicleList().indexOf(shownAfter));
    if (!written.contains(shownAfter)) {
        // Its line moved with the lines written in front of it.
        test::EditorSnapshot now(s.editor);
        QVERIFY(now.fits);
        now.range = shownBefore.range;
        QCOMPARE(now.lines(), shownBefore.lines());
        return;
    }
    QVERIFY(s.editor.rangeFits());
    QVERIFY(tabStrip.isEnabled());
    for (auto it = batch.cbegin(); it != batch.cend(); ++it)
        QCOMPARE(s.editor.slot(it.key()), it.value());
}

void TestMultituning::batchWithoutAnyVehicleOfTheList_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("named"); // in the informative text
    QTest::addColumn<bool>("oddValue");     // a stored value that is not one token
    QTest::newRow("no vehicle of the list")
        << u"no-listed-vehicle.cfg"_s
        << u"Die Datei enthält keines der Autos der Liste. Es wurde nichts gespeichert."_s
        << QStringList() << false;
    // Another game's file is refused before anything is written, with what was found.
    const QString foreign = u"Diese Datei sieht nicht wie eine handling.cfg von GTA Vice City aus. "
                            u"Multituning ändert sie nicht; es wurde nichts gespeichert."_s;
    QTest::newRow("the previous game's lines, one value short")
        << u"previous-game.cfg"_s << foreign << QStringList{u"31 statt 32"_s} << false;
    QTest::newRow("the next game's lines, three values more")
        << u"next-game.cfg"_s << foreign << QStringList{u"35 statt 32"_s} << false;
    // What the file is comes first: no value of the store would make the batch write it.
    QTest::newRow("the previous game's lines, and a stored value of two")
        << u"previous-game.cfg"_s << foreign << QStringList{u"31 statt 32"_s} << true;
}

// Not one vehicle to write: one message, and no handling.cfg that only differs by its date.
void TestMultituning::batchWithoutAnyVehicleOfTheList()
{
    QFETCH(QString, fixture);
    QFETCH(QString, text);
    QFETCH(QStringList, named);
    QFETCH(bool, oddValue);
    Session s;
    QVERIFY(s.loadFixture(fixture, u"input.cfg"_s));
    QStringList stored = standardValues;
    if (oddValue)
        stored[0] = u"2 5"_s;
    store(s, stored);
    ProgressLog log(s.messages);

    multituning::tuning(s.editor, s.settings, s.messages, log.progress);

    QCOMPARE(s.messages.texts(), QStringList{text});
    QCOMPARE(s.messages.shown[0].icon, MessageIcon::Critical);
    for (const QString &name : named)
        QVERIFY2(s.messages.shown[0].informative.contains(name),
                 qPrintable(s.messages.shown[0].informative));
    QVERIFY(s.messages.asked.isEmpty());
    QCOMPARE(s.editor.buffer().bytes(), s.original);
    QVERIFY(!QFileInfo::exists(s.path(u"handling.cfg"_s)));
    // Another game's file is refused before the batch walks the list.
    const bool foreign = text.startsWith(u"Diese Datei"_s);
    QCOMPARE(log.statuses.size(), foreign ? 0 : 79);
}

// A single vehicle the file lacks is named as two are: every other one is written and saved.
void TestMultituning::oneVehicleMissingIsNamed()
{
    Session s;
    QByteArray file = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    const qsizetype dodo = file.indexOf("\nDODO ") + 1;
    QVERIFY(dodo > 0);
    file.remove(dodo, file.indexOf('\n', dodo) + 1 - dodo);
    QVERIFY(s.load(file, u"input.cfg"_s));
    store(s, standardValues);

    multituning::tuning(s.editor, s.settings, s.messages);

    QCOMPARE(s.messages.texts(), (QStringList{notFoundText, successText}));
    QCOMPARE(
        s.messages.shown.first().informative,
        u"Nicht in der Datei: DODO.\nDiese Autos wurden nicht geändert, alle anderen schon."_s);
    QVERIFY(s.saved() != file);
}

void TestMultituning::batchTwiceEqualsOnce()
{
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    store(s, standardValues);
    s.pick(u"PONY");

    multituning::tuning(s.editor, s.settings, s.messages);
    const QByteArray first = s.saved();
    multituning::tuning(s.editor, s.settings, s.messages);

    QVERIFY(first != s.original);
    QCOMPARE(s.saved(), first);
    QCOMPARE(s.messages.texts(), QStringList(2, successText));
}

// Before any load the buffer holds its start-up text and the save would go beside no directory:
// at the root of the file system.
void TestMultituning::batchWithoutLoadedFileDoesNothing()
{
    Session s;
    store(s, standardValues);
    const QString target = s.editor.file().savePath();
    const bool existed = QFile::exists(target);
    const QByteArray bytesBefore = test::readBytes(target);
    const QByteArray bufferBefore = s.editor.buffer().bytes();
    ProgressLog log(s.messages);

    multituning::tuning(s.editor, s.settings, s.messages, log.progress);

    QCOMPARE(s.messages.texts(), QStringList());
    QCOMPARE(QFile::exists(target), existed);
    QCOMPARE(test::readBytes(target), bytesBefore);
    QCOMPARE(s.editor.buffer().bytes(), bufferBefore);
    QCOMPARE(log.statuses, QStringList());
}

void TestMultituning::batchRefusesValuesThatAreNotOneToken_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    QTest::newRow("blank inside") << 0 << u"2 5"_s << u"Grip Multiplikator"_s;
    QTest::newRow("never stored") << 1 << QString() << u"Höchstgeschwindigkeit"_s;
    QTest::newRow("tab") << 5 << u"20\t"_s << u"Bremssträrke"_s;
    // Named, not blamed on blanks: the one character the file cannot hold.
    QTest::newRow("beyond one byte") << 3 << u"0€"_s
                                     << u"Schadenmultiplikator“ enthält das "
                                        u"Zeichen „€“"_s;
}

// Written into every line, such a value would shift the values of every vehicle.
void TestMultituning::batchRefusesValuesThatAreNotOneToken()
{
    QFETCH(int, which);
    QFETCH(QString, value);
    QFETCH(QString, caption);
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    QStringList stored = standardValues;
    stored[which] = value;
    store(s, stored);
    s.pick(u"LANDSTAL");
    s.messages.shown.clear();
    ProgressLog log(s.messages);

    multituning::tuning(s.editor, s.settings, s.messages, log.progress);

    // One refusal, before anything is touched: no message per vehicle, no save.
    QCOMPARE(s.editor.buffer().bytes(), s.original);
    QCOMPARE(s.saved(), s.original);
    QCOMPARE(s.messages.shown.size(), 1);
    QCOMPARE(s.messages.shown[0].icon, MessageIcon::Critical);
    QVERIFY2(s.messages.shown[0].text.contains(caption), qPrintable(s.messages.shown[0].text));
    QCOMPARE(log.statuses, QStringList());
    QCOMPARE(log.messagesWhenDone, -1);
}

// Another program rewrote handling.cfg after the load: the batch asks once, before its one save.
void TestMultituning::batchAsksOnceBeforeOverwritingForeignChanges_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Nein") << false;
    QTest::newRow("Ja") << true;
}

void TestMultituning::batchAsksOnceBeforeOverwritingForeignChanges()
{
    QFETCH(bool, answer);
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    store(s, standardValues);
    s.pick(u"IDAHO");
    const QByteArray theirs = s.original + "; von einem anderen Programm\r\n";
    QVERIFY(test::writeBytes(s.dir.filePath(u"handling.cfg"_s), theirs));
    s.messages.answers = {answer, answer};

    multituning::tuning(s.editor, s.settings, s.messages);

    QCOMPARE(s.messages.asked.size(), 1);
    QVERIFY(s.messages.asked[0].startsWith(u"handling.cfg wurde seit dem Laden"_s));
    // Every vehicle got the batch in the buffer either way.
    const QString text = s.editor.buffer().text();
    for (QStringView vehicle : fields::vehicles)
        QCOMPARE(CarLocator::locate(text, vehicle, 33).tokens[25], u"99999999");
    if (answer) {
        QCOMPARE(s.messages.texts(), QStringList{successText});
        QCOMPARE(s.saved(), s.editor.buffer().bytes());
    } else {
        QCOMPARE(s.messages.texts(), QStringList());
        QCOMPARE(s.saved(), theirs);
    }
}

void TestMultituning::progressAfter_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("n");
    QTest::addColumn<float>("expected");
    QTest::newRow("first") << 0 << 79 << 0.0f;
    QTest::newRow("second") << 1 << 79 << 1.28205132f;
    // Here single-precision arithmetic would give 3.84615397.
    QTest::newRow("fourth") << 3 << 79 << 3.84615374f;
    QTest::newRow("fourteenth") << 13 << 79 << 16.666666f;
    QTest::newRow("40th") << 39 << 79 << 50.0f;
    QTest::newRow("last") << 78 << 79 << 100.0f;
    QTest::newRow("two entries") << 1 << 2 << 100.0f;
    QTest::newRow("three entries") << 1 << 3 << 50.0f;
}

void TestMultituning::progressAfter()
{
    QFETCH(int, i);
    QFETCH(int, n);
    QFETCH(float, expected);
    const float value = multituning::progressAfter(i, n);
    QVERIFY2(value == expected, qPrintable(QString::number(value, 'g', 9)));
}

namespace {

// A file in which the lines lie where the limit of the scan falls among them: comment lines in
// front, so that the line of the vehicle at index atLimit reaches beyond it.
QByteArray straddlingTheLimit(const QByteArray &file, int atLimit)
{
    const QString text = QString::fromLatin1(file);
    const QString name = fields::vehicles[static_cast<std::size_t>(atLimit)].toString();
    const CarLocation location = CarLocator::locate(text, name, 33);
    const qsizetype lineEnd = location.range.end;
    QByteArray padded;
    const QByteArray comment = "; pushes the vehicles towards the end of what is read\r\n";
    while (padded.size() + comment.size() + lineEnd <= CarLocator::ScanLimit + 20)
        padded += comment;
    return padded + file;
}

// Another number of values in some lines: one value less in IDAHO's, one more in PONY's.
QByteArray otherCounts(const QByteArray &file)
{
    QByteArray result = file;
    result.replace("\nIDAHO 1900.0 ", "\nIDAHO ");
    const qsizetype pony = result.indexOf("\nPONY ");
    result.insert(result.indexOf('\n', pony + 1), " 7");
    return result;
}

} // namespace

void TestMultituning::oneTextAsVehicleByVehicle_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("locatedBefore"); // the last one is shown; "" shows nothing
    const QByteArray complete = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    // Longer and shorter than the values in the file, so that each line grows or shrinks.
    const QStringList longer{u"2.123456"_s,  u"500.00001"_s,  u"70.000001"_s,
                             u"0.5000001"_s, u"-1.4000001"_s, u"20.000001"_s};
    const QStringList shorter{u"2"_s, u"5"_s, u"7"_s, u"0"_s, u"1"_s, u"2"_s};
    const QStringList some{u"PONY"_s, u"PREDATOR"_s, u"BLOODRA"_s, u"LANDSTAL"_s};

    QTest::newRow("every vehicle") << complete << standardValues << some;
    QTest::newRow("growing lines, a boat shown")
        << complete << longer << QStringList{u"IDAHO"_s, u"PREDATOR"_s};
    QTest::newRow("shrinking lines, nothing shown") << complete << shorter << QStringList{};
    QTest::newRow("vehicles missing")
        << test::readBytes(test::dataPath(u"handling-tabbed.cfg"_s)) << longer << some;
    QTest::newRow("comments behind the values")
        << test::readBytes(test::dataPath(u"commented.cfg"_s)) << shorter
        << QStringList{u"IDAHO"_s};
    QTest::newRow("lines of another count")
        << otherCounts(complete) << longer << QStringList{u"IDAHO"_s, u"STINGER"_s};
    QTest::newRow("extra lines only shown")
        << test::readBytes(test::dataPath(u"extra/each-kind-crlf"_s)) << longer
        << QStringList{u"RCCOPTER"_s};
    // Each line written pushes the lines behind it across the limit, or pulls them back.
    QTest::newRow("growing across the limit")
        << straddlingTheLimit(complete, 40) << longer << QStringList{u"BLOODRB"_s};
    QTest::newRow("shrinking back inside the limit")
        << straddlingTheLimit(complete, 40) << shorter << QStringList{u"LANDSTAL"_s};
    // Written into a line, it makes the rest of it a comment: the line loses its values.
    QTest::newRow("a value that starts a comment")
        << complete << QStringList{u"2.5"_s, u"500;x"_s, u"70"_s, u"0"_s, u"-1.4"_s, u"20"_s}
        << QStringList{u"LINERUN"_s};
    // Refused for every vehicle, with a message each time, as the write of a record refuses it.
    QTest::newRow("a value that is not one token")
        << complete << QStringList{u"2.5"_s, u"500"_s, u"7 0"_s, u"0"_s, u"-1.4"_s, u"20"_s}
        << QStringList{u"STINGER"_s};
}

// The batch builds the text once; what it leaves is what writing one vehicle after the other
// leaves: the text, the messages, the progress, the vehicles skipped, whose changes are unsaved
// and what is shown. Once more on the text written, with every position moved.
void TestMultituning::oneTextAsVehicleByVehicle()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, locatedBefore);
    Session once;
    Session byVehicle;
    QVERIFY(once.load(file) && byVehicle.load(file));
    multituning::Values values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = stored[static_cast<qsizetype>(i)];
    for (Session *s : {&once, &byVehicle}) {
        for (const QString &name : locatedBefore)
            s->editor.getCarSuper(name, HandlingEditor::LineTokens);
        s->messages.shown.clear();
    }

    for (int round = 0; round < 2; ++round) {
        ProgressLog onceLog(once.messages);
        ProgressLog byVehicleLog(byVehicle.messages);
        const multituning::Skipped skipped =
            multituning::writeEveryVehicle(once.editor, values, onceLog.progress);
        const multituning::Skipped expected =
            test::writeVehicleByVehicle(byVehicle.editor, values, byVehicleLog.progress);

        QCOMPARE(once.editor.buffer().text(), byVehicle.editor.buffer().text());
        QCOMPARE(skipped.notFound, expected.notFound);
        QCOMPARE(skipped.incomplete, expected.incomplete);
        QCOMPARE(once.messages.log, byVehicle.messages.log);
        QCOMPARE(onceLog.statuses, byVehicleLog.statuses);
        QCOMPARE(onceLog.values, byVehicleLog.values);
        QCOMPARE(onceLog.messagesWhenDone, byVehicleLog.messagesWhenDone);
        QCOMPARE(once.editor.unsavedNames(), byVehicle.editor.unsavedNames());
        QCOMPARE(once.editor.hasUnsavedChanges(), byVehicle.editor.hasUnsavedChanges());
        QCOMPARE(once.editor.shownName(), byVehicle.editor.shownName());
        QCOMPARE(once.editor.vehicleIndex(), byVehicle.editor.vehicleIndex());
        QCOMPARE(test::EditorSnapshot(once.editor).lines(),
                 test::EditorSnapshot(byVehicle.editor).lines());
        // Every vehicle found where it now stands, extra lines and all.
        for (int index = 0; index < once.editor.vehicleList().size(); ++index) {
            once.editor.pickVehicle(index);
            byVehicle.editor.pickVehicle(index);
            QCOMPARE(test::EditorSnapshot(once.editor).lines(),
                     test::EditorSnapshot(byVehicle.editor).lines());
        }
        QCOMPARE(once.messages.log, byVehicle.messages.log);
    }
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestMultituning)
#include "test_multituning.moc"
