/*
 * A changed entry marks its store and restarts one shared one-shot timer; when it fires,
 * writeChanged saves the marked stores. Watched stores must outlive this object, because its
 * destructor clears their listeners.
 */
#include "app/PreferenceWriter.h"

#include "app/PreferenceManager.h"

#include <algorithm>
#include <chrono>

namespace {

long nowMs()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

PreferenceWriter::~PreferenceWriter()
{
    Stop();
    for (Watched& watched : stores)
        watched.store->setChangeListener({});
}

void PreferenceWriter::watch(PreferenceManager& store)
{
    stores.push_back({&store, false});
    store.setChangeListener([this, &store] { changed(store); });
}

void PreferenceWriter::changed(PreferenceManager& store)
{
    for (Watched& watched : stores)
        if (watched.store == &store)
            watched.changed = true;
    const long delay = schedule.changed(nowMs());
    // StartOnce takes -1 as "use the previous interval", so the delay is held at 1 ms or more; a
    // running timer starts over.
    StartOnce(std::max(1L, delay));
}

void PreferenceWriter::writeChanged()
{
    Stop();
    schedule.written();
    for (Watched& watched : stores) {
        if (!watched.changed)
            continue;
        watched.changed = false;
        watched.store->Save();  // a failure is logged; the next change tries again
    }
}
