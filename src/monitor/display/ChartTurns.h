#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>

enum class ChartQuantity { Temperature, Humidity };

// How a line through a run of chart readings turns: its first and last
// points and, per quantity, its lowest and highest, each as a time in
// milliseconds since a base and a value in hundredths. A line through the
// whole run, drawn within one pixel column, covers no more than a line
// through these points in the order they came.
class ChartTurns {
public:
    // Takes the next reading of the run; `fits` is false for one whose time
    // or values its hundredths do not give back, which the turns then cannot
    // stand for.
    void note(quint32 sinceBaseMs, qint16 hundredthsC, quint16 humidityHundredths, bool fits);

    bool empty() const { return count_ == 0; }
    // The turns stand for the run when it came in time order and fit.
    bool usable() const { return ordered_ && fits_; }
    quint32 firstMs() const { return firstMs_; }
    quint32 lastMs() const { return lastMs_; }

    // Calls `visit(sinceBaseMs, hundredths)` for the first point, the
    // extremes of `quantity` in the order they came and the last, skipping a
    // point just visited.
    template <class Visit> void forEachTurn(ChartQuantity quantity, Visit&& visit) const;

private:
    // A temperature's hundredths are kept as the bits of the signed value.
    static qint32 valueOf(ChartQuantity quantity, quint16 bits) {
        return quantity == ChartQuantity::Humidity ? qint32(bits) : qint32(qint16(bits));
    }

    quint16 count_ = 0;
    bool ordered_ = true;
    bool fits_ = true;
    std::array<bool, 2> lowestFirst_ = {};
    quint32 firstMs_ = 0;
    quint32 lastMs_ = 0;
    std::array<quint32, 2> lowestMs_ = {};
    std::array<quint32, 2> highestMs_ = {};
    std::array<quint16, 2> first_ = {};
    std::array<quint16, 2> last_ = {};
    std::array<quint16, 2> lowest_ = {};
    std::array<quint16, 2> highest_ = {};
};

template <class Visit> void ChartTurns::forEachTurn(ChartQuantity quantity, Visit&& visit) const {
    const auto q = std::size_t(quantity);
    const bool lowestFirst = lowestFirst_[q];
    const std::array<quint32, 4> ms{firstMs_, lowestFirst ? lowestMs_[q] : highestMs_[q],
                                    lowestFirst ? highestMs_[q] : lowestMs_[q], lastMs_};
    const std::array<quint16, 4> bits{first_[q], lowestFirst ? lowest_[q] : highest_[q],
                                      lowestFirst ? highest_[q] : lowest_[q], last_[q]};
    for (std::size_t turn = 0; turn < ms.size(); ++turn) {
        if (turn == 0 || ms[turn] != ms[turn - 1] || bits[turn] != bits[turn - 1])
            visit(ms[turn], valueOf(quantity, bits[turn]));
    }
}
