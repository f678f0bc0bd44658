#include "OutputTarget.h"
#include "CliError.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Paths the signal handler removes; plain characters, so that it stays
// async-signal-safe.
constexpr int maximumTemporaries = 4;
char temporaryPaths[maximumTemporaries][4096] {};

extern "C" void removeTemporariesAndExit (int signal)
{
    for (auto& path : temporaryPaths)
        if (path[0] != 0)
            ::unlink (path);
    std::signal (signal, SIG_DFL);
    std::raise (signal);
}

int registerTemporary (const juce::File& f)
{
    const auto path = f.getFullPathName().toStdString();
    for (int i = 0; i < maximumTemporaries; ++i)
        if (temporaryPaths[i][0] == 0 && path.size() < sizeof (temporaryPaths[i]))
        {
            std::memcpy (temporaryPaths[i], path.c_str(), path.size() + 1);
            return i;
        }
    return -1;
}

void unregisterTemporary (int slot)
{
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

    struct stat info {};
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

    temporary = folder.getChildFile ("." + target.getFileName() + ".fb12-"
                                     + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + ".tmp");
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
    auto stream = std::make_unique<juce::FileOutputStream> (device ? target : temporary);
    if (! stream->openedOk())
        fail ("cannot write " + what + " " + quoted (target) + ": " + stream->getStatus().getErrorMessage());
    return stream;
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
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndExit;
    sigemptyset (&action.sa_mask);
    for (int s : { SIGINT, SIGTERM, SIGHUP })
        ::sigaction (s, &action, nullptr);
}
