#include "FolderLock.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

FolderLock::FolderLock (const juce::File& folder, int timeoutMs)
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    // Each open is its own lock, so two instances in one process exclude each other
    // as two processes do.
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (;;)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            descriptor = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (juce::Time::getMillisecondCounter() >= deadline)
            break;
        juce::Thread::sleep (2);
    }
    ::close (fd);
#else
    juce::ignoreUnused (folder, timeoutMs);
#endif
}

FolderLock::~FolderLock()
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    if (descriptor >= 0)
        ::close (descriptor); // closing the folder releases the lock
#endif
}
