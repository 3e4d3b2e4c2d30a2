#pragma once

#include "platform/PowerControl.h"

#include <QList>

// Counts the power-off requests and keeps their answers until the test gives
// them; never reaches the machine's power.
class FakePowerControl final : public PowerControl {
public:
    void powerOff(Answer answered) override {
        ++calls;
        pending_.append(std::move(answered));
    }

    // Answers every request still waiting, as the system would.
    void answer(bool accepted) {
        const QList<Answer> waiting = std::exchange(pending_, {});
        for (const Answer& answered : waiting)
            answered(accepted);
    }
    qsizetype waiting() const { return pending_.size(); }

    int calls = 0;

private:
    QList<Answer> pending_;
};
