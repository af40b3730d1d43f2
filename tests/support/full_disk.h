#pragma once
// A disk that fills up: while one lives, no file this process writes may grow past a few
// bytes, so writes fail as they do on a full disk, whatever the folder and even for root.
#include <sys/resource.h>

#include <csignal>

namespace testfiles {

class FullDisk {
public:
    explicit FullDisk(rlim_t room = 4)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = before_;
        small.rlim_cur = room;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    struct rlimit before_ {};
    void (*handler_)(int) = nullptr;
};

}  // namespace testfiles
