// Stops a group of running decodes at once, from any thread. A member
// registers while it runs and leaves before it goes away; a switch can be a
// member of another, so stopping the outer one stops the inner ones too.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

class StopSwitch {
public:
    class Member {
    public:
        // Called under the switch's lock: must return at once and must not
        // call back into the switch.
        virtual void stop() = 0;

    protected:
        ~Member() = default;
    };

    // False, and nothing registered, when the switch was already thrown.
    bool join(Member* member);
    // After this returns, the member's stop is not called any more.
    void leave(Member* member);
    void stop();
    bool stopped() const { return stopped_; }

private:
    std::mutex lock_;
    std::atomic<bool> stopped_{false};
    std::vector<Member*> members_;
};

// A switch of its own inside another: thrown with the outer one, or alone.
class NestedStopSwitch : public StopSwitch::Member {
public:
    explicit NestedStopSwitch(StopSwitch& outer);
    ~NestedStopSwitch();
    NestedStopSwitch(const NestedStopSwitch&) = delete;
    NestedStopSwitch& operator=(const NestedStopSwitch&) = delete;
    StopSwitch& own() { return own_; }
    void stop() override { own_.stop(); }

private:
    StopSwitch& outer_;
    StopSwitch own_;
};
