#pragma once

#include "TranslationTable.h"

// The translation table a window carries in the resources, by the window's
// class name. A table that cannot be read is logged and the window stays as
// designed, in Italian.
TranslationTable WindowTable(const QString& windowClass);
