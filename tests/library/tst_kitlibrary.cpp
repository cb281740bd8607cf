/*
 * Exercises KitLibrary on real SQLite files in temporary folders: which record fields make two
 * kits the same sound, how text is folded for search, what importing kit and all-kits files adds,
 * per-slot history, and search by name, tag, favourite and per-model voice names. Further tests
 * put two writers on one file from two threads, hold a write lock from outside, cap the file size
 * during a write, offer files that are no kit library, and set the schema version above or below
 * the program's. The helpers build kit records from a seed and run SQL on the file outside the
 * library.
 */
#include "library/kitlibrary.h"
#include "model/allkitsfile.h"
#include "support/filesizelimit.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

using namespace library;

// The kit library's store on real SQLite files in a temporary folder: what an import makes of
// kit files, slot history, search, two writers at once, and files it must not break.
class TestKitLibrary : public QObject
{
    Q_OBJECT

private slots:
    void soundKey_data();
    void soundKey();
    void folding_data();
    void folding();
    void imports_data();
    void imports();
    void reimportKeepsTagsAndAddsNothing();
    void slotHistoryNewestFirst();
    void search_data();
    void search();
    void twoWritersAtOnce();
    void lockedLibraryWaitsThenSays();
    void fullDiskKeepsTheLibraryWhole();
    void refusesFilesItMustNotTouch_data();
    void refusesFilesItMustNotTouch();
    void newerLibraryOpensReadOnly();
    void olderLibraryIsCopiedThenBroughtUpToDate();
};

using Files = QList<QPair<QString, QByteArray>>;
Q_DECLARE_METATYPE(Files)
Q_DECLARE_METATYPE(KitRecord)
Q_DECLARE_METATYPE(LibraryQuery)

namespace {

// The sound depends only on seed: effect type seed % 24, effect time seed % 100, pad voices (seed
// + pad) % 40, fx send seed / 100 % 128. Seed 7 gives type 7, time 7 and voice 10 on pad 3. Name
// and slot change no sound byte (see soundKey), so equal seeds make the same sound.
KitRecord kit(const QString &name, int seed, int slot = 0)
{
    KitRecord made;
    made.magic = KitRecord::Magic;
    made.kitNumber = quint32(slot);
    made.fxType = quint16(seed % 24);
    made.fxTime = quint8(seed % 100);
    made.fxLevel = 90;
    for (int pad = 0; pad < KitRecord::PadCount; ++pad) {
        PadRecord &p = made.pads[size_t(pad)];
        p.group = quint8(pad % 7);
        p.voice = quint16((seed + pad) % 40);
        p.pitch = 64;
        p.volume = quint8(80 + pad);
        p.pan = 64;
        p.fxSend = quint8(seed / 100 % 128);
    }
    setKitName(made, name);
    return made;
}

// Wraps the encoded records, in list order, into an all-kits file; the salt keeps
// AllKitsFileInfo's default.
QByteArray allKits(const QList<KitRecord> &kits)
{
    QByteArray data;
    for (const KitRecord &each : kits)
        data += encodeKitRecord(each);
    AllKitsFileInfo info;
    info.versionText = QStringLiteral("3");
    info.kitCount = kits.size();
    info.savedAt = QDateTime(QDate(2026, 11, 1), QTime(20, 0));
    return allKitsFile(data, info);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LibraryQuery query(const QString &text, const QString &tag = {}, bool favouritesOnly = false)
{
    return LibraryQuery{ text, tag, favouritesOnly };
}

QDateTime at(int day, int hour = 12)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0));
}

// SQL run on the file outside the library, as another program would.
void runRaw(const QString &path, const QStringList &statements)
{
    {
        // A named connection scoped so it is destroyed before removeDatabase. QVERIFY here returns
        // from this helper only, so a failure is recorded but the calling test carries on.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "raw");
        raw.setDatabaseName(path);
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(statement));
    }
    QSqlDatabase::removeDatabase("raw");
}

// The first value `sql` gives, read outside the library.
QVariant rawValue(const QString &path, const QString &sql)
{
    // Stays invalid, and so reads as 0 through toInt, when the file cannot be opened or the query
    // gives no row.
    QVariant value;
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "rawValue");
        raw.setDatabaseName(path);
        QSqlQuery query(raw);
        if (raw.open() && query.exec(sql) && query.next())
            value = query.value(0);
    }
    QSqlDatabase::removeDatabase("rawValue");
    return value;
}

} // namespace

