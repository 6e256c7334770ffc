// Table mode's files on a POSIX system (and in a web build, whose C library
// gives the same calls).
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/input_files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <climits>

namespace {

constexpr int not_host_input = -2;

// clang-format off
// Under node, standard input is the host's, read here with node's own call:
// emscripten's device gives up with EIO when the descriptor is non-blocking
// (node makes a pipe so once process.stdin is looked at) and the pipe is
// empty for a moment, as it is whenever the writer is slower than the
// reader. Such a wait is made a millisecond at a time. not_host_input where
// standard input is not the host's (the page's worker opens the pasted rows
// there), for the C library's read.
EM_JS(int, read_host_standard_input, (unsigned char* into, int room), {
    if (!ENVIRONMENT_IS_NODE || !FS.streams[0] || !FS.streams[0].tty) {
        return -2;
    }
    const host = require('fs');
    const buffer = Buffer.alloc(room);
    const pause = new Int32Array(new SharedArrayBuffer(4));
    for (;;) {
        try {
            const got = host.readSync(0, buffer, 0, room, null);
            HEAPU8.set(buffer.subarray(0, got), into);
            return got;
        } catch (error) {
            if (error.code === 'EAGAIN') {
                Atomics.wait(pause, 0, 0, 1);
                continue;
            }
            return error.code === 'EOF' ? 0 : -1;
        }
    }
});

// Whether standard input is the host's, under node.
EM_JS(int, host_standard_input, (), {
    return ENVIRONMENT_IS_NODE && FS.streams[0] && FS.streams[0].tty ? 1 : 0;
});
// clang-format on

}  // namespace
#endif

int open_input_file(const char* name, InputFile& file)
{
    if (std::strcmp(name, "-") == 0) {
        file.descriptor = STDIN_FILENO;
    } else {
        file.descriptor = ::open(name, O_RDONLY);
        if (file.descriptor < 0) {
            return errno;
        }
    }
    struct stat status {};
    file.can_block = !(::fstat(file.descriptor, &status) == 0 && S_ISREG(status.st_mode));
    file.size = file.can_block ? 0 : static_cast<std::uint64_t>(status.st_size);
    file.is_terminal = ::isatty(file.descriptor) == 1;
    return 0;
}

long read_input_file(InputFile& file, unsigned char* into, std::size_t room)
{
#ifdef __EMSCRIPTEN__
    if (file.descriptor == STDIN_FILENO) {
        const int got = read_host_standard_input(into, room > INT_MAX ? INT_MAX : static_cast<int>(room));
        if (got != not_host_input) {
            return got < 0 ? -EIO : got;
        }
    }
#endif
    for (;;) {
        const ssize_t got = ::read(file.descriptor, into, room);
        if (got >= 0) {
            return got;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Someone left the descriptor non-blocking: wait for input in poll.
            pollfd ready{file.descriptor, POLLIN, 0};
            ::poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            return -errno;
        }
    }
}

bool input_file_would_wait(const InputFile& file)
{
    if (!file.can_block) {
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The C library's poll calls emscripten's device always ready, and node
    // gives no poll of its own: any read of the host's pipe may wait.
    if (file.descriptor == STDIN_FILENO && host_standard_input() == 1) {
        return true;
    }
#endif
    pollfd ready{file.descriptor, POLLIN, 0};
    return ::poll(&ready, 1, 0) == 0;
}

bool only_standard_error_is_terminal()
{
    return ::isatty(STDERR_FILENO) == 1 && ::isatty(STDOUT_FILENO) != 1;
}

void close_input_file(InputFile& file)
{
    if (file.descriptor > STDIN_FILENO) {
        ::close(file.descriptor);
    }
    file.descriptor = -1;
}
