#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <compare>
#include <optional>

// A release number of the program: up to four parts, the ones left out being
// 0, compared part by part as numbers so that 1.10 comes after 1.9.
class ProgramVersion {
public:
    // Nothing unless the text is one to four dot-separated decimal numbers.
    static std::optional<ProgramVersion> parse(QStringView text);

    // Always four parts: "1.2.0.0".
    QString toString() const;

    auto operator<=>(const ProgramVersion&) const = default;

private:
    std::array<quint32, 4> parts_ = {};
};