void TestKitLibrary::soundKey_data()
{
    QTest::addColumn<KitRecord>("other");
    QTest::addColumn<bool>("sameSound");
    // Each row changes one thing in this base and says whether soundBytes must stay equal.
    const KitRecord base = kit("Rock", 7, 3);
    const auto changed = [&base](const std::function<void(KitRecord &)> &change) {
        KitRecord other = base;
        change(other);
        return other;
    };
    QTest::newRow("renamed") << changed([](KitRecord &k) { setKitName(k, "Stone"); }) << true;
    QTest::newRow("other slot") << changed([](KitRecord &k) { k.kitNumber = 9; }) << true;
    // Reserved pad bytes are no part of the sound.
    QTest::newRow("reserved byte")
            << changed([](KitRecord &k) { k.pads[4].reserved = 0x55; }) << true;
    // 300 does not fit in one byte, so this row also shows that the effect type's high byte
    // counts, as voice + 256 does for voices.
    QTest::newRow("effect type") << changed([](KitRecord &k) { k.fxType = 300; }) << false;
    QTest::newRow("effect level") << changed([](KitRecord &k) { k.fxLevel = 1; }) << false;
    QTest::newRow("voice high byte")
            << changed([](KitRecord &k) { k.pads[25].voice += 256; }) << false;
    QTest::newRow("group") << changed([](KitRecord &k) { k.pads[0].group = 8; }) << false;
    QTest::newRow("pan") << changed([](KitRecord &k) { k.pads[12].pan = 0; }) << false;
    QTest::newRow("fx send") << changed([](KitRecord &k) { k.pads[3].fxSend = 127; }) << false;
}

void TestKitLibrary::soundKey()
{
    QFETCH(KitRecord, other);
    QFETCH(bool, sameSound);
    QCOMPARE(soundBytes(kit("Rock", 7, 3)) == soundBytes(other), sameSound);
}

void TestKitLibrary::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("case") << "DeepRock"
                          << "deeprock";
    // Folding lower-cases, drops accents and expands ß to ss, so search ignores all three.
    QTest::newRow("accents") << QString::fromUtf8("Café Brûlé") << "cafe brule";
    QTest::newRow("sharp s") << QString::fromUtf8("Straße") << "strasse";
    QTest::newRow("Latin-1 capitals") << QString::fromUtf8("ÅNGSTRÖM") << "angstrom";
}

void TestKitLibrary::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(foldForSearch(text), folded);
}

void TestKitLibrary::imports_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<int>("kits");
    QTest::addColumn<int>("newKits");
    QTest::addColumn<QStringList>("entryNames"); // each entry's names, newest entry first
    QTest::addColumn<QStringList>("notKits");

    // Seed 1 at slot 0; b.kit below has the same seed at slot 5 under another name, so it joins
    // Rock's entry.
    const QByteArray rock = encodeKitRecord(kit("Rock", 1));
    QTest::newRow("same sound under two names")
            << Files{ { "a.kit", rock }, { "b.kit", encodeKitRecord(kit("Stone", 1, 5)) } } << 2
            << 1 << QStringList{ "Rock|Stone" } << QStringList();
    QTest::newRow("same name, two sounds")
            << Files{ { "a.kit", rock }, { "b.kit", encodeKitRecord(kit("Rock", 2)) } } << 2 << 2
            << QStringList{ "Rock", "Rock" } << QStringList();
    // Seeds 3, 4, 3, 3: four kits read, two sounds, and the repeated name Jazz appears once among
    // its entry's names.
    QTest::newRow("all-kits file with repeats")
            << Files{ { "all.kit",
                       allKits({ kit("Jazz", 3, 0), kit("Funk", 4, 1), kit("Jazz B", 3, 2),
                               kit("Jazz", 3, 3) }) } }
            << 4 << 2 << QStringList{ "Funk", "Jazz|Jazz B" } << QStringList();
    QTest::newRow("a file that is no kit")
            << Files{ { "notes.txt", "sticks, throne, spare heads\n" }, { "a.kit", rock } } << 1
            << 1 << QStringList{ "Rock" } << QStringList{ "notes.txt" };
    // The first 100 bytes of a single kit, and an all-kits file short of 40 trailer bytes: both
    // are listed as no kit and add nothing.
    QTest::newRow("truncated kit file and all-kits file")
            << Files{ { "short.kit", rock.left(100) },
                   { "cut.kit", allKits({ kit("Jazz", 3), kit("Funk", 4) }).chopped(40) } }
            << 0 << 0 << QStringList() << QStringList{ "cut.kit", "short.kit" };
}

