#pragma once

#include "model/kitdocument.h"

class QTableWidget;

/// Fills the 26 x 6 cells from the pads of `kit`, named by `catalog`, first writing back into `kit`
/// the corrections of out-of-range groups and voices.
void showPadsInTable(KitRecord &kit, QTableWidget &table, const VoiceCatalog &catalog);

/// Rebuilds the pads of `kit` from the cell texts; unknown names store 255 / 65535, unreadable
/// numbers count as 0, and every number keeps only its low 8 bits.
void buildPadsFromTable(KitRecord &kit, const QTableWidget &table, const VoiceCatalog &catalog);
