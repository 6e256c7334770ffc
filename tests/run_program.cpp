#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

int input_file_with(const std::string& input)
{
    char name[] = "/tmp/veldran-input-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) {
        return -1;
    }
    ::unlink(name);
    std::size_t done = 0;
    while (done < input.size()) {
        const ssize_t n = ::write(fd, input.data() + done, input.size() - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

void read_some(int& fd, std::string& into)
{
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        ::close(fd);
        fd = -1;
    }
}

// The end of a text, with its control bytes written as escapes.
std::string shown_tail(const std::string& text)
{
    constexpr std::size_t shown = 160;
    const std::size_t from = text.size() > shown ? text.size() - shown : 0;
    std::string tail = from > 0 ? "..." : "";
    for (const char c : text.substr(from)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            tail += escape;
        } else {
            tail += c;
        }
    }
    return tail;
}

struct WaitSeen {
    std::size_t sent;
    std::size_t input_size;
    bool output_open;
    bool errors_open;
};

// What a wait that ran out of time last saw.
std::string wait_state(const std::vector<std::string>& command, int timeout_seconds, pid_t pid, const WaitSeen& seen,
                       const ProgramRun& run)
{
    std::string line;
    for (const std::string& word : command) {
        line += (line.empty() ? "" : " ") + word;
    }
    // A child that has exited while its output stays open left the pipe to
    // another process it started. WNOWAIT leaves it to be reaped as usual.
    siginfo_t info{};
    const bool exited =
        ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    std::ostringstream state;
    state << "timed out after " << timeout_seconds << " s running " << line << ": the program "
          << (exited ? "had exited" : "had not exited") << "; " << seen.sent << " of " << seen.input_size
          << " input bytes sent; standard output " << (seen.output_open ? "still open" : "closed") << " after "
          << run.output.size() << " bytes, ending \"" << shown_tail(run.output) << "\"; standard error "
          << (seen.errors_open ? "still open" : "closed") << " after " << run.errors.size() << " bytes, ending \""
          << shown_tail(run.errors) << "\"";
    return state.str();
}

}  // namespace

std::vector<std::string> command_for(const std::string& path)
{
    std::vector<std::string> words;
    if (const char* command = std::getenv("VELDRAN_RUN_COMMAND"); command != nullptr && *command != '\0') {
        std::istringstream in(command);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
    } else {
        words.push_back(path);
    }
    return words;
}

ProgramRun run_program(const std::string& path, const std::string& input, bool input_as_file, int timeout_seconds)
{
    return run_command(command_for(path), input, input_as_file, timeout_seconds);
}

ProgramRun run_command(const std::vector<std::string>& command, const std::string& input, bool input_as_file,
                       int timeout_seconds)
{
    ProgramRun run;
    int in_pipe[2] = {-1, -1};
    int out_pipe[2];
    int err_pipe[2];
    int input_file = -1;
    if (input_as_file) {
        input_file = input_file_with(input);
    } else if (::pipe(in_pipe) != 0) {
        return run;
    }
    if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) {
        return run;
    }
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(input_as_file ? input_file : in_pipe[0], STDIN_FILENO);
        ::dup2(out_pipe[1], STDOUT_FILENO);
        ::dup2(err_pipe[1], STDERR_FILENO);
        ::closefrom(3);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int to_child = -1;
    if (input_as_file) {
        ::close(input_file);
    } else {
        ::close(in_pipe[0]);
        to_child = in_pipe[1];
        ::fcntl(to_child, F_SETFL, O_NONBLOCK);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    int from_child = out_pipe[0];
    int errors_from_child = err_pipe[0];
    std::signal(SIGPIPE, SIG_IGN);

    std::size_t sent = 0;
    if (to_child >= 0 && input.empty()) {
        ::close(to_child);
        to_child = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    while (from_child >= 0 || errors_from_child >= 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            run.wait_state = wait_state(command, timeout_seconds, pid,
                                        {sent, input.size(), from_child >= 0, errors_from_child >= 0}, run);
            std::fprintf(stderr, "%s\n", run.wait_state.c_str());
            ::kill(pid, SIGKILL);
            run.timed_out = true;
            break;
        }
        pollfd fds[3];
        int count = 0;
        int in_slot = -1;
        int out_slot = -1;
        int err_slot = -1;
        if (to_child >= 0) {
            in_slot = count;
            fds[count++] = {to_child, POLLOUT, 0};
        }
        if (from_child >= 0) {
            out_slot = count;
            fds[count++] = {from_child, POLLIN, 0};
        }
        if (errors_from_child >= 0) {
            err_slot = count;
            fds[count++] = {errors_from_child, POLLIN, 0};
        }
        if (::poll(fds, static_cast<nfds_t>(count), 200) <= 0) {
            continue;
        }
        if (in_slot >= 0 && fds[in_slot].revents != 0) {
            const ssize_t n = ::write(to_child, input.data() + sent, input.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            }
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) {
                ::close(to_child);
                to_child = -1;
            }
        }
        if (out_slot >= 0 && fds[out_slot].revents != 0) {
            read_some(from_child, run.output);
        }
        if (err_slot >= 0 && fds[err_slot].revents != 0) {
            read_some(errors_from_child, run.errors);
        }
    }
    for (int fd : {to_child, from_child, errors_from_child}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        run.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    return run;
}