void TestKitLibrary::imports()
{
    QFETCH(Files, files);
    QFETCH(int, kits);
    QFETCH(int, newKits);
    QFETCH(QStringList, entryNames);
    QFETCH(QStringList, notKits);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("kits/deeper"));
    // In a subfolder, to show that folders are taken whole.
    for (const auto &[name, bytes] : files)
        QVERIFY(writeFile(dir.filePath("kits/deeper/" + name), bytes));
    KitLibrary library;
    QVERIFY2(library.open(dir.filePath("library.sqlite")), qPrintable(library.problem()));

    const ImportSummary summary = library.importPaths({ dir.filePath("kits") });
    QCOMPARE(summary.kits, kits);
    QCOMPARE(summary.newKits, newKits);
    QStringList shownNotKits;
    for (const QString &path : summary.notKits)
        shownNotKits << QFileInfo(path).fileName();
    QCOMPARE(shownNotKits, notKits);
    QStringList names;
    for (const LibraryEntry &entry : library.search({}))
        names << entry.names.join('|');
    // Sorted, so the result does not depend on the order search returns entries.
    names.sort();
    QCOMPARE(names, entryNames);
    // One sighting per kit read, repeats of a sound included.
    QCOMPARE(library.sightingCount(), kits);
}

void TestKitLibrary::reimportKeepsTagsAndAddsNothing()
{
    QTemporaryDir dir;
    const QList<KitRecord> kits{ kit("Jazz", 3, 0), kit("Funk", 4, 1), kit("Jazz B", 3, 2) };
    QVERIFY(writeFile(dir.filePath("all.kit"), allKits(kits)));
    KitLibrary library;
    QVERIFY(library.open(dir.filePath("library.sqlite")));
    // Jazz and Jazz B share seed 3, hence 2 new out of 3.
    QCOMPARE(summaryLine(library.importPaths({ dir.filePath("all.kit") })), "3 kits, 2 new");
    const qint64 funk = library.search(query("funk")).value(0).id;
    QVERIFY(library.addTag(funk, "Live"));
    QVERIFY(library.setFavourite(funk, true));

    // The folder import reads all.kit again; no kit and no sighting is added, and the tag and
    // favourite set since stay on the entry.
    QCOMPARE(summaryLine(library.importPaths({ dir.path() })), "3 kits, 0 new");
    QCOMPARE(library.kitCount(), 2);
    QCOMPARE(library.sightingCount(), 3);
    const LibraryEntry again = *library.entry(funk);
    QCOMPARE(again.tags, QStringList{ "Live" });
    QVERIFY(again.favourite);

    // The file's slot order can be rebuilt from the sightings: nothing was merged away.
    QStringList order;
    for (const LibraryEntry &entry : library.search({})) {
        for (const KitSighting &seen : library.sightings(entry.id))
            order << QStringLiteral("%1:%2").arg(seen.slot).arg(entry.id);
    }
    // A string sort, which orders correctly while slots stay single digits.
    order.sort();
    const qint64 jazz = library.search(query("jazz")).value(0).id;
    QCOMPARE(order,
            (QStringList{ QStringLiteral("0:%1").arg(jazz), QStringLiteral("1:%1").arg(funk),
                    QStringLiteral("2:%1").arg(jazz) }));
}

