// A warning or critical message in GLib's log fails the running test (see
// LogFaults.cpp), but for one that a test provokes on purpose.
#pragma once

namespace peakratest {

// While it lives, messages that hold the text do not fail the test.
class ExpectedLogMessage {
public:
    explicit ExpectedLogMessage(const char* text);
    ~ExpectedLogMessage();
    ExpectedLogMessage(const ExpectedLogMessage&) = delete;
    ExpectedLogMessage& operator=(const ExpectedLogMessage&) = delete;
};

}  // namespace peakratest
