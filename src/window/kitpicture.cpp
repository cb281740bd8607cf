// The kit drawn from the throne.
#include "window/kitpicture.h"

#include "model/kitdocument.h"
#include "model/kittext.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <array>
#include <cmath>

namespace {

// The drawing's own units: every instrument position, radius and the pedal below are given on this
// 100 by 80 field, and toWidget scales it to fit the widget.
constexpr double drawingWidth = 100;
constexpr double drawingHeight = 80;
// How long a flashed pad stays lit before the single-shot timer turns it back to its group tint.
constexpr int flashMs = 180;

// One part of an instrument: the pad of `row`, a ring reaching out to `outer` of the radius.
struct Part
{
    // The pad table row this part stands for; rowAt returns it and paintEvent tints the part by
    // that row's group.
    int row;
    // A fraction of the instrument's radius; a part covers the ring between the previous part's
    // outer value (0 for the first) and its own.
    double outer;
};

// An instrument as seen from the throne, in the drawing's units, its parts from the centre out.
struct Instrument
{
    const char *name;
    double x;
    double y;
    double radius;
    bool cymbal;
    // Room for up to three parts; only the first partCount entries are read, and they must rise in
    // outer from the centre out.
    std::array<Part, 3> parts;
    int partCount;
};

// Together with the pedal's rows 20 and 21, these entries name each row from 0 to 25 exactly once.
// Order matters: rowAt returns the first instrument whose circle holds the point, and paintEvent
// draws later entries over earlier ones.
const std::array<Instrument, 11> instruments{ {
        { "CRASH1", 24, 14, 11, true, { { { 9, 0.8 }, { 10, 1 } } }, 2 },
        { "CRASH2", 66, 12, 11, true, { { { 11, 0.8 }, { 12, 1 } } }, 2 },
        { "RIDE", 88, 32, 11, true, { { { 14, 0.28 }, { 13, 0.8 }, { 15, 1 } } }, 3 },
        { "HIHAT", 14, 40, 10, true, { { { 19, 0.4 }, { 18, 0.7 }, { 17, 1 } } }, 3 },
        { "TOM1", 42, 34, 8, false, { { { 0, 0.78 }, { 1, 1 } } }, 2 },
        { "TOM2", 60, 34, 8, false, { { { 2, 0.78 }, { 3, 1 } } }, 2 },
        { "SNARE", 32, 52, 9, false, { { { 6, 0.68 }, { 7, 0.84 }, { 8, 1 } } }, 3 },
        { "TOM3", 76, 58, 10, false, { { { 4, 0.78 }, { 5, 1 } } }, 2 },
        { "KICK", 52, 66, 12, false, { { { 16, 1 } } }, 1 },
        { "EXT1", 8, 68, 6, false, { { { 22, 0.7 }, { 23, 1 } } }, 2 },
        { "EXT2", 92, 70, 6, false, { { { 24, 0.7 }, { 25, 1 } } }, 2 },
} };

// The hi-hat's pedal under it: chick on the left half, splash on the right.
const QRectF pedal(7, 52, 14, 6);
constexpr int chickRow = 20;
constexpr int splashRow = 21;

// One tint a group, light enough to read a label on, apart in hue.
QColor groupTint(quint8 group)
{
    // One colour per group index; groupIndex decides which entry a pad's group byte picks.
    static const std::array<QColor, groupCount> tints{ QColor(231, 132, 122), QColor(240, 180, 110),
        QColor(214, 214, 120), QColor(120, 200, 190), QColor(130, 170, 230), QColor(180, 140, 220),
        QColor(190, 160, 130), QColor(150, 170, 180), QColor(200, 200, 200) };
    return tints[size_t(groupIndex(group))];
}

} // namespace

