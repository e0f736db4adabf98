/* Stands in for a downloaded installer: writes its arguments, one a line,
   to the file named by MIREL_FAKE_INSTALLER_OUT and its process id to
   the same name with ".pid" added, then stays running a while
   so that its start can be seen. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* out = getenv("MIREL_FAKE_INSTALLER_OUT");
    if (out) {
        FILE* file = fopen(out, "w");
        if (file) {
            for (int i = 1; i < argc; ++i)
                fprintf(file, "%s\n", argv[i]);
            fclose(file);
        }
        char pidFile[4096];
        snprintf(pidFile, sizeof pidFile, "%s.pid", out);
        file = fopen(pidFile, "w");
        if (file) {
            fprintf(file, "%d", (int)getpid());
            fclose(file);
        }
    }
    sleep(10);
    return 0;
}
