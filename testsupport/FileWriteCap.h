#pragma once

#include <csignal>
#include <sys/resource.h>

// Caps the size of every file this process writes while it lives, so that a write fails part-way:
// a stand-in for a full disk that, unlike file permissions, also stops a user who may write anywhere.
// The size signal is ignored meanwhile, so the failing write returns an error instead of ending the
// test program.
class FileWriteCap
{
public:
    explicit FileWriteCap(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit capped = m_old;
        capped.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    ~FileWriteCap()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileWriteCap(const FileWriteCap&) = delete;
    FileWriteCap& operator=(const FileWriteCap&) = delete;

    // False where the system refused the cap: the test cannot make its write fail.
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
    bool m_active = false;
};