void TestKitLibrary::slotHistoryNewestFirst()
{
    QTemporaryDir dir;
    KitLibrary library;
    QVERIFY(library.open(dir.filePath("library.sqlite")));
    // Model 0's slot 6 sees first read twice, then edited saved and read: two versions, edited
    // (first seen at the save, last at the later read) ahead of first.
    const KitRecord first = kit("Rock", 1, 6);
    KitRecord edited = first;
    edited.pads[6].volume = 127;
    QVERIFY(library.record(first, KitSighting::moduleRead(0, 6, at(1))));
    QVERIFY(library.record(first, KitSighting::moduleRead(0, 6, at(3)))); // read again
    QVERIFY(library.record(edited, KitSighting::moduleSave(0, 6, at(5))));
    QVERIFY(library.record(edited, KitSighting::moduleRead(0, 6, at(6))));
    // Another model's slot 6 and this model's slot 7 are other histories.
    QVERIFY(library.record(edited, KitSighting::moduleRead(1, 6, at(7))));
    QVERIFY(library.record(first, KitSighting::moduleRead(0, 7, at(7))));

    const QList<SlotVersion> history = library.slotHistory(0, 6);
    QCOMPARE(history.size(), 2);
    QCOMPARE(encodeKitRecord(history[0].kit), encodeKitRecord(edited));
    QCOMPARE(history[0].kind, KitSighting::Kind::ModuleSave);
    QCOMPARE(history[0].firstSeen, at(5));
    QCOMPARE(history[0].lastSeen, at(6));
    QCOMPARE(encodeKitRecord(history[1].kit), encodeKitRecord(first));
    QCOMPARE(history[1].firstSeen, at(1));
    QCOMPARE(history[1].lastSeen, at(3));
    // The old version back in the slot is a new version, not the old one seen again.
    QVERIFY(library.record(first, KitSighting::moduleSave(0, 6, at(8))));
    QCOMPARE(library.slotHistory(0, 6).size(), 3);
    // The newest version leads the history.
    QCOMPARE(library.slotHistory(0, 6).first().firstSeen, at(8));
}

void TestKitLibrary::search_data()
{
    QTest::addColumn<LibraryQuery>("request");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("everything") << LibraryQuery{} << QStringList{ "Brûlé", "Funk", "Rock" };
    QTest::newRow("name, case and accents") << query("BRULE") << QStringList{ "Brûlé" };
    QTest::newRow("an earlier name") << query("stone") << QStringList{ "Rock" };
    QTest::newRow("voice of model 0") << query("thunder") << QStringList{ "Brûlé", "Rock" };
    QTest::newRow("voice of model 1 only for its kits")
            << query("whisper") << QStringList{ "Funk" };
    QTest::newRow("tag as text") << query("live") << QStringList{ "Funk" };
    QTest::newRow("tag") << query("", "STUDIO") << QStringList{ "Rock" };
    QTest::newRow("favourites") << query("", "", true) << QStringList{ "Brûlé" };
    QTest::newRow("nothing") << query("xylophone") << QStringList();
}

void TestKitLibrary::search()
{
    QFETCH(LibraryQuery, request);
    QFETCH(QStringList, found);
    QTemporaryDir dir;
    KitLibrary library;
    QVERIFY(library.open(dir.filePath("library.sqlite")));
    // Recorded as Stone, then as Rock with the same sound: one entry named Rock that a search for
    // the earlier name still finds.
    KitRecord rock = kit("Stone", 1);
    QVERIFY(library.record(rock, KitSighting::moduleRead(0, 0, at(1))));
    setKitName(rock, "Rock");
    QVERIFY(library.record(rock, KitSighting::moduleRead(0, 0, at(2))));
    QVERIFY(library.record(kit("Funk", 2), KitSighting::moduleRead(1, 1, at(3))));
    KitRecord brule = kit("", 5);
    setKitName(brule, QString::fromUtf8("Brûlé"));
    // Seen only in a kit file, on no module.
    QVERIFY(library.record(brule, KitSighting::kitFile("/kits/brule.kit", at(4))));
    QVERIFY(library.addTag(library.search(query("rock")).value(0).id, "Studio"));
    QVERIFY(library.addTag(library.search(query("funk")).value(0).id, "Live"));
    QVERIFY(library.setFavourite(library.search(query("brule")).value(0).id, true));

    // Rock's pad 0 holds voice 1 of group 0; Brûlé, seen on no module, has voice 5 there. Funk,
    // a model-1 kit, has voice 2 there: model 0's name for it must not find it.
    VoiceLists model0;
    // Pad 0 voices by seed: Rock (1) holds 1, Thunder Kick; Funk (2) holds 2; Brûlé (5) holds 5,
    // Thunder 2. Funk's 2 is Whisper Kick under model 0 but Whisper Deep under model 1, its own.
    model0[0] = QStringList{ "Kick A", "Thunder Kick", "Whisper Kick", "x", "y", "Thunder 2" };
    VoiceLists model1;
    model1[0] = QStringList{ "K1", "K2", "Whisper Deep" };
    QStringList names;
    // Each model's names are passed folded, keyed by model number.
    for (const LibraryEntry &entry :
            library.search(request, { { 0, foldVoices(model0) }, { 1, foldVoices(model1) } }))
        names << entry.name;
    names.sort();
    QCOMPARE(names, found);
}

