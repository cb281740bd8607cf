#include "kit/delegate.h"

Delegate::Delegate(QObject *parent) : QItemDelegate(parent) { }
