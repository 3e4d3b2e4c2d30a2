#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

// The memo as its files see it: which run of lines it holds (a new one after
// each clear), how many lines, and the text of the lines from `from` up to
// `to`, each ended by CR LF, made when asked for.
struct MemoContents {
    quint64 generation = 0;
    qint64 lines = 0;
    std::function<QByteArray(qint64 from, qint64 to)> text = {};
};
