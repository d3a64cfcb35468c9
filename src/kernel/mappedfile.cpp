#include "kernel/mappedfile.h"

#include <QFile>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto {
namespace {

// The one mapping the SIGBUS handler may mend. Only a handler may read these while a
// mapping lives, so they are lock-free atomics.
std::atomic<char*> g_start{nullptr};
std::atomic<size_t> g_length{0};
std::atomic<bool> g_changed{false};
std::atomic<bool> g_taken{false};
std::atomic<long> g_pageSize{4096};
struct sigaction g_previous {};

void onSigbus(int signal, siginfo_t* info, void* context) {
    char* const start = g_start.load();
    const size_t length = g_length.load();
    auto* const at = static_cast<char*>(info->si_addr);
    if (start && at >= start && at < start + length) {
        const long page = g_pageSize.load();
        char* const pageStart = start + ((at - start) / page) * page;
        // The faulting read is done again on a page of noughts.
        if (::mmap(pageStart, size_t(page), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                   0) != MAP_FAILED) {
            g_changed.store(true);
            return;
        }
    }
    // Not ours, or not mendable: as if this handler were not there.
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(signal, info, context);
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

std::unique_ptr<MappedFile> MappedFile::map(const QString& path, qint64 limit) {
    if (g_taken.exchange(true)) return nullptr;
    const QByteArray native = QFile::encodeName(path);
    // A FIFO or a device is never opened, so that this never waits on one.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) {
        g_taken.store(false);
        return nullptr;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) {
        if (fd >= 0) ::close(fd);
        g_taken.store(false);
        return nullptr;
    }
    g_changed.store(false);
    if (st.st_size == 0) {
        ::close(fd);
        return std::unique_ptr<MappedFile>(new MappedFile(nullptr, 0));
    }
    void* const data =
        ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED) {
        g_taken.store(false);
        return nullptr;
    }
    g_start.store(static_cast<char*>(data));
    g_length.store(size_t(st.st_size));
    g_pageSize.store(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onSigbus;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previous);
    return std::unique_ptr<MappedFile>(
        new MappedFile(static_cast<const char*>(data), qsizetype(st.st_size)));
}

MappedFile::~MappedFile() {
    if (m_data) {
        ::sigaction(SIGBUS, &g_previous, nullptr);
        g_start.store(nullptr);
        g_length.store(0);
        ::munmap(const_cast<char*>(m_data), size_t(m_size));
    }
    g_taken.store(false);
}

bool MappedFile::changed() const {
    return g_changed.load();
}

} // namespace brelto
