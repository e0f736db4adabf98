/* A stand-in for the foot-switch driver library. By default it reports the
 * pause pedal (code 0) and never changes the device kind, so the program runs
 * as without a device. Tests reach the same loaded copy through dlopen and set
 * the pedal code and the device kind with the fake* functions below. Built in
 * variants that lack an export or hand out a bad handle, and in one that takes
 * the pedal code from a file, for tests that run the program as a process. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

struct Handle {
    void* impl;
    int32_t deviceKind; /* at byte offset 8 */
};

static int32_t code = 0;
static int32_t kindAtNextPoll = -1;
static int kills = 0;
static int polls = 0;
static struct Handle* current = 0;
/* Handles live in static storage: a driver without kill never frees its
 * handle, and none may be left unreachable when the process ends. */
static struct Handle handles[8];
static unsigned handlesMade = 0;

EXPORT void fakeFootswitchReset(void)
{
    code = 0;
    kindAtNextPoll = -1;
    kills = 0;
    polls = 0;
}
EXPORT void fakeFootswitchSetCode(int32_t value) { code = value; }
/* The kind changes while the next getState runs (between the poller's two reads). */
EXPORT void fakeFootswitchSetKindAtNextPoll(int32_t kind) { kindAtNextPoll = kind; }
EXPORT int fakeFootswitchKills(void) { return kills; }
EXPORT int fakeFootswitchPolls(void) { return polls; }

EXPORT void* makeHandle(void)
{
#if defined(FAKE_NULL_HANDLE)
    return 0;
#elif defined(FAKE_BAD_HANDLE)
    return (void*)16;
#else
    current = &handles[handlesMade++ % 8];
    memset(current, 0, sizeof *current);
    return current;
#endif
}

#if defined(FAKE_CODE_FROM_FILE)
#include <stdio.h>
/* The code written in the file named by MIREL_FAKE_FOOTSWITCH_STATE, read at
 * every poll. After each read "<that file>.seen" tells the poll's number and
 * the code it read, so that a test knows when the program has seen a change. */
static void readCodeFromFile(void)
{
    const char* path = getenv("MIREL_FAKE_FOOTSWITCH_STATE");
    FILE* file = path ? fopen(path, "r") : 0;
    int value = 0;
    char seen[4096];
    if (!file)
        return;
    if (fscanf(file, "%d", &value) == 1)
        code = value;
    fclose(file);
    snprintf(seen, sizeof seen, "%s.seen", path);
    file = fopen(seen, "w");
    if (!file)
        return;
    fprintf(file, "%d %d\n", polls, (int)code);
    fclose(file);
}
#endif

#if !defined(FAKE_NO_GETSTATE)
EXPORT int32_t getState(void* handle)
{
    struct Handle* h = handle;
    ++polls;
#if defined(FAKE_CODE_FROM_FILE)
    readCodeFromFile();
#endif
    if (kindAtNextPoll >= 0) {
        h->deviceKind = kindAtNextPoll;
        kindAtNextPoll = -1;
    }
    return code;
}
#endif

#if !defined(FAKE_NO_KILL)
EXPORT void kill(void* handle)
{
    ++kills;
    if (handle == current)
        current = 0;
}
#endif
