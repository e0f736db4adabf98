/*
 * Lifts both GLib limits on idle pool threads: -1 their number, 0 their idle time.
 */
#include "playback/PooledThreads.h"

#include <glib.h>

void keepPooledThreadsUntilExit()
{
    g_thread_pool_set_max_unused_threads(-1);
    g_thread_pool_set_max_idle_time(0);
}
