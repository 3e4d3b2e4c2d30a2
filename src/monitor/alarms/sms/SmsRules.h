#pragma once

#include <QString>

// The checks an SMS passes before it is handed to the gateway.

// True when every character is one of "0" ... "9"; an empty text is true.
bool SoloCifre(const QString& text);

// A number typed in international form: when it starts with "+", every "+"
// goes, so the gateway gets digits alone. Any other text is kept as it is.
QString TogliPiu(const QString& number);

// Phones show a numeric sender of up to 14 digits, or an alphanumeric one of
// up to 11 characters. An empty sender counts as numeric.
bool MittenteValido(const QString& sender);
