#pragma once
// Carries out one action of sq5dll; a refusal comes back with what the service said.

#include "companion/actions.h"

#include <optional>
#include <vector>

namespace sq {

// One of logind's inhibitor locks, as ListInhibitors gives it.
struct Inhibitor {
    QString what; // colon-separated: shutdown, sleep, idle ...
    QString who;
    QString why;
    QString mode; // block, block-weak or delay
    uint uid = 0;
    uint pid = 0;
};

// Why an action did not happen. Texts from the bus are as the service wrote them: see
// ForeignText before showing them.
struct Failure {
    bool noBus = false;   // the system bus could not be reached or did not answer
    QString service;      // the service that was called, for an error reply
    QString errorName;    // the D-Bus error name (of the reply, or of the failed connection)
    QString errorMessage; // the error's own text
    int waitedMs = 0;     // the deadline, when the call ran out of time
    QString reason;       // a failure that is not a bus call's, already in words
    std::vector<Inhibitor> blockers; // logind's block locks on shutdown, after a logind refusal
};

// Deadlines: a call that may bring up polkit's password dialog waits for the user; every other
// call and the connection itself answer within seconds or count as refused.
constexpr int kAuthorizingCallMs = 5 * 60 * 1000;
constexpr int kShortCallMs = 10 * 1000;

// Empty when the call was made and answered without error, or the program started; otherwise
// why not. Never tries anything else.
std::optional<Failure> PerformAction(const CompanionAction& action);

} // namespace sq
