#include "tests/fakes/WriterChild.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int RunOnAFullDisk(const std::function<int()>& body, size_t limit)
{
    const pid_t child = fork();
    if (child == -1)
        return -1;
    if (child == 0)
    {
        // Past the limit a write fails with EFBIG instead of the signal ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit bytes{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &bytes) != 0)
            _exit(255);
        _exit(body() & 0xFF);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int KillWriterDuringItsSaves(const std::function<bool(int generation)>& save, unsigned delayMicroseconds)
{
    int finished[2];
    if (pipe(finished) != 0)
        return -1;
    const pid_t child = fork();
    if (child == -1)
    {
        close(finished[0]);
        close(finished[1]);
        return -1;
    }
    if (child == 0)
    {
        close(finished[0]);
        for (int generation = 1;; ++generation)
            if (!save(generation) || write(finished[1], &generation, sizeof generation) != sizeof generation)
                _exit(2);
    }
    close(finished[1]);
    int first = -1;
    if (read(finished[0], &first, sizeof first) != sizeof first)
        first = -1;
    if (first > 0)
        usleep(delayMicroseconds);
    kill(child, SIGKILL);
    close(finished[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSIGNALED(status))
        return -1;
    return first;
}
