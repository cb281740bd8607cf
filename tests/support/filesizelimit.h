#pragma once

#include <csignal>
#include <sys/resource.h>

/// Makes every regular file larger than `bytes` unwritable while it lives: a full disk without
/// needing one. Only regular files are limited; the test's own output is a pipe.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes = 100)
    {
        // A write past the limit then fails with EFBIG instead of ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved{};
};
