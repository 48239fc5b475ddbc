#ifndef TESTS_FILESIZELIMIT_H
#define TESTS_FILESIZELIMIT_H

#include <sys/resource.h>

#include <csignal>

// While it lives, no file of this process may grow beyond maxBytes: a write past it fails with
// EFBIG, as on a full disk, instead of raising SIGXFSZ. Files already larger (the test's log) may
// still be read.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t maxBytes)
    {
        m_valid = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = maxBytes;
        m_valid = m_valid && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isValid() const { return m_valid; }

private:
    rlimit m_old{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_valid = false;
};

#endif // TESTS_FILESIZELIMIT_H
