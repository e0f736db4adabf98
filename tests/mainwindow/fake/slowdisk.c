// Preloaded into the program run by the tests, it stands in for a slow disk:
// asking whether the file named by MIREL_SLOW_FILE can be read waits until
// the file named by MIREL_SLOW_GATE exists (for at most a minute). When the
// wait begins, it creates the gate's name with ".waiting" added. Every other
// call goes straight to the C library.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef int (*AccessFunction)(const char*, int);

static void waitForGate(AccessFunction realAccess, const char* gate)
{
    char waiting[4096];
    snprintf(waiting, sizeof waiting, "%s.waiting", gate);
    const int marker = open(waiting, O_WRONLY | O_CREAT, 0644);
    if (marker >= 0)
        close(marker);
    const struct timespec step = {0, 20 * 1000 * 1000};
    for (int i = 0; i < 3000 && realAccess(gate, F_OK) != 0; ++i)
        nanosleep(&step, NULL);
}

__attribute__((visibility("default"))) int access(const char* path, int mode)
{
    static AccessFunction realAccess;
    if (!realAccess)
        realAccess = (AccessFunction)dlsym(RTLD_NEXT, "access");
    const char* slow = getenv("MIREL_SLOW_FILE");
    const char* gate = getenv("MIREL_SLOW_GATE");
    if (slow && gate && path && strcmp(path, slow) == 0)
        waitForGate(realAccess, gate);
    return realAccess(path, mode);
}