// Keeps a reference to the document and reads the current kit from it on every paint, so the
// picture follows kit changes after each update().
KitPicture::KitPicture(const KitDocument &kitDocument, QWidget *parent)
    : QWidget(parent), document(kitDocument)
{
    setObjectName(QStringLiteral("kitPicture"));
    setAccessibleName(tr("Kit picture"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Strong focus lets both Tab and a click give the picture the keyboard, which the arrow keys
    // and Space need.
    setFocusPolicy(Qt::StrongFocus);
    flashTimer.setSingleShot(true);
    // On timeout the flash ends and the part goes back to its group tint.
    connect(&flashTimer, &QTimer::timeout, this, [this] {
        flashing = -1;
        update();
    });
}

QSize KitPicture::sizeHint() const
{
    return QSize(400, 320);
}

QSize KitPicture::minimumSizeHint() const
{
    return QSize(150, 120);
}

void KitPicture::setSelectedRows(const QList<int> &rows)
{
    selected = rows;
    update();
}

void KitPicture::flash(int row)
{
    // Restarting the single-shot timer means a second flash within the flash time moves the light
    // to the new pad and gives it the full time again.
    flashing = row;
    flashTimer.start(flashMs);
    update();
}

QTransform KitPicture::toWidget() const
{
    // The smaller ratio keeps the whole drawing visible. Example: a 400 by 200 widget gives min(4,
    // 2.5) = 2.5, so the drawing becomes 250 by 200 and is shifted (400 - 250) / 2 = 75 pixels
    // right and 0 down.
    const double scale = std::min(width() / drawingWidth, height() / drawingHeight);
    QTransform transform;
    transform.translate(
            (width() - drawingWidth * scale) / 2, (height() - drawingHeight * scale) / 2);
    transform.scale(scale, scale);
    return transform;
}

int KitPicture::rowAt(const QPointF &point) const
{
    // Works in drawing units so the click can be compared with the instrument table directly.
    const QPointF at = toWidget().inverted().map(point);
    // The pedal is tested first; a click left of its middle is the chick, right of it the splash.
    if (pedal.contains(at))
        return at.x() < pedal.center().x() ? chickRow : splashRow;
    for (const Instrument &instrument : instruments) {
        // Dividing by the radius puts the distance on the same scale as Part::outer. Example: 8
        // units from the SNARE centre (radius 9) gives 0.89, past 0.68 and 0.84 but within 1, so
        // row 8.
        const double distance =
                std::hypot(at.x() - instrument.x, at.y() - instrument.y) / instrument.radius;
        // Parts run from the centre out, so the first whose outer reaches the distance is the ring
        // the point lies in.
        for (int i = 0; i < instrument.partCount; ++i) {
            if (distance <= instrument.parts[size_t(i)].outer)
                return instrument.parts[size_t(i)].row;
        }
    }
    // Outside every part and the pedal; mousePressEvent then emits nothing.
    return -1;
}

QPointF KitPicture::pointOf(int row) const
{
    // Three units either side of the pedal's middle lands inside each 7-unit-wide half.
    if (row == chickRow || row == splashRow)
        return toWidget().map(
                QPointF(pedal.center().x() + (row == chickRow ? -3 : 3), pedal.center().y()));
    for (const Instrument &instrument : instruments) {
        double inner = 0;
        for (int i = 0; i < instrument.partCount; ++i) {
            const Part &part = instrument.parts[size_t(i)];
            if (part.row == row)
                return toWidget().map(QPointF(
                        instrument.x, instrument.y - instrument.radius * (inner + part.outer) / 2));
            // The next part's ring starts where this one ends.
            inner = part.outer;
        }
    }
    // A row that no instrument or pedal half holds.
    return QPointF(-1, -1);
}

void KitPicture::mousePressEvent(QMouseEvent *event)
{
    const int row = rowAt(event->pos());
    if (row >= 0)
        emit padClicked(row);
}

void KitPicture::focusRow(int row)
{
    // Wraps both ways: moving left from row 0 passes -1 and lands on the last row, moving right
    // from the last lands on 0.
    focused = (row + padRowCount) % padRowCount;
    // Screen readers hear the title of the pad under the ring each time it moves.
    setAccessibleDescription(tr("Pad %1. Arrow keys move to another pad, Space picks it.")
                                     .arg(QLatin1String(padTitles[size_t(focused)])));
    update();
}

void KitPicture::focusInEvent(QFocusEvent *event)
{
    // The ring starts on the first pad picked in the table, or on the first pad.
    if (focused < 0)
        focusRow(selected.isEmpty() ? 0 : selected.first());
    QWidget::focusInEvent(event);
}

void KitPicture::keyPressEvent(QKeyEvent *event)
{
    // In table order, which walks the kit drum by drum; the first key shows where the ring is.
    if (focused < 0 && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        focusRow(selected.isEmpty() ? 0 : selected.first());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusRow(focused + 1);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusRow(focused - 1);
        return;
    case Qt::Key_Home:
        focusRow(0);
        return;
    case Qt::Key_End:
        focusRow(padRowCount - 1);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focused >= 0)
            emit padClicked(focused);
        return;
    default:
        // Tab, Backtab and any other key go to QWidget's handling, so focus moves on as usual.
        QWidget::keyPressEvent(event);
    }
}

void KitPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().window());
    const QTransform transform = toWidget();
    painter.setTransform(transform);
    // The transform only translates and scales evenly, so m11 is the scale.
    const double scale = transform.m11();
    const auto &pads = document.currentKit.pads;
    // The flashed row is yellow whatever its group; others take their pad's group tint, so row
    // must index the kit's pads.
    const auto fillOf = [&](int row) {
        if (row == flashing)
            return QColor(255, 240, 60);
        QColor tint = groupTint(pads[size_t(row)].group);
        return tint;
    };
    const QColor line = palette().windowText().color();
    const auto outline = [&](int row) {
        const bool chosen = selected.contains(row);
        QPen pen(chosen ? palette().highlight().color() : line);
        // Dividing by the scale keeps outlines 1 or 3 device pixels wide at any widget size.
        pen.setWidthF((chosen ? 3.0 : 1.0) / scale);
        return pen;
    };

    for (const Instrument &instrument : instruments) {
        const QPointF centre(instrument.x, instrument.y);
        // Outside in: each part's disc covers the inner ones' room, which they then take.
        for (int i = instrument.partCount - 1; i >= 0; --i) {
            const Part &part = instrument.parts[size_t(i)];
            const double radius = instrument.radius * part.outer;
            QColor fill = fillOf(part.row);
            // Cymbals show 15% lighter than drums of the same group, but a flashing cymbal keeps
            // the plain flash colour.
            if (instrument.cymbal && part.row != flashing)
                fill = fill.lighter(115);
            painter.setBrush(fill);
            painter.setPen(outline(part.row));
            painter.drawEllipse(centre, radius, radius);
        }
        // The selected parts' outlines again, so that an outer disc does not hide them.
        for (int i = 0; i < instrument.partCount; ++i) {
            const Part &part = instrument.parts[size_t(i)];
            if (!selected.contains(part.row))
                continue;
            painter.setBrush(Qt::NoBrush);
            painter.setPen(outline(part.row));
            const double radius = instrument.radius * part.outer;
            painter.drawEllipse(centre, radius, radius);
        }
    }
    // The pedal is drawn as two rectangles split at its middle, chick on the left, matching rowAt.
    for (const int row : { chickRow, splashRow }) {
        const QRectF half = row == chickRow
                ? QRectF(pedal.topLeft(), QSizeF(pedal.width() / 2, pedal.height()))
                : QRectF(pedal.center().x(), pedal.top(), pedal.width() / 2, pedal.height());
        painter.setBrush(fillOf(row));
        painter.setPen(outline(row));
        painter.drawRect(half);
    }

    // Labels in device pixels, so that they stay sharp and never shrink below reading.
    painter.resetTransform();
    QFont font = painter.font();
    // Example: scale 4 gives 13-pixel text; scale 2 would give 6.8, so the 10-pixel floor applies.
    font.setPixelSize(std::max(10, int(3.4 * scale)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(line);
    const QFontMetrics metrics(font);
    for (const Instrument &instrument : instruments) {
        const QString name = QLatin1String(instrument.name);
        const QPointF centre = transform.map(QPointF(instrument.x, instrument.y));
        // The box is centred on the instrument's mapped centre with 2 pixels spare each side, so
        // AlignCenter puts the name on the centre.
        const QRectF box(centre.x() - metrics.horizontalAdvance(name) / 2.0 - 2,
                centre.y() - metrics.height() / 2.0, metrics.horizontalAdvance(name) + 4,
                metrics.height());
        painter.drawText(box, Qt::AlignCenter, name);
    }
    const QString pedalName = QStringLiteral("PEDAL");
    // The PEDAL label sits 2.5 drawing units below the pedal, in a 100-pixel box centred there.
    const QPointF under = transform.map(QPointF(pedal.center().x(), pedal.bottom() + 2.5));
    painter.drawText(
            QRectF(under.x() - 50, under.y() - metrics.height() / 2.0, 100, metrics.height()),
            Qt::AlignCenter, pedalName);
    // The ring shows only while the picture has focus and after the keyboard has placed it;
    // pointOf already returns widget pixels, which match the reset transform.
    if (hasFocus() && focused >= 0) {
        QPen ring(palette().highlight().color(), 2, Qt::DashLine);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        // At least 8 pixels, so the ring stays visible when the picture is small.
        const double radius = std::max(8.0, 2.5 * scale);
        painter.drawEllipse(pointOf(focused), radius, radius);
    }
}
