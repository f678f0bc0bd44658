#include "OutputTarget.h"
#include "CliError.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Paths the signal handler removes; plain characters, so that it stays
// async-signal-safe.
constexpr int maximumTemporaries = 72; // two a file for the most files rendered at once, and spare
char temporaryPaths[maximumTemporaries][4096] {};
std::mutex registryLock; // files rendered at once register from their own threads

extern "C" void removeTemporariesAndExit (int signal)
{
    for (auto& path : temporaryPaths)
        if (path[0] != 0)
            ::unlink (path);
    std::signal (signal, SIG_DFL);
    std::raise (signal);
}

// A device (/dev/null, /dev/full) written without a buffer, so each write reports
// its own failure; the framework's file stream would also fsync, which a device
// refuses.
class DeviceOutputStream final : public juce::OutputStream
{
public:
    explicit DeviceOutputStream (const juce::File& device) : fd (::open (device.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC)) {}
    ~DeviceOutputStream() override
    {
        if (fd >= 0)
            ::close (fd);
    }
    bool openedOk() const noexcept { return fd >= 0; }
    juce::String error() const { return errorText; }

    bool write (const void* data, size_t bytes) override
    {
        auto* p = static_cast<const char*> (data);
        while (bytes > 0 && errorText.isEmpty())
        {
            const auto n = ::write (fd, p, bytes);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                errorText = std::strerror (n < 0 ? errno : ENOSPC);
            else
            {
                p += n;
                bytes -= (size_t) n;
                position += n;
            }
        }
        return errorText.isEmpty();
    }
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return position; }

private:
    int fd;
    juce::int64 position = 0;
    juce::String errorText;
};

int registerTemporary (const juce::File& f)
{
    const auto path = f.getFullPathName().toStdString();
    const std::lock_guard<std::mutex> lock (registryLock);
    for (int i = 0; i < maximumTemporaries; ++i)
        if (temporaryPaths[i][0] == 0 && ! path.empty() && path.size() < sizeof (temporaryPaths[i]))
        {
            // The first character last: the handler never sees half a path.
            std::memcpy (temporaryPaths[i] + 1, path.c_str() + 1, path.size());
            temporaryPaths[i][0] = path[0];
            return i;
        }
    return -1;
}

void unregisterTemporary (int slot)
{
    const std::lock_guard<std::mutex> lock (registryLock);
    if (slot >= 0)
        temporaryPaths[slot][0] = 0;
}
} // namespace

juce::File resolvedPath (const juce::File& f)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path p = f.getFullPathName().toStdString();
    // Follow the link itself too when its target does not exist yet, which the
    // library's canonical forms leave unresolved.
    for (int hops = 0; hops < 40 && fs::is_symlink (p, error); ++hops)
    {
        const auto next = fs::read_symlink (p, error);
        if (error)
            break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    const auto canonical = fs::weakly_canonical (p, error);
    return juce::File (juce::String ((error ? p : canonical).string()));
}

OutputTarget::OutputTarget (const juce::File& requested, const juce::String& whatItIs) : what (whatItIs)
{
    target = resolvedPath (requested);

    struct stat info
    {};
    if (::stat (target.getFullPathName().toRawUTF8(), &info) == 0)
    {
        if (S_ISDIR (info.st_mode))
            fail (what + " " + quoted (requested) + " is a folder");
        if (S_ISCHR (info.st_mode) || S_ISBLK (info.st_mode))
        {
            device = true;
            return;
        }
        if (! S_ISREG (info.st_mode))
            fail (what + " " + quoted (requested) + " is neither a regular file nor a device");
        // Also as root, where the permission check alone would let it through.
        if (::access (target.getFullPathName().toRawUTF8(), W_OK) != 0 || (info.st_mode & 0222) == 0)
            fail (what + " " + quoted (requested) + " is read-only");
    }

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        fail ("the folder of " + what + " " + quoted (requested) + " does not exist");
    if (::access (folder.getFullPathName().toRawUTF8(), W_OK) != 0)
        fail ("cannot write into the folder of " + what + " " + quoted (requested));

    // ".<name>.fb12-<8 hex>.tmp" adds 19 bytes: a long name is cut (at a character
    // boundary) so the temporary name still fits the file system's 255.
    auto name = target.getFileName();
    while (std::strlen (name.toRawUTF8()) > 255 - 19)
        name = name.dropLastCharacters (1);
    temporary = folder.getChildFile ("." + name + ".fb12-"
                                     + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()).paddedLeft ('0', 8) + ".tmp");
    slot = registerTemporary (temporary);
}

OutputTarget::~OutputTarget()
{
    if (temporary != juce::File())
        temporary.deleteFile();
    unregisterTemporary (slot);
}

std::unique_ptr<juce::OutputStream> OutputTarget::open()
{
    if (device)
    {
        auto stream = std::make_unique<DeviceOutputStream> (target);
        if (! stream->openedOk())
            fail ("cannot write " + what + " " + quoted (target) + ": " + juce::String (std::strerror (errno)));
        return stream;
    }
    auto stream = std::make_unique<juce::FileOutputStream> (temporary);
    if (! stream->openedOk())
        fail ("cannot write " + what + " " + quoted (target) + ": " + stream->getStatus().getErrorMessage());
    return stream;
}

void OutputTarget::finish (juce::OutputStream& stream)
{
    // Buffered bytes, and the file system's own, must reach the disk: a full disk
    // shows up here, not in the writes before.
    if (auto* deviceStream = dynamic_cast<DeviceOutputStream*> (&stream))
    {
        if (deviceStream->error().isNotEmpty())
            fail ("cannot write " + what + " " + quoted (target) + ": " + deviceStream->error());
        return;
    }
    auto* file = dynamic_cast<juce::FileOutputStream*> (&stream);
    stream.flush();
    if (file != nullptr && file->getStatus().failed())
        fail ("cannot write " + what + " " + quoted (target) + ": " + file->getStatus().getErrorMessage());
    // A short write leaves no error behind: the file must hold every byte written.
    if (! device && temporary.getSize() < stream.getPosition())
        fail ("cannot write " + what + " " + quoted (target) + ": the disk took only "
              + juce::String (temporary.getSize()) + " of " + juce::String (stream.getPosition()) + " bytes");
}

void OutputTarget::commit()
{
    if (device)
        return;
    if (::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        fail ("cannot write " + what + " " + quoted (target) + ": " + juce::String (std::strerror (errno)));
    temporary = juce::File();
    unregisterTemporary (slot);
    slot = -1;
}

void OutputTarget::removeTemporaryFilesOnSignals()
{
    struct sigaction action
    {};
    action.sa_handler = removeTemporariesAndExit;
    sigemptyset (&action.sa_mask);
    for (int s : { SIGINT, SIGTERM, SIGHUP })
        ::sigaction (s, &action, nullptr);
}
