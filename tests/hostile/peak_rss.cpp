// peak_rss REPORT_FILE PROGRAM [ARGUMENTS...]
// Runs the program with this process's standard input, output and error,
// then writes its peak resident set size in KiB to REPORT_FILE and exits as
// the program did. A child's ru_maxrss also counts the memory of the process
// it was forked from, so a test holding large inputs cannot measure the
// program directly; forked from this small process, the figure is the
// program's own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: peak_rss REPORT_FILE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[2], argv + 2);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) {
        return 126;
    }
    if (std::FILE* report = std::fopen(argv[1], "w")) {
        std::fprintf(report, "%ld\n", usage.ru_maxrss);
        std::fclose(report);
    }
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        ::raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
}