void TestKitLibrary::twoWritersAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.sqlite");
    {
        // Made and closed first, so both threads open a library that already exists.
        KitLibrary made;
        QVERIFY(made.open(path));
    }
    // The editor and padcraft-cli, each on its own connection, importing at the same time. The
    // time is made once, in UTC: local time on two threads meets in the C library's time-zone
    // state, which two programs never share.
    const QDateTime when = at(1).toUTC();
    // Each writer records 150 kits and stops at its first failure. Seeds agree in every field only
    // if equal modulo 600; 1000 to 1149 leave 400 to 549, none shared with 0 to 149, so 300 kits
    // means no write was lost.
    const auto writer = [&path, when](int first, bool *ok) {
        KitLibrary library;
        *ok = library.open(path);
        for (int i = first; i < first + 150 && *ok; ++i)
            *ok = library.record(kit(QStringLiteral("Kit %1").arg(i), i),
                    KitSighting::kitFile(QStringLiteral("/k/%1.kit").arg(i), when));
    };
    bool otherOk = false;
    // Each flag is written by one thread only and read after join.
    std::thread other(writer, 1000, &otherOk);
    bool ok = false;
    writer(0, &ok);
    other.join();
    QVERIFY(ok);
    QVERIFY(otherOk);
    KitLibrary library;
    QVERIFY(library.open(path));
    QCOMPARE(library.kitCount(), 300);
}

void TestKitLibrary::lockedLibraryWaitsThenSays()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.sqlite");
    KitLibrary library;
    QVERIFY(library.open(path, 200));
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "holder");
        holder.setDatabaseName(path);
        QVERIFY(holder.open());
        // BEGIN IMMEDIATE takes the file's write lock at once, so the library's write below cannot
        // go through.
        QSqlQuery(holder).exec("BEGIN IMMEDIATE");
        QVERIFY(!library.record(kit("Rock", 1), KitSighting::kitFile("/a.kit", at(1))));
        // The problem names the file in native separators and says it is locked.
        QVERIFY2(library.problem().contains(QDir::toNativeSeparators(path))
                        && library.problem().contains("locked"),
                qPrintable(library.problem()));
        QSqlQuery(holder).exec("ROLLBACK");
    }
    QSqlDatabase::removeDatabase("holder");
    // After the rollback and the holder's scope ends, the same write succeeds.
    QVERIFY(library.record(kit("Rock", 1), KitSighting::kitFile("/a.kit", at(1))));
    QCOMPARE(library.kitCount(), 1);
}

void TestKitLibrary::fullDiskKeepsTheLibraryWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.sqlite");
    KitLibrary library;
    QVERIFY(library.open(path));
    QVERIFY(library.record(kit("Rock", 1), KitSighting::kitFile("/a.kit", at(1))));
    SeenKits many;
    for (int i = 0; i < 400; ++i)
        many.append({ kit(QStringLiteral("Kit %1").arg(i), 10 + i),
                KitSighting::allKitsFile("/big.kit", i, at(2)) });
    {
        // Built from the log's current size plus 8192; while full is in scope the 400-kit write
        // fails, and once it is gone the same write succeeds.
        const FileSizeLimit full(QFileInfo(path + "-wal").size() + 8192);
        QVERIFY(!library.record(many));
        QVERIFY2(library.problem().contains(QDir::toNativeSeparators(path)),
                qPrintable(library.problem()));
    }
    // None of the file's kits, the earlier one intact, and room again takes them all.
    QCOMPARE(library.kitCount(), 1);
    QCOMPARE(library.search(query("rock")).size(), 1);
    QVERIFY2(library.record(many), qPrintable(library.problem()));
    // Seeds 10 to 409 differ from each other and from Rock's seed 1 modulo 600, so all 400 are new
    // kits.
    QCOMPARE(library.kitCount(), 401);
}

void TestKitLibrary::refusesFilesItMustNotTouch_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: an SQLite file of another program
    QTest::addColumn<QString>("said");
    // An SQLite header followed by junk counts as damaged rather than as another program's file.
    QTest::newRow("damaged") << QByteArray("SQLite format 3").append('\0').append(4000, 'x')
                             << "cannot be opened";
    QTest::newRow("no database") << QByteArray(5000, 'k') << "not a kit library";
    QTest::newRow("another program's") << QByteArray() << "another program";
}

