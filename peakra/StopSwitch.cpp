/*
 * One lock covers joining, leaving and stopping, so a member either registers before the stop and
 * is called, or is refused.
 */
#include "peakra/StopSwitch.h"

#include <algorithm>

bool StopSwitch::join(Member* member)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (stopped_)
        return false;
    members_.push_back(member);
    return true;
}

void StopSwitch::leave(Member* member)
{
    std::lock_guard<std::mutex> guard(lock_);
    members_.erase(std::remove(members_.begin(), members_.end(), member), members_.end());
}

void StopSwitch::stop()
{
    std::lock_guard<std::mutex> guard(lock_);
    stopped_ = true;
    for (Member* member : members_)
        member->stop();
}

NestedStopSwitch::NestedStopSwitch(StopSwitch& outer) : outer_(outer)
{
    // A refused join leaves this object off the outer list, so it throws its own switch here.
    if (!outer_.join(this))
        own_.stop();
}

NestedStopSwitch::~NestedStopSwitch()
{
    outer_.leave(this);
}
