#pragma once

#include "model/kitdocument.h"

#include <QTableWidgetItem>

class QTableWidget;

/// A cell of the pad table that tells a screen reader its pad, its column and its value
/// ("SNARE-Head, VOLUME, 90"), whatever set the value.
class PadCell : public QTableWidgetItem
{
public:
    QVariant data(int role) const override;
    QTableWidgetItem *clone() const override { return new PadCell(*this); }
};

/// Fills the 26 x 6 cells from the pads of `kit`, named by `catalog`, first writing back into `kit`
/// the corrections of out-of-range groups and voices.
void showPadsInTable(KitRecord &kit, QTableWidget &table, const VoiceCatalog &catalog);

/// Rebuilds the pads of `kit` from the cell texts; unknown names store 255 / 65535, unreadable
/// numbers count as 0, and every number keeps only its low 8 bits.
void buildPadsFromTable(KitRecord &kit, const QTableWidget &table, const VoiceCatalog &catalog);