void TestKitLibrary::refusesFilesItMustNotTouch()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = dir.filePath("library.sqlite");
    // The empty row builds a real SQLite file of another program and keeps its bytes for the
    // comparison below.
    if (bytes.isEmpty()) {
        runRaw(path, { "CREATE TABLE invoices (id INTEGER)" });
        bytes = readFile(path);
    } else {
        QVERIFY(writeFile(path, bytes));
    }
    KitLibrary library;
    QVERIFY(!library.open(path));
    QVERIFY(!library.isOpen());
    QVERIFY2(library.problem().contains(QDir::toNativeSeparators(path))
                    && library.problem().contains(said),
            qPrintable(library.problem()));
    // A refused file keeps every byte, and no side file (log, journal or copy) appears next to it.
    QCOMPARE(readFile(path), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ "library.sqlite" });

    // A folder that cannot be made is said too.
    QVERIFY(!library.open(path + "/inside/library.sqlite"));
    QVERIFY2(library.problem().contains("cannot be made"), qPrintable(library.problem()));
}

void TestKitLibrary::newerLibraryOpensReadOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.sqlite");
    {
        KitLibrary made;
        QVERIFY(made.open(path));
        QVERIFY(made.record(kit("Rock", 1), KitSighting::kitFile("/a.kit", at(1))));
    }
    // A user_version above the program's marks a newer library; the checkpoint moves the
    // write-ahead log into the main file, so before holds the whole database.
    runRaw(path, { "PRAGMA user_version = 7", "PRAGMA wal_checkpoint(TRUNCATE)" });
    const QByteArray before = readFile(path);

    KitLibrary library;
    QVERIFY(library.open(path));
    QCOMPARE(library.access(), KitLibrary::Access::ReadOnly);
    QVERIFY2(library.notice().contains("newer") && library.notice().contains("read-only"),
            qPrintable(library.notice()));
    QCOMPARE(library.search(query("rock")).size(), 1);
    // Reads still work, but each write, record or tag, is refused with a read-only problem, and
    // the file is unchanged after close.
    QVERIFY(!library.record(kit("Funk", 2), KitSighting::kitFile("/b.kit", at(2))));
    QVERIFY(library.problem().contains("read-only"));
    QVERIFY(!library.addTag(library.search({}).value(0).id, "Live"));
    library.close();
    QCOMPARE(readFile(path), before);
}

void TestKitLibrary::olderLibraryIsCopiedThenBroughtUpToDate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.sqlite");
    {
        KitLibrary made;
        QVERIFY(made.open(path));
        QVERIFY(made.copyBeforeMigration().isEmpty()); // a new library has nothing to keep
        QVERIFY(made.record(kit("Rock", 1), KitSighting::moduleRead(0, 2, at(1))));
    }
    // The library as the first version left it.
    runRaw(path,
            { "DROP INDEX kit_voices_code", "PRAGMA user_version = 1",
                    "PRAGMA wal_checkpoint(TRUNCATE)" });
    // The checkpoint leaves all data in the main file, so these bytes are what the copy must hold.
    const QByteArray before = readFile(path);

    KitLibrary library;
    QVERIFY(library.open(path));
    QCOMPARE(library.access(), KitLibrary::Access::ReadWrite);
    // Opening first copies the old bytes to a file named after the old version, then raises the
    // schema and makes the dropped index again.
    QCOMPARE(library.copyBeforeMigration(), path + ".v1.bak");
    QCOMPARE(readFile(path + ".v1.bak"), before);
    QVERIFY2(library.notice().contains("brought up to date"), qPrintable(library.notice()));
    QCOMPARE(library.slotHistory(0, 2).size(), 1);
    QCOMPARE(library.search(query("rock")).size(), 1);
    library.close();
    QCOMPARE(rawValue(path, "PRAGMA user_version").toInt(), KitLibrary::schemaVersion);
    QCOMPARE(rawValue(path, "SELECT count(*) FROM sqlite_master WHERE name = 'kit_voices_code'")
                     .toInt(),
            1);
    KitLibrary again;
    QVERIFY(again.open(path));
    // Already current, so no copy is made.
    QVERIFY(again.copyBeforeMigration().isEmpty());
}

QTEST_GUILESS_MAIN(TestKitLibrary)
#include "tst_kitlibrary.moc"
