/*
 * Compares two kit records setting by setting and keeps each difference as its field, its pad
 * cell, and both values already turned into text; line() joins these into one readable line.
 */
#include "model/kitdiff.h"

#include "model/kittext.h"
#include <QCoreApplication>

namespace {

// The words of this file, for the translators.
struct KitDifferences
{
    Q_DECLARE_TR_FUNCTIONS(KitDifferences)
};

} // namespace

namespace {

QString quoted(const QString &name)
{
    return '"' + printableLine(name) + '"';
}

} // namespace

QString KitDifference::line() const
{
    QString title;
    switch (field) {
    case Field::Name:
        title = KitDifferences::tr("Kit name");
        break;
    case Field::FxType:
        title = KitDifferences::tr("Effect type");
        break;
    case Field::FxLevel:
        title = KitDifferences::tr("Effect level");
        break;
    case Field::FxTime:
        title = KitDifferences::tr("Effect time");
        break;
    case Field::Pad:
        // Only pad differences carry a row and column; row indexes padTitles and must lie within
        // the pad rows.
        title = QLatin1String(padTitles[std::size_t(row)]) + ' ' + kitColumnTitle(column);
        break;
    }
    return title + QStringLiteral(": ") + before + QStringLiteral(" -> ") + after;
}

QList<KitDifference> kitDifferences(
        const KitRecord &before, const KitRecord &after, const VoiceLists *voices)
{
    QList<KitDifference> differences;
    using Field = KitDifference::Field;
    // The name is compared as all 16 stored bytes, while kitName shows the text only up to the
    // first zero byte.
    if (before.name != after.name)
        differences.append(
                { Field::Name, -1, -1, quoted(kitName(before)), quoted(kitName(after)) });
    const auto number = [&differences](Field field, int a, int b) {
        if (a != b)
            differences.append({ field, -1, -1, QString::number(a), QString::number(b) });
    };
    if (before.fxType != after.fxType)
        differences.append({ Field::FxType, -1, -1, effectTypeText(before.fxType),
                effectTypeText(after.fxType) });
    number(Field::FxLevel, before.fxLevel, after.fxLevel);
    number(Field::FxTime, before.fxTime, after.fxTime);

    for (int row = 0; row < padRowCount; ++row) {
        const PadRecord &a = before.pads[std::size_t(row)];
        const PadRecord &b = after.pads[std::size_t(row)];
        // One flag per KitColumn, in column order. A voice number means a voice of its group, so a
        // group change also marks the voice: group 1 to 2 with voice 0 in both gives two entries.
        // The reserved byte is not compared.
        const bool differs[kitColumnCount] = { a.group != b.group,
            a.group != b.group || a.voice != b.voice, a.pitch != b.pitch, a.volume != b.volume,
            a.pan != b.pan, a.fxSend != b.fxSend };
        for (int column = 0; column < kitColumnCount; ++column) {
            if (differs[column])
                differences.append({ Field::Pad, row, column, padValueText(a, column, voices),
                        padValueText(b, column, voices) });
        }
    }
    return differences;
}
